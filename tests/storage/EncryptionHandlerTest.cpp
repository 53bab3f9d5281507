// Text encryption with the package's DES key, and the digests offered to the scripts.
#include <gtest/gtest.h>

#include "shell/startup/PackageSettings.h"
#include "shell/storage/EncryptionHandler.h"
#include "shell/storage/Utf8Text.h"

namespace {

// Covers text encryption from plain text to cipher bytes and back, together with the digests and
// the text cleaning that both rely on. Encrypt cuts its input into 8-byte blocks, fills the last
// with zeros and enciphers each block on its own; Decrypt joins the blocks, drops the zeros and
// replaces ill-formed UTF-8. The key is read from the current package settings, which the whole
// process shares, so the fixture puts the defaults back around each test. Some expectations are
// fixed bytes and others compare two calls.
std::string ToHex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

class EncryptionHandlerTest : public testing::Test {
protected:
    // Sets the defaults before the test as well as after it, so neither an earlier suite's
    // settings nor a test that swaps the key can affect another.
    EncryptionHandlerTest() { PackageSettings::SetCurrent(PackageSettings::Defaults()); }
    ~EncryptionHandlerTest() override { PackageSettings::SetCurrent(PackageSettings::Defaults()); }
};

TEST_F(EncryptionHandlerTest, EncryptsInZeroFilledBlocks) {
    const std::string nine = "123456789";
    const std::string cipher = EncryptionHandler::Encrypt(nine);
    EXPECT_EQ(cipher.size(), 16u);
    EXPECT_EQ(EncryptionHandler::Decrypt(cipher), nine);
    EXPECT_EQ(cipher.substr(0, 8), EncryptionHandler::SingleEncrypt("12345678"));
    // The second block equals "9" enciphered alone, so blocks are not chained and position has no
    // effect.
    EXPECT_EQ(cipher.substr(8), EncryptionHandler::SingleEncrypt("9"));
    EXPECT_EQ(EncryptionHandler::SingleDecrypt(cipher.substr(8)), "9");

    // Zero bytes vanish wherever they stand, not only at the end, so text with a zero inside does
    // not survive the round trip.
    EXPECT_EQ(EncryptionHandler::Decrypt(EncryptionHandler::Encrypt(std::string("a\0b", 3))), "ab");
    // 12 bytes are not a whole number of blocks, and the entire input is refused, including its
    // complete first block.
    EXPECT_EQ(EncryptionHandler::Decrypt(cipher.substr(0, 12)), "");
    EXPECT_EQ(EncryptionHandler::Encrypt(""), "");
    EXPECT_EQ(EncryptionHandler::Decrypt(""), "");
    EXPECT_EQ(EncryptionHandler::Decrypt(EncryptionHandler::SingleEncrypt("\xFF")), "\xEF\xBF\xBD");
    // These are 12 bytes, and the first three-byte character is split 2 and 1 over the two blocks.
    // It survives only if ill-formed text is replaced after the blocks are joined.
    const std::string text = "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC";
    EXPECT_EQ(EncryptionHandler::Decrypt(EncryptionHandler::Encrypt(text)), text);
}

// Values already stored depend on these bytes: the S-boxes and the development key must never change them.
TEST_F(EncryptionHandlerTest, TheStoredFormatIsPinned) {
    EXPECT_EQ(ToHex(EncryptionHandler::Encrypt("Hello, vantle!")), "934309ba1df5e268b9d18439a57b3574");
}

TEST_F(EncryptionHandlerTest, TheKeyComesFromThePackageSettings) {
    const std::string withDefault = EncryptionHandler::Encrypt("secret");
    PackageSettings other = PackageSettings::Defaults();
    other.storage.desKey = "12345678";
    PackageSettings::SetCurrent(other);
    // The new key takes effect on the next call, without any reset of the handler.
    EXPECT_NE(EncryptionHandler::Encrypt("secret"), withDefault);
    EXPECT_NE(EncryptionHandler::Decrypt(withDefault), "secret");
}

TEST_F(EncryptionHandlerTest, Digests) {
    EXPECT_EQ(EncryptionHandler::GetMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(EncryptionHandler::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // RFC 4231, test case 2.
    EXPECT_EQ(EncryptionHandler::GetHMAC_SHA256HEX("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // Text is reduced to ASCII before hashing, one '?' per character and not per byte, so
    // different accented texts can share a digest.
    EXPECT_EQ(EncryptionHandler::GetHMAC_SHA256HEX("k\xC3\xA9y", "d\xE6\x97\xA5"),
              EncryptionHandler::GetHMAC_SHA256HEX("k?y", "d?"));
    const std::string text = EncryptionHandler::GetHMAC_SHA256("Jefe", "what do ya want for nothing?");
    EXPECT_EQ(Utf8Text::Sanitize(text), text);
    // The digest starts 5b dc c1. The byte 0xdc needs a continuation byte after it and 0xc1 is not
    // one, so the text form loses bytes and cannot be turned back into the digest.
    EXPECT_NE(text.find("\xEF\xBF\xBD"), std::string::npos) << "0xdc... is no UTF-8 lead byte";
    EXPECT_NE(EncryptionHandler::GetHMAC_SHA1("data"), EncryptionHandler::GetHMAC_SHA1("data"))
        << "a new random key for every call";
}

TEST(Utf8TextTest, IllFormedRunsBecomeReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    // A cut-off but valid start such as E2 82 becomes one replacement. Where the second byte is
    // already impossible, as in E0 80 80, ED A0 80 or F4 90 80 80, each byte gets its own. The
    // literals are split because a following "a" or "b" would be read as part of the hex escape.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         "a" + r + "b"},
        {"\xE2\x82", r},
        {"\xE2\x82"
         "a",
         r + "a"},
        {"\xE0\x80\x80", r + r + r},
        {"\xED\xA0\x80", r + r + r},
        {"\xF4\x90\x80\x80", r + r + r + r},
        {"\xF0\x9F\x98", r},
        {"\xC0\xAF", r + r},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Utf8Text::Sanitize(in), out) << ToHex(in);
    // The two-byte character and the stray byte give one '?' each.
    EXPECT_EQ(Utf8Text::ToAscii("a\xC3\xA9\xFF"
                                "b"),
              "a??b");
}

}  // namespace
