// Base-64: the RFC 4648 vectors, round trips of every length over all byte values, and the texts a
// strict decoder refuses.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "shell/foundation/Base64.h"

namespace {

// Runs Base64 both ways over fixed pairs, then over random bytes, and finally feeds Decode texts
// it has to reject. The first two tests compare Decode's result with the bytes that went into
// Encode. The last expects std::invalid_argument and looks for the reason and position inside its
// message.
TEST(Base64Test, EncodesAndDecodesTheRfcVectors) {
    // The last pair gives its size explicitly because it ends in a zero byte; it also reaches '+'
    // and '/', the digits 62 and 63.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("\xfb\xff\x00", 3), "+/8A"},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Base64::Encode(bytes), text);
        EXPECT_EQ(Base64::Decode(text), bytes) << text;
    }
}

TEST(Base64Test, RoundTripsRandomBytesOfEveryLength) {
    std::mt19937 random(7);
    for (std::size_t length = 0; length < 70; ++length) {
        std::string bytes(length, '\0');
        for (char& b : bytes) b = static_cast<char>(random() & 0xff);
        const std::string text = Base64::Encode(bytes);
        // Each started group of three bytes becomes four characters: 4 bytes give (4 + 2) / 3 * 4
        // = 8.
        EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(Base64::Decode(text), bytes) << text;
    }
}

TEST(Base64Test, RefusesMalformedTextNamingWhere) {
    // In "Zh==" the h is 33, binary 100001; a single byte takes only its top two bits, so the low
    // four must be zero.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"Zm9", "length not a multiple of 4 at 3"},
        {"Zm9v!A==", "not a base-64 character at 4"},
        {"Zm=v", "not a base-64 character at 2"},       // padding inside
        {"Z===", "not a base-64 character at 1"},       // three pad characters
        {"====", "not a base-64 character at 0"},
        {"Zh==", "unused bits set at 0"},               // "Zg==" with a stray low bit
        {"Zm9=", "unused bits set at 0"},
        {"Zm9v\nZm9v", "length not a multiple of 4 at 9"},
    };
    for (const auto& c : cases) {
        try {
            Base64::Decode(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

}  // namespace
