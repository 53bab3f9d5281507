/*
 * Enciphers and deciphers one 8-byte block at a time with a 16-round Feistel network. Key and
 * message are unpacked to one bit per array element, the round keys are derived from the key bits,
 * and both directions run the same rounds with the round keys in opposite order. Call SetKey, then
 * ProduceSubKey, then SetMsg and one direction for each block. The working halves and results are
 * members, so an object can handle only one block at a time.
 */
#include "shell/storage/DesEncryption.h"

#include <algorithm>

// Permutations and key schedule: exactly the tables of FIPS 46-3, 1-based bit positions.
const std::array<std::uint8_t, 64> DesEncryption::m_ip = {
    58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,  62, 54, 46, 38, 30, 22,
    14, 6,  64, 56, 48, 40, 32, 24, 16, 8,  57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
    27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7,
};
// Neither this table nor m_d0 holds a multiple of 8, so the lowest bit of each key byte has no
// effect: "b" (0x62) and "c" (0x63) are the same key character.
const std::array<std::uint8_t, 28> DesEncryption::m_c0 = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
    10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
};
const std::array<std::uint8_t, 28> DesEncryption::m_d0 = {
    63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4,
};
// The shifts add up to 28, the length of a half, so after the last round both halves are back at
// their starting position.
const std::array<std::uint8_t, 16> DesEncryption::m_keyoff = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// The first 24 entries are at most 28 and pick from c, the other 24 pick from d, so each half
// feeds four of the eight boxes.
const std::array<std::uint8_t, 48> DesEncryption::m_di = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32,
};
const std::array<std::uint8_t, 48> DesEncryption::m_eOperate = {
    32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11, 12, 13, 12, 13, 14, 15, 16, 17,
    16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1,
};
const std::array<std::uint8_t, 32> DesEncryption::m_pOperate = {
    16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25,
};
// The inverse of m_ip: that table moves bit 58 to place 1, and entry 58 here is 1, which moves it
// back. Changing one without the other would break deciphering.
const std::array<std::uint8_t, 64> DesEncryption::m_backIp = {
    40, 8,  48, 16, 56, 24, 64, 32, 39, 7,  47, 15, 55, 23, 63, 31, 38, 6,  46, 14, 54, 22,
    62, 30, 37, 5,  45, 13, 53, 21, 61, 29, 36, 4,  44, 12, 52, 20, 60, 28, 35, 3,  43, 11,
    51, 19, 59, 27, 34, 2,  42, 10, 50, 18, 58, 26, 33, 1,  41, 9,  49, 17, 57, 25,
};
// Index 0 is the highest bit. Char2Bit and Bit2Char share these masks, which keeps them inverse to
// each other.
const std::array<std::uint8_t, 8> DesEncryption::m_bitMask = {128, 64, 32, 16, 8, 4, 2, 1};

