// The API stand-in checks signatures with its own code: against the published example, against a
// request the game's signer made, and through its HTTP and UDP ports.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "apps/devserver/ApiStandIn.h"
#include "apps/devserver/ContentServer.h"
#include "apps/devserver/RequestVerifier.h"

namespace {

using DevServer::ApiStandIn;
using DevServer::RequestVerifier;
using DevServer::SignedHttpRequest;

// The secret the game's signer was tested with when it sent the example header below.
const std::string& Secret() {
    static const std::string secret = "test-secret-0123456789-abcdefghijklmnopqrstuvwxyz-ABCDEFGHIJK";
    return secret;
}

// The example request: POST /player/items?x=1, Content-Type application/json, body {}, at
// 2023-11-14 22:13:20 UTC, user 123456789; the header is what the game's signer sent for it.
SignedHttpRequest Example() {
    // The order of the headers matters: the tests below reach Content-Type as headers[0] and
    // Signature as headers[1], and drop the signature with pop_back().
    return {"POST", "/player/items", "x=1",
            {{"Content-Type", "application/json"},
             {"Signature", "HMAC-SHA256;20231114T221320Z;content-type;SIGNED-PAYLOAD;"
                           "c6c04be215793f1f66a8395f503bba83f1bae696d104e89019c96322bd709ae3"}},
            "{}", "123456789"};
}

TEST(RequestVerifierTest, ComputesTheExampleSignature) {
    const RequestVerifier verifier(Secret());
    EXPECT_EQ(RequestVerifier::Hex(RequestVerifier::Sha256("{}")),
              "44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a");
    // The signed text is method, path, query, each signed header as name:value, and the hex
    // SHA-256 of the body, joined by line breaks with none at the end. The user id is not in it,
    // yet it is covered by the signature, as the next test shows.
    const std::string canonical = "POST\n/player/items\nx=1\ncontent-type:application/json\n"
                                  "44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a";
    EXPECT_EQ(RequestVerifier::Hex(RequestVerifier::Sha256(canonical)),
              "957ecac6ae9cc5abc1045ce0c6d20ab3f1343fe476a5d23f209d85912ed91e2e");
    const SignedHttpRequest example = Example();
    // HttpSignature returns the whole header value, with algorithm, time and header names, and not
    // just the hex digest.
    EXPECT_EQ(verifier.HttpSignature(example, {"content-type"}, "20231114T221320Z", ""), example.headers[1].second);
    EXPECT_EQ(verifier.CheckHttp(example), "");
}

TEST(RequestVerifierTest, RefusesAlteredRequests) {
    const RequestVerifier verifier(Secret());
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. A null pointer
        // marks the case that leaves the request alone and changes the secret instead.
        void (*alter)(SignedHttpRequest&);
        const char* why;
    };
    // The body case turns "{}" into "{]", which keeps the length, so the content itself must be
    // what gives it away. The expected reasons also tell a missing or malformed part from a wrong
    // digest.
    const Case cases[] = {
        {"one body byte changed", [](SignedHttpRequest& r) { r.body[1] = ']'; }, "the signature does not match"},
        {"another user id", [](SignedHttpRequest& r) { r.userId = "123456790"; }, "the signature does not match"},
        {"no user id", [](SignedHttpRequest& r) { r.userId = ""; }, "no user id"},
        {"a signed header changed", [](SignedHttpRequest& r) { r.headers[0].second = "text/plain"; },
         "the signature does not match"},
        {"the query changed", [](SignedHttpRequest& r) { r.query = "x=2"; }, "the signature does not match"},
        {"another secret", nullptr, "the signature does not match"},
        {"no signature", [](SignedHttpRequest& r) { r.headers.pop_back(); }, "no Signature header"},
        {"a garbled signature", [](SignedHttpRequest& r) { r.headers[1].second = "HMAC-SHA256;x"; },
         "not a signature"},
        {"a signed header missing", [](SignedHttpRequest& r) { r.headers.erase(r.headers.begin()); },
         "a signed header is missing"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh example, so alterations do not add up.
        SignedHttpRequest request = Example();
        if (c.alter) c.alter(request);
        // One arm is an object and the other a temporary, so the expression yields a temporary in
        // both cases. The const reference keeps it alive to the end of the iteration.
        const RequestVerifier& checker = c.alter ? verifier : RequestVerifier(std::string(61, 'x'));
        EXPECT_EQ(checker.CheckHttp(request), c.why) << c.what;
    }
    // The trailing "/" of a path is not signed; an addition is.
    SignedHttpRequest slash = Example();
    // "/player/items/" must pass with the signature made for "/player/items".
    slash.path += "/";
    EXPECT_EQ(verifier.CheckHttp(slash), "");
    SignedHttpRequest added = Example();
    // The addition has a ";" of its own, the same character that separates the header's fields, so
    // the check has to cope with more fields than in the plain example.
    added.headers[1].second = verifier.HttpSignature(added, {"content-type"}, "20231114T221320Z", "extra;part");
    EXPECT_EQ(verifier.CheckHttp(added), "");
    // "X" is not a hex digit, so the last character is certain to differ from the right one.
    added.headers[1].second.back() = 'X';
    EXPECT_EQ(verifier.CheckHttp(added), "the signature does not match");
}

TEST(RequestVerifierTest, TagsDatagramsWithTheSecretUserAndLength) {
    const RequestVerifier verifier("key");
    // The tag is the MD5 of the data, the secret, the user id and the length in decimal, and a
    // fixed ending: "abc" + "key" + "7" + "3" + "UDP Signature".
    EXPECT_EQ(RequestVerifier::Hex(verifier.DatagramTag("abc", 7, 3)),
              RequestVerifier::Hex(RequestVerifier::Md5("abckey73UDP Signature")));
    // Pins Md5 to a known digest, because the check above uses it on both sides and would not
    // notice if it were wrong.
    EXPECT_EQ(RequestVerifier::Hex(RequestVerifier::Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
}

// Joins the two servers: HTTP posts reach server_, whose route hands them to api_, while the UDP
// port is opened only by the test that needs it.
class ApiStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The route is set before Start(), so the first request already finds it.
        server_.SetPostRoute([this](const auto& req, auto& res) { return api_.HandlePost(req, res); });
        ASSERT_TRUE(server_.Start());
    }
    void TearDown() override {
        // The HTTP server goes first because its threads call into api_ through the route.
        server_.Stop();
        api_.Stop();
    }

    httplib::Result Post(const SignedHttpRequest& r) {
        httplib::Client client("127.0.0.1", server_.port());
        // The user id travels in its own header, next to the signature that covers it.
        httplib::Headers headers{{"User-Id", r.userId}};
        // Content-Type is left out of the copied headers because Post() sets it from its last
        // argument. Copying it too would send it twice.
        for (const auto& [name, value] : r.headers)
            if (name != "Content-Type") headers.emplace(name, value);
        return client.Post((r.path + "?" + r.query).c_str(), headers, r.body, "application/json");
    }

    // api_ is given log_, so log_ has to be declared first: members are built in this order and
    // destroyed in reverse.
    std::ostringstream log_;
    ApiStandIn api_{Secret(), log_};
    DevServer::ContentServer server_{std::filesystem::temp_directory_path()};
};

TEST_F(ApiStandInTest, AcceptsSignedPostsAndRefusesOthersWith401) {
    SignedHttpRequest request = Example();
    request.path = "/api/player/items";
    const RequestVerifier verifier(Secret());
    // The path is part of the signed text, so the changed path needs a new signature.
    request.headers[1].second = verifier.HttpSignature(request, {"content-type"}, "20231114T221320Z", "");
    auto ok = Post(request);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->body, "{\"ok\":true}");

