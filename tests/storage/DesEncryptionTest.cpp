// The cipher's structure is DES: with the published S-boxes in place of ours it matches a standard DES.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <random>
#include <set>
#include <string>

#include "shell/storage/DesEncryption.h"

namespace {

// FIPS 46-3, the eight S-boxes (entry = row * 16 + column). Here only, to prove the structure.
const DesEncryption::SBoxTable kFipsSBoxes = {{
    {{14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
      13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
      3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13}},
    {{15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
      8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
      9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9}},
    {{10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
      6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
      5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12}},
    {{7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
      0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
      5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14}},
    {{2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
      13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
      6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3}},
    {{12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
      9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
      1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13}},
    {{4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
      1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
      0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12}},
    {{13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
      7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
      15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}},
}};

// Reads two digits at a time, so "85E8" gives two bytes, and an odd last digit is dropped. The
// result may hold zero bytes, so callers must rely on its size and not on a terminator.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    }
    return bytes;
}

// Upper case, to match the literals in the tests. The cast matters where char is signed: 0xFF
// would otherwise be -1, and the shift would index before the digits.
std::string ToHex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

// Single DES, ECB without padding, from OpenSSL's legacy provider. Loading a provider by name ends the
// implicit default one, which the rest of the process (SQLCipher too) needs: both stay loaded for the
// process.
class OpenSslDes {
public:
    OpenSslDes() {
        // Function-local statics load each provider once, on the first construction, however many
        // objects follow.
        static OSSL_PROVIDER* const kDefault = OSSL_PROVIDER_load(nullptr, "default");
        static OSSL_PROVIDER* const kLegacy = OSSL_PROVIDER_load(nullptr, "legacy");
        // If a provider is missing, cipher_ stays null. The constructor reports nothing itself, so
        // a user has to ask available() before Run.
        if (kDefault != nullptr && kLegacy != nullptr)
            cipher_ = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    }
    // Freeing a null cipher does nothing, so an object whose fetch failed can be destroyed like
    // any other.
    ~OpenSslDes() { EVP_CIPHER_free(cipher_); }
    // The object owns its cipher; a copy would free the same one a second time.
    OpenSslDes(const OpenSslDes&) = delete;
    OpenSslDes& operator=(const OpenSslDes&) = delete;

    bool available() const { return cipher_ != nullptr; }

    // Handles exactly one block: key and block must both hold 8 bytes, because their sizes are not
    // checked here and 8 bytes are read from each. The direction is chosen by the flag alone.
    std::string Run(const std::string& key, const std::string& block, bool encrypt) const {
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        // An update may write up to one block more than its input, hence 8 + 8 bytes.
        unsigned char out[16] = {};
        int length = 0;
        EVP_CipherInit_ex(ctx, cipher_, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr,
                          encrypt ? 1 : 0);
        // With padding on, decryption would hold the last block back for a final call. With it
        // off, the update delivers the whole block, so no final call is made. It has to follow the
        // init, which sets up the context.
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_CipherUpdate(ctx, out, &length, reinterpret_cast<const unsigned char*>(block.data()), 8);
        EVP_CIPHER_CTX_free(ctx);
        return std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(length));
    }

private:
    EVP_CIPHER* cipher_ = nullptr;
};

// Runs one block through the steps in the order they need: clear the old state, set the key,
// derive the subkeys from it, set the block, then encipher. Starting with Reset lets one object
// serve many keys in a row. The result is copied to a string, so it does not depend on what the
// next call does to the object.
std::string Encipher(DesEncryption& des, const std::string& key, const std::string& block) {
    des.Reset();
    des.SetKey(key);
    des.ProduceSubKey();
    des.SetMsg(block);
    des.Crypte();
    return std::string(des.cryptedMsg());
}

// Same preparation as Encipher, with the same subkeys; only the last step and the getter differ.
// Decipher() does the work and decipher() reads its result.
std::string Decipher(DesEncryption& des, const std::string& key, const std::string& block) {
    des.Reset();
    des.SetKey(key);
    des.ProduceSubKey();
    des.SetMsg(block);
    des.Decipher();
    return std::string(des.decipher());
}

