#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The block cipher of the encrypted key-value files: the DES algorithm of FIPS 46-3 (its permutations, key
// schedule and rounds, bit for bit) over substitution boxes of our own, so it is not interoperable with DES.
// Bits are held one per array element, most significant bit of each byte first. Not a strong cipher: it keeps
// stored values unreadable at a glance, nothing more.
class DesEncryption {
public:
    // Eight boxes of 64 four-bit values, laid out as DES's: entry = row * 16 + column.
    using SBoxTable = std::array<std::array<std::uint8_t, 64>, 8>;

    // Our boxes. Fixed for good: data enciphered with them can be read only with them.
    static const SBoxTable m_sBox;

    DesEncryption();
    // The same cipher over other boxes (the published DES ones prove the structure against a standard DES).
    explicit DesEncryption(const SBoxTable& sBox);

    // Up to 8 characters, zero-filled; only the low 8 bits of each count. A longer key or block is ignored.
    void SetKey(std::string_view key);
    void SetMsg(std::string_view msg);
    // The 16 round keys from the key.
    void ProduceSubKey();
    // Enciphers the block into cryptedMsg(); Decipher() deciphers it into decipher().
    void Crypte();
    void Decipher();
    // Zeroes every field.
    void Reset();

    std::string_view cryptedMsg() const { return {m_cryptedMsg.data(), m_cryptedMsg.size()}; }
    std::string_view decipher() const { return {m_decipher.data(), m_decipher.size()}; }

private:
    using Bits64 = std::array<std::uint8_t, 64>;
    using Bits56 = std::array<std::uint8_t, 56>;
    using Bits48 = std::array<std::uint8_t, 48>;
    using Bits32 = std::array<std::uint8_t, 32>;
    using Bits28 = std::array<std::uint8_t, 28>;

    static const std::array<std::uint8_t, 64> m_ip;
    static const std::array<std::uint8_t, 28> m_c0;
    static const std::array<std::uint8_t, 28> m_d0;
    static const std::array<std::uint8_t, 16> m_keyoff;
    static const std::array<std::uint8_t, 48> m_di;
    static const std::array<std::uint8_t, 48> m_eOperate;
    static const std::array<std::uint8_t, 32> m_pOperate;
    static const std::array<std::uint8_t, 64> m_backIp;
    static const std::array<std::uint8_t, 8> m_bitMask;

    // The table steps.
    void InitSwap(const Bits64& in);
    void InitReSwap(Bits64& out) const;
    static void EOperation(const Bits32& right, Bits48& out);
    void DealSBox(const Bits48& in, Bits32& out) const;
    static void POperation(const Bits32& in, Bits32& out);
    void CrypteFunction(const Bits32& right, const Bits48& subkey, Bits32& out) const;
    static void SubKeyOff(Bits28& half, int shift);
    template <std::size_t N>
    static void Mode2Add(const std::array<std::uint8_t, N>& a, const std::array<std::uint8_t, N>& b,
                         std::array<std::uint8_t, N>& out);
    static void Char2Bit(const std::array<char, 8>& chars, Bits64& bits);
    static void Bit2Char(const Bits64& bits, std::array<char, 8>& chars);
    // Initial permutation, 16 rounds with the round keys in the given order, final permutation.
    void RunRounds(bool reverseKeys, Bits64& out);

    const SBoxTable& sBox_;
    std::array<char, 8> m_msg{};
    std::array<char, 8> m_key{};
    Bits64 m_bMsg{};
    Bits64 m_bkey{};
    std::array<Bits48, 16> m_subkey{};
    Bits32 m_lMsgi{};
    Bits32 m_rMsgi{};
    Bits32 m_lMsgi1{};
    Bits32 m_rMsgi1{};
    Bits64 m_bCryptedMsg{};
    std::array<char, 8> m_cryptedMsg{};
    Bits64 m_bDecipher{};
    std::array<char, 8> m_decipher{};
};
