// StringHelper's digest: the RFC 1321 test suite plus UTF-8 text (hashlib's answers), always 32 lower-case
// hexadecimal digits.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/foundation/StringHelper.h"

namespace {

// Compares digests with known answers and checks their form, then checks that a message with a
// stack traceback comes back unchanged.
TEST(StringHelperTest, GetMD5IsTheLowerCaseHexDigestOfTheUtf8Bytes) {
    // The last row spells its UTF-8 bytes as escapes, so the digest does not depend on how this
    // source is encoded.
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"h\xc3\xa9llo, \xe4\xb8\x96\xe7\x95\x8c", "e50a69d113780f353b035c1d86897a71"},
    };
    const auto lowerHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    for (const auto& c : cases) {
        const std::string digest = StringHelper::GetMD5(c.text);
        EXPECT_EQ(digest, c.digest) << c.text;
        EXPECT_EQ(digest.size(), 32u);
        EXPECT_TRUE(std::all_of(digest.begin(), digest.end(), lowerHex)) << digest;
    }
}

TEST(StringHelperTest, ReplaceTraceBackKeepsTheMessage) {
    // Comparing the whole string proves that the newlines, the tab and the traceback lines all
    // survive.
    const std::string message = "boot.lua:3: attempt to index a nil value\nstack traceback:\n\t[C]: in ?";
    EXPECT_EQ(StringHelper::ReplaceTraceBack(message), message);
}

}  // namespace