TEST(DesEncryptionTest, WithThePublishedSBoxesItIsStandardDes) {
    // The tables are given per object, so the published ones do not touch the built-in ones used
    // elsewhere.
    DesEncryption des(kFipsSBoxes);
    // Published known answers: the worked example of the standard's tutorials and a FIPS 81 vector.
    EXPECT_EQ(ToHex(Encipher(des, FromHex("133457799BBCDFF1"), FromHex("0123456789ABCDEF"))),
              "85E813540F0AB405");
    // "Now is t" is exactly 8 characters, one full block.
    EXPECT_EQ(ToHex(Encipher(des, FromHex("0123456789ABCDEF"), "Now is t")), "3FA40E8A984D4815");

    OpenSslDes reference;
    // Must stop the test here: Run would otherwise start with a null cipher.
    ASSERT_TRUE(reference.available()) << "OpenSSL's legacy provider is missing";
    std::mt19937 random(46);
    // Blocks of zero bytes are built with a length, since a plain literal would end at its first
    // zero. The last case has a single bit set, which shows a misplaced bit clearly.
    std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(8, '\0'), std::string(8, '\0')},
        {std::string(8, '\xFF'), std::string(8, '\xFF')},
        {"46025718", "hello wo"},
        {FromHex("FEDCBA9876543210"), FromHex("8000000000000000")},
    };
    for (int i = 0; i < 32; ++i) {
        std::string key(8, '\0');
        std::string block(8, '\0');
        // Random keys need no parity correction, as DES ignores the lowest bit of each key byte.
        for (char& c : key) c = static_cast<char>(random());
        for (char& c : block) c = static_cast<char>(random());
        cases.emplace_back(key, block);
    }
    for (const auto& [key, block] : cases) {
        SCOPED_TRACE("key " + ToHex(key) + " block " + ToHex(block));
        const std::string expected = reference.Run(key, block, true);
        EXPECT_EQ(ToHex(Encipher(des, key, block)), ToHex(expected));
        // Deciphers the reference's output, not our own, so a mistake made the same way in both
        // directions cannot cancel itself out.
        EXPECT_EQ(ToHex(Decipher(des, key, expected)), ToHex(block));
    }
}

TEST(DesEncryptionTest, OurSBoxesAreOfTheSameShapeButNotDes) {
    for (std::size_t box = 0; box < 8; ++box) {
        for (std::size_t row = 0; row < 4; ++row) {
            // A row is 16 entries in sequence, so row 2 starts at entry 32. This is the same
            // layout as in the published table.
            const auto first = DesEncryption::m_sBox[box].begin() + static_cast<std::ptrdiff_t>(row * 16);
            const std::set<int> values(first, first + 16);
            // Sixteen different values with 15 as the largest: with no negative entries, the row
            // is a permutation of 0 to 15.
            EXPECT_EQ(values.size(), 16u) << "box " << box + 1 << " row " << row;
            EXPECT_EQ(*values.rbegin(), 15);
        }
    }
    EXPECT_NE(DesEncryption::m_sBox, kFipsSBoxes);
    DesEncryption ours;
    DesEncryption standard(kFipsSBoxes);
    const std::string key = "46025718";
    EXPECT_NE(Encipher(ours, key, "8 bytes!"), Encipher(standard, key, "8 bytes!"));
    // The round trip holds for other tables too, because DES's round structure can be undone
    // without inverting the S-boxes.
    EXPECT_EQ(Decipher(ours, key, Encipher(ours, key, "8 bytes!")), "8 bytes!");
}

// A key or block over 8 bytes is dropped whole, not cut to its first 8. The cipher then runs as if
// zero bytes had been set, which is what each of the first two comparisons shows.
TEST(DesEncryptionTest, LongerKeysAndBlocksAreIgnored) {
    DesEncryption des;
    const std::string zero(8, '\0');
    EXPECT_EQ(Encipher(des, "123456789", "block"), Encipher(des, zero, "block"));
    EXPECT_EQ(Encipher(des, "k", "nine byte"), Encipher(des, "k", zero));
    // The explicit lengths keep the trailing zeros in the strings. Three bytes "k\0\0" and the one
    // byte "k" fill up to the same key.
    EXPECT_EQ(Encipher(des, std::string("k\0\0", 3), "ab"), Encipher(des, "k", std::string("ab\0\0\0", 5)))
        << "short keys and blocks are zero-filled";
}

}  // namespace