// Our substitution boxes. Every row is a permutation of 0..15, drawn by a Fisher-Yates shuffle driven by
// SHA-256 of "vantle des s-box <box> row <row>" (docs/storage.md has the generator). Never change them: the
// key-value files already written depend on every value.
// clang-format off
const DesEncryption::SBoxTable DesEncryption::m_sBox = {{
    {{13, 15,  7,  3,  2, 10, 11,  6,  8, 12,  4,  0,  5,  1,  9, 14,
       5,  8, 11, 14,  2,  4,  3,  7,  1,  0, 10, 13, 12,  9, 15,  6,
       2,  7,  3,  5,  1,  9,  6,  8, 13, 14,  4, 10,  0, 15, 11, 12,
       8,  7, 13,  4,  5, 14,  2,  1, 10, 11, 15,  3, 12,  9,  6,  0}},
    {{ 0, 10,  4,  6,  2,  5,  8,  9, 13, 14, 15, 12, 11,  3,  7,  1,
      12, 13,  7, 15,  5,  4,  6,  9,  8,  3,  1,  0,  2, 11, 14, 10,
       7, 11, 10, 13, 12,  5,  1,  3,  0, 14,  8,  2,  6,  9, 15,  4,
       4,  2, 11, 15, 13, 14,  1,  9, 10,  6,  3, 12,  7,  5,  0,  8}},
    {{14,  3,  0, 13,  8,  7,  2,  4, 15, 12,  5,  9,  6, 11, 10,  1,
       7, 15,  8, 10, 11,  3, 13,  1, 14,  4,  0,  9, 12,  5,  6,  2,
      11,  2,  4,  3,  6,  8,  1, 12,  7, 15, 14, 10,  5, 13,  0,  9,
      11,  4,  0,  5,  7,  1,  8,  2, 10, 15, 14, 13,  3,  9,  6, 12}},
    {{15,  3,  9, 10,  8, 14,  6, 12,  4,  0,  1,  7, 11, 13,  5,  2,
       5,  7,  9,  8, 15,  6,  3,  4, 10,  0, 12,  2, 13, 14,  1, 11,
      13,  7,  2, 10, 12,  1,  4,  9, 15,  0, 11, 14,  8,  3,  5,  6,
       9,  3, 15,  5, 13,  8, 12,  4,  2,  6, 14,  1, 10, 11,  7,  0}},
    {{ 5,  6, 15,  7, 10,  1,  2, 11, 13, 14,  9,  3,  8,  0,  4, 12,
       1, 13,  4,  9,  8, 11,  6, 10, 14,  0,  3, 15, 12,  2,  5,  7,
       4, 13, 15,  1,  5,  2,  8, 12,  0, 10,  6,  9,  7, 11, 14,  3,
       9, 15,  1,  5,  3,  7,  0, 12, 14, 10,  8, 11,  6,  2,  4, 13}},
    {{ 9, 15, 12,  6, 11,  3, 14,  8, 10, 13,  1,  4,  2,  5,  0,  7,
       5, 11, 15, 14,  3, 10,  4,  9,  7,  0,  8,  2, 13, 12,  6,  1,
      13, 15, 14,  7,  3, 10,  5,  8, 11,  0, 12,  6,  9,  4,  1,  2,
       7,  9,  0, 14,  2, 15,  1, 12,  4,  6, 13,  5,  3, 11, 10,  8}},
    {{ 2,  0, 10,  8, 11,  9,  4,  5,  1, 14,  3, 13,  7,  6, 12, 15,
       5,  1,  4,  0, 12, 14,  2,  3, 15,  6,  8, 13,  7, 10, 11,  9,
       0,  9, 10, 12,  4,  1,  6, 13, 14,  3,  8,  7,  2, 15, 11,  5,
      15,  1,  7,  8,  2,  4,  6, 12,  5,  9, 13,  0,  3, 14, 11, 10}},
    {{12,  5, 15, 10,  3,  7, 13,  9,  0,  4, 14,  6,  8,  1, 11,  2,
       7,  1, 14,  2, 11,  0,  9,  5, 15,  6,  8, 12, 10,  4, 13,  3,
       2, 12, 14, 10,  4,  1,  3,  9,  5,  8,  7,  6,  0, 11, 15, 13,
      12,  1,  0,  4, 10, 15, 11,  2,  5,  8, 13,  7,  3, 14,  9,  6}},
}};
// clang-format on

DesEncryption::DesEncryption() : DesEncryption(m_sBox) {}

// Keeps a reference, not a copy, so the table passed in must outlive this object.
DesEncryption::DesEncryption(const SBoxTable& sBox) : sBox_(sBox) {}

// Changes the key bits only: the round keys stay those of the earlier key until ProduceSubKey
// runs.
void DesEncryption::SetKey(std::string_view key) {
    if (key.size() > m_key.size()) return;
    // Clearing first keeps the tail of an earlier key out: "xy" after "abcdefgh" becomes x, y and
    // six zeros.
    m_key.fill(0);
    std::copy(key.begin(), key.end(), m_key.begin());
    Char2Bit(m_key, m_bkey);
}