    SignedHttpRequest tampered = request;
    // Equal as JSON but not as bytes, and the signature covers the bytes.
    tampered.body = "{ }";
    auto refused = Post(tampered);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
    SignedHttpRequest otherUser = request;
    otherUser.userId = "1";
    EXPECT_EQ(Post(otherUser)->status, 401);
    server_.Stop();  // the log is written on the server's threads: joined, before it is read
    EXPECT_EQ(api_.accepted(), 1);
    EXPECT_EQ(api_.refused(), 2);
    EXPECT_NE(log_.str().find("[api] refused POST /api/player/items: the signature does not match"), std::string::npos)
        << log_.str();
    // The log may say why a request was refused but must not hold the secret.
    EXPECT_EQ(log_.str().find(Secret()), std::string::npos);
}

// One datagram to the stand-in; its answer, or "" after a short wait.
std::string Exchange(int port, const std::string& datagram) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    sendto(s, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    // Waits at most 400 ms. A timeout and a failed recv both end as "", so the caller cannot tell
    // them apart.
    pollfd ready{s, POLLIN, 0};
    // An answer longer than 64 bytes would be cut, which is ample for the 8-byte id plus "ok".
    std::string answer(64, '\0');
    const ssize_t got = poll(&ready, 1, 400) > 0 ? recv(s, answer.data(), answer.size(), 0) : 0;
    close(s);
    answer.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return answer;
}

TEST_F(ApiStandInTest, AnswersTaggedDatagramsOnlyWhenTheTagMatches) {
    // Port 0 lets the system pick a free port, and the return value is the port to send to.
    const int port = api_.StartUdp("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    // The lengths are given explicitly because the user id holds zero bytes, which would otherwise
    // end the string early. The id is little-endian: 0x2a comes first.
    const std::string id("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    const std::string user("\x2a\0\0\0\0\0\0\0", 8);  // 42
    const std::string signedPart = id + user + "hello";
    // The length is that of "hello", 5, and not of the whole signed part, which is 8 + 8 + 5 = 21
    // bytes.
    const std::string tag = RequestVerifier(Secret()).DatagramTag(signedPart, 42, 5);
    EXPECT_EQ(Exchange(port, signedPart + tag), id + "ok");
    std::string wrong = tag;
    // Flipping one bit makes sure the tag differs, whatever its first byte is.
    wrong[0] = static_cast<char>(wrong[0] ^ 1);
    EXPECT_EQ(Exchange(port, signedPart + wrong), "");
    // Five bytes cannot even hold the two 8-byte ids.
    EXPECT_EQ(Exchange(port, "short"), "");
    // A refusal has no answer, and its log line is written on the stand-in's thread: wait for
    // both, then stop that thread before reading the log.
    for (int i = 0; i < 500 && api_.refused() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    api_.Stop();
    EXPECT_EQ(api_.refused(), 2);
    EXPECT_NE(log_.str().find("refused a datagram for user 42: the tag does not match"), std::string::npos);
}

}  // namespace
