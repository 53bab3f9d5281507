/*
 * Checks the signing code against fixed values. For HTTP, a request is reduced to a canonical
 * text, whose SHA-256 goes into a second text that is signed, and the result is packed into one
 * header value; the tests pin these stages, the URL and time handling they rest on, and the
 * refusal of bad input. For UDP, an MD5 tag is appended to the datagram itself. A change in a
 * single byte of these formats makes the comparisons fail.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "shell/net/Digest.h"
#include "shell/net/HttpSignature.h"
#include "shell/net/UdpSignature.h"

using NetLib::BufferBlock;
using NetLib::Digest;
using NetLib::HeaderMap;
using NetLib::HttpSignature;

namespace {

// The expected values below were computed outside this code base (Python's hashlib and hmac) with it.
constexpr std::string_view kSecret = "test-secret-0123456789-abcdefghijklmnopqrstuvwxyz-ABCDEFGHIJK";

// Set is called in the order written, which matters because the signed names come out in that
// order, and a name may be given twice.
HeaderMap Headers(std::initializer_list<std::pair<const char*, const char*>> entries) {
    HeaderMap map;
    for (const auto& [key, value] : entries) map.Set(key, std::string(value));
    return map;
}

// The input keeps the address of headers, so the map has to outlive the call to Compute. Retry
// headers and the addition are left as they are by default, and a test that needs them sets them
// afterwards.
HttpSignature::Input Input(std::string_view url, const HeaderMap& headers, std::string_view body,
                           std::int64_t time, std::uint64_t userId) {
    HttpSignature::Input input;
    input.headerName = "Signature";
    input.method = "POST";
    input.url = url;
    input.headers = &headers;
    input.body = Digest::Bytes(body);
    input.serverTime = time;
    input.userId = userId;
    input.secret = kSecret;
    return input;
}

}  // namespace

TEST(SignatureTest, WorkedExampleCanonicalParts) {
    const HeaderMap headers = Headers({{"Content-Type", "application/json"}});
    const auto parts = HttpSignature::Compute(
        Input("http://vantle-api/player/items?x=1", headers, "{}", 1700000000, 123456789));
    // The time is written in UTC: 1700000000 is 14 November 2023, 22:13:20.
    EXPECT_EQ(parts.time, "20231114T221320Z");
    EXPECT_EQ(Digest::Hex(Digest::Sha256(Digest::Bytes("{}"))),
              "44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a");
    // The lines are method, path, query, one signed header and the SHA-256 of the body, with no
    // line break at the end.
    EXPECT_EQ(parts.canonicalRequest,
              "POST\n/player/items\nx=1\ncontent-type:application/json\n"
              "44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a");
    EXPECT_EQ(Digest::Hex(Digest::Sha256(Digest::Bytes(parts.canonicalRequest))),
              "957ecac6ae9cc5abc1045ce0c6d20ab3f1343fe476a5d23f209d85912ed91e2e");
    // The last line is the digest of the canonical request checked just above, so a mismatch here
    // alone points to the lines before it.
    EXPECT_EQ(parts.stringToSign,
              "HMAC-SHA256\n20231114T221320Z\ncontent-type\nSIGNED-PAYLOAD\n\n"
              "957ecac6ae9cc5abc1045ce0c6d20ab3f1343fe476a5d23f209d85912ed91e2e");
    EXPECT_EQ(parts.headerValue,
              "HMAC-SHA256;20231114T221320Z;content-type;SIGNED-PAYLOAD;"
              "c6c04be215793f1f66a8395f503bba83f1bae696d104e89019c96322bd709ae3");
}

TEST(SignatureTest, KnownHeaderValues) {
    struct Case {
        const char* name;
        const char* url;
        HeaderMap headers;
        HeaderMap retry;
        bool retrying;
        const char* body;
        std::int64_t time;
        const char* addition;
        std::uint64_t userId;
        const char* expected;
    };
    // The first case signs no headers, which leaves two semicolons side by side. In the second,
    // Content-Length, Accept-Encoding and the signature header itself are left out whatever their
    // case, x-b is listed once at its first place, and x-a is listed although it is empty. The
    // time there falls on 29 February 2000, the user id is the largest 64-bit value, and the
    // addition goes on the end after a semicolon. In the third, the retry header comes first and
    // is not repeated.
    const std::vector<Case> cases = {
        {"no headers, empty body, root path",
         "https://vantle-api/",
         {},
         {},
         false,
         "",
         0,
         "",
         0,
         "HMAC-SHA256;19700101T000000Z;;SIGNED-PAYLOAD;"
         "8540452703ba3ad14004e8593b27f47308225d6b566227e1c011eb2fc4386978"},
        {"excluded names, a name twice in other case, an empty value, addition, trailing slash",
         "http://vantle-api/a/b/",
         Headers({{"X-B", "2"},
                  {"Content-Length", "9"},
                  {"x-b", "3"},
                  {"Accept-Encoding", "gzip"},
                  {"SIGNATURE", "z"},
                  {"X-A", ""}}),
         {},
         false,
         "hello",
         951782400,
         "extra",
         18446744073709551615ull,
         "HMAC-SHA256;20000229T000000Z;x-b,x-a;SIGNED-PAYLOAD;"
         "49728e3e8972b0b9cab2e020157d994a857f113381ec5ec8004c52f2eeee83c8;extra"},
        {"a retry value wins and is signed first", "http://vantle-api/v1/login?a=1&b=%20",
         Headers({{"X-Token", "old"}, {"X-Token2", "t"}, {"Content-Type", "text/plain"}}),
         Headers({{"X-Token", "new"}}), true, "payload!", 1234567890, "", 77,
         "HMAC-SHA256;20090213T233130Z;x-token,x-token2,content-type;SIGNED-PAYLOAD;"
         "f5ff4fc36000f649303c205f6ba28e75db5e5f18b170297f7572ba21f9f84d81"},
    };
    for (const Case& c : cases) {
        auto input = Input(c.url, c.headers, c.body, c.time, c.userId);
        input.addition = c.addition;
        // Set for the retry case alone; the others are signed with their plain headers.
        if (c.retrying) input.retryHeaders = &c.retry;
        EXPECT_EQ(HttpSignature::Compute(input).headerValue, c.expected) << c.name;
    }
}

TEST(SignatureTest, CanonicalPathAndQuery) {
    struct Case {
        const char* url;
        const char* path;
        const char* query;
    };
    // Slashes at the end are dropped, so "///" becomes an empty path. User, port and fragment
    // leave no trace. The two UTF-8 bytes C3 A9 are percent-encoded, while %20 is kept and not
    // encoded a second time.
    for (const Case& c :
         {Case{"http://h/a/b/", "/a/b", ""}, Case{"http://h/a/b", "/a/b", ""}, Case{"https://h:8443", "", ""},
          Case{"http://h?q=1", "", "q=1"}, Case{"http://h/x%20y/\xc3\xa9?k=v#frag", "/x%20y/%C3%A9", "k=v"},
          Case{"http://user@h///", "", ""}}) {
        std::string path;
        std::string query;
        HttpSignature::CanonicalPathAndQuery(c.url, path, query);
        EXPECT_EQ(path, c.path) << c.url;
        EXPECT_EQ(query, c.query) << c.url;
    }
}

TEST(SignatureTest, UnparsableUrlsAndTimesAreRefused) {
    std::string path;
    std::string query;
    // These are, in order: nothing, no scheme, an empty scheme, an empty host, a space and a line
    // break.
    for (const char* url : {"", "no-scheme/path", "://h/", "http:///path", "http://h/a b", "http://h/\n"}) {
        EXPECT_THROW(HttpSignature::CanonicalPathAndQuery(url, path, query), std::invalid_argument) << url;
    }
    // Times before 1970 are valid; -1 is the last second of 1969.
    EXPECT_EQ(HttpSignature::FormatTime(-1), "19691231T235959Z");
    // The last second of the year 9999. One second more would need a fifth digit for the year, so
    // it is refused.
    EXPECT_EQ(HttpSignature::FormatTime(253402300799), "99991231T235959Z");
    EXPECT_THROW(HttpSignature::FormatTime(253402300800), std::invalid_argument);
}

TEST(SignatureTest, UdpTagIsMd5OfDatagramAndKeyTextAppendedOnce) {
    BufferBlock datagram;
    // The literal is split because a, b and c are hex digits: written in one piece, they would be
    // read as part of the \x03 escape.
    datagram.AppendData(
        "\x01\x02\x03"
        "abc");
    // Sign both returns the tag and appends it to the datagram. The numbers 42 and 7 add no bytes
    // of their own: 6 bytes of content and 16 of tag make 22.
    const auto tag = NetLib::UdpSignature::Sign(datagram, kSecret, 42, 7);
    EXPECT_EQ(Digest::Hex(tag), "9f0844e7d5c4cd28475b444c8d831c09");
    ASSERT_EQ(datagram.Bytes(), 6 + 16);
    EXPECT_EQ(datagram.GetString().substr(0, 6),
              "\x01\x02\x03"
              "abc");
    // The tag starts at offset 6, right behind the unchanged content.
    EXPECT_TRUE(std::equal(tag.begin(), tag.end(), datagram.content().begin() + 6));
}