// A block that is too long leaves the previous one loaded, so callers have to cut their text to 8
// characters or fewer.
void DesEncryption::SetMsg(std::string_view msg) {
    if (msg.size() > m_msg.size()) return;
    m_msg.fill(0);
    std::copy(msg.begin(), msg.end(), m_msg.begin());
    Char2Bit(m_msg, m_bMsg);
}

// Permuted choice 1 splits the key into two 28-bit halves (the parity bits drop out); each round rotates both
// and permuted choice 2 picks 48 of their 56 bits.
void DesEncryption::ProduceSubKey() {
    Bits28 c{};
    Bits28 d{};
    for (std::size_t i = 0; i < c.size(); ++i) {
        // The tables count bits from 1 and the arrays from 0, hence the - 1 here and in the other
        // table steps.
        c[i] = m_bkey[m_c0[i] - 1u];
        d[i] = m_bkey[m_d0[i] - 1u];
    }
    Bits56 cd{};
    for (std::size_t round = 0; round < m_subkey.size(); ++round) {
        // The rotations accumulate, so the rounds must be produced in order: the third round key
        // comes from halves rotated by 1 + 1 + 2 = 4.
        SubKeyOff(c, m_keyoff[round]);
        SubKeyOff(d, m_keyoff[round]);
        std::copy(c.begin(), c.end(), cd.begin());
        std::copy(d.begin(), d.end(), cd.begin() + 28);
        for (std::size_t j = 0; j < m_di.size(); ++j) m_subkey[round][j] = cd[m_di[j] - 1u];
    }
}

void DesEncryption::Crypte() {
    RunRounds(false, m_bCryptedMsg);
    Bit2Char(m_bCryptedMsg, m_cryptedMsg);
}

// Works on the block given to SetMsg, not on the last Crypte result; to undo that one, load
// cryptedMsg() with SetMsg first.
void DesEncryption::Decipher() {
    RunRounds(true, m_bDecipher);
    Bit2Char(m_bDecipher, m_decipher);
}

// The round keys are cleared too, so SetKey and ProduceSubKey must both run again before the next
// block. The boxes are left alone.
void DesEncryption::Reset() {
    m_msg.fill(0);
    m_key.fill(0);
    m_bMsg.fill(0);
    m_bkey.fill(0);
    for (Bits48& subkey : m_subkey) subkey.fill(0);
    m_lMsgi.fill(0);
    m_rMsgi.fill(0);
    m_lMsgi1.fill(0);
    m_rMsgi1.fill(0);
    m_bCryptedMsg.fill(0);
    m_cryptedMsg.fill(0);
    m_bDecipher.fill(0);
    m_decipher.fill(0);
}

// A round only XORs one half with a value computed from the other, so repeating it with the same
// round key cancels it. That is why deciphering needs nothing but the reversed key order.
void DesEncryption::RunRounds(bool reverseKeys, Bits64& out) {
    InitSwap(m_bMsg);
    for (std::size_t round = 0; round < m_subkey.size(); ++round) {
        // When reversed, round 0 takes key 15 and round 15 takes key 0.
        const Bits48& subkey = m_subkey[reverseKeys ? m_subkey.size() - 1 - round : round];
        // The new halves are built in separate fields because the new right half still needs both
        // old ones: it is the old left XOR f(old right).
        m_lMsgi1 = m_rMsgi;
        Bits32 f{};
        CrypteFunction(m_rMsgi, subkey, f);
        Mode2Add(m_lMsgi, f, m_rMsgi1);
        m_lMsgi = m_lMsgi1;
        m_rMsgi = m_rMsgi1;
    }
    InitReSwap(out);
}

// Overwrites both halves completely, so nothing carries over from the block before and equal
// blocks encipher alike under one key.
void DesEncryption::InitSwap(const Bits64& in) {
    for (std::size_t i = 0; i < 32; ++i) {
        m_lMsgi[i] = in[m_ip[i] - 1u];
        m_rMsgi[i] = in[m_ip[i + 32] - 1u];
    }
}

// After the last round the halves swap (R16 L16) before the final permutation.
void DesEncryption::InitReSwap(Bits64& out) const {
    // The swap puts each half where the first round of the opposite direction expects it; without
    // it the rounds would not undo each other.
    Bits64 preOutput{};
    std::copy(m_rMsgi.begin(), m_rMsgi.end(), preOutput.begin());
    std::copy(m_lMsgi.begin(), m_lMsgi.end(), preOutput.begin() + 32);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = preOutput[m_backIp[i] - 1u];
}

// Widens 32 bits to 48 by giving each group of four its neighbour on either side, wrapping at the
// ends: out[0] is right[31] and out[47] is right[0].
void DesEncryption::EOperation(const Bits32& right, Bits48& out) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = right[m_eOperate[i] - 1u];
}

// Each 6-bit group: row = first and last bit, column = the middle four; the box value gives 4 bits, high
// first.
void DesEncryption::DealSBox(const Bits48& in, Bits32& out) const {
    for (std::size_t box = 0; box < 8; ++box) {
        const std::uint8_t* six = &in[box * 6];
        // The elements must be 0 or 1 to keep the index below 64. Bits 1 0 1 1 0 1 give row 3 and
        // column 6, so entry 54; in the first box of m_sBox that is 2, written as 0 0 1 0.
        const int row = six[0] * 2 + six[5];
        const int column = six[1] * 8 + six[2] * 4 + six[3] * 2 + six[4];
        const std::uint8_t value = sBox_[box][static_cast<std::size_t>(row * 16 + column)];
        for (std::size_t bit = 0; bit < 4; ++bit) out[box * 4 + bit] = (value >> (3 - bit)) & 1u;
    }
}

// Scatters the four bits of each box, so that they reach different boxes in the next round.
void DesEncryption::POperation(const Bits32& in, Bits32& out) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = in[m_pOperate[i] - 1u];
}

// The round function: expand, mix in the round key, substitute, permute. It need not be
// reversible, since deciphering computes the same value again and XORs it away.
void DesEncryption::CrypteFunction(const Bits32& right, const Bits48& subkey, Bits32& out) const {
    Bits48 expanded{};
    EOperation(right, expanded);
    Mode2Add(expanded, subkey, expanded);
    Bits32 substituted{};
    DealSBox(expanded, substituted);
    POperation(substituted, out);
}

// Rotates left: with shift 1 the first bit moves to the end.
void DesEncryption::SubKeyOff(Bits28& half, int shift) {
    std::rotate(half.begin(), half.begin() + shift, half.end());
}

// The output may be one of the inputs, as in CrypteFunction, because element i depends only on
// elements at i.
template <std::size_t N>
void DesEncryption::Mode2Add(const std::array<std::uint8_t, N>& a, const std::array<std::uint8_t, N>& b,
                             std::array<std::uint8_t, N>& out) {
    for (std::size_t i = 0; i < N; ++i) out[i] = a[i] ^ b[i];
}

// "A" is 65 and becomes 0 1 0 0 0 0 0 1.
void DesEncryption::Char2Bit(const std::array<char, 8>& chars, Bits64& bits) {
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(chars[i]);
        for (std::size_t bit = 0; bit < 8; ++bit) bits[i * 8 + bit] = (byte & m_bitMask[bit]) != 0 ? 1 : 0;
    }
}

void DesEncryption::Bit2Char(const Bits64& bits, std::array<char, 8>& chars) {
    for (std::size_t i = 0; i < chars.size(); ++i) {
        std::uint8_t byte = 0;
        for (std::size_t bit = 0; bit < 8; ++bit) {
            if (bits[i * 8 + bit] != 0) byte |= m_bitMask[bit];
        }
        chars[i] = static_cast<char>(byte);
    }
}
