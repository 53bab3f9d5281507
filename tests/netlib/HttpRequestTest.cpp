// HTTP requests through the C interface against the loopback peer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/netlib/HttpProbe.h"
#include "tests/netlib/NetlibFixture.h"
#include "tests/peers/ClosedPort.h"
#include "tests/peers/HttpPeer.h"

namespace netlib_test {
namespace {

using peers::PatternBody;

class HttpRequestTest : public NetlibTest {
protected:
    // The array holds pointers into the mirrors' strings, which live until the call returns. The
    // order of the mirrors matters, as the failover test expects the first one to be tried first.
    void LoadChannel(const std::string& key, const std::vector<std::string>& mirrors) {
        std::vector<const char*> urls;
        for (const std::string& mirror : mirrors) urls.push_back(mirror.c_str());
        ASSERT_EQ(
            netlib_load_channel_config_array(key.c_str(), urls.data(), static_cast<int32_t>(urls.size())),
            NETLIB_OK);
    }
    // A fatal assertion in a helper leaves just the helper, so after a pump that gave up the test
    // still goes on to its own expectations.
    void Run(HttpProbe& probe) {
        ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    }

    peers::HttpPeer peer_;
};

TEST_F(HttpRequestTest, DeliversOneAttemptInOrderOnTheCallingThread) {
    HttpProbe probe;
    const std::string url = peer_.Url("/file?size=100");
    ASSERT_EQ(probe.Perform(url), NETLIB_OK);
    Run(probe);

    // Several header lines arrive, yet "header" stands once because the probe folds a run of them
    // into one event.
    const std::vector<std::string> expected = {"begin",           "start", "header", "body",
                                               "finish_response", "check", "finish"};
    EXPECT_EQ(probe.events, expected);
    // Comparing with a set of one id proves that no callback came from another thread.
    EXPECT_EQ(probe.threads, std::set<std::thread::id>{mainThread_});
    EXPECT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED);
    EXPECT_EQ(probe.status, 200);
    EXPECT_EQ(probe.reason, "OK");
    EXPECT_TRUE(SameBytes(probe.body, PatternBody(100)));
    ASSERT_GE(probe.headerLines.size(), 2U);
    // rfind with position 0 is a starts-with test. The last captured line is the empty one that
    // ends the header block, so the library passes on status line and terminator as well.
    EXPECT_EQ(probe.headerLines.front().rfind("HTTP/1.1 200 OK", 0), 0U);
    EXPECT_EQ(probe.headerLines.back(), "\r\n");
    EXPECT_EQ(probe.realUrl, url);
    EXPECT_EQ(probe.channelIp, "127.0.0.1");
    EXPECT_EQ(probe.retryCount, 0);
    EXPECT_EQ(probe.finishes, 1);
}

// bodyArrives says whether the echoed response should carry the body back; it is false in the rows
// whose body is empty.
struct MethodCase {
    const char* method;
    std::string body;
    bool bodyArrives;
};

TEST_F(HttpRequestTest, SendsEachMethodWithItsBody) {
    const std::vector<MethodCase> cases = {{"GET", "", false},       {"POST", "form=1", true},
                                           {"PUT", "replace", true}, {"PATCH", "part", true},
                                           {"DELETE", "", false},    {"POST", "", false}};
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.method);
        HttpProbe probe;
        ASSERT_EQ(netlib_set_http_request_method(probe.handle, c.method), NETLIB_OK);
        // An empty body means the setter is not called at all. The last POST row thus covers a
        // POST for which no body was ever set.
        if (!c.body.empty()) {
            netlib_set_http_request_body(probe.handle, c.body.data(), static_cast<int32_t>(c.body.size()));
        }
        probe.Perform(peer_.Url("/echo"));
        Run(probe);
        EXPECT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED);
        const peers::PeerRequest seen = peer_.Requests().back();
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.body, c.body);
        EXPECT_TRUE(SameBytes(probe.body, c.bodyArrives ? c.body : ""));
    }
}

// The order of the steps is the test: a step follows one that set something it must not inherit.
// The GET comes after a body and a header, the HEAD after a range, and the DELETE after another
// body. Reordering the rows could remove such a pair without failing.
TEST_F(HttpRequestTest, ReusedHandleCarriesNothingOverFromItsLastRequest) {
    struct Step {
        const char* method;
        std::string body;
        const char* header;
        const char* range;
    };
    // libcurl sends a range with GET and HEAD only.
    const std::vector<Step> steps = {{"POST", "first body", "X-Step:1", nullptr},
                                     {"GET", "", nullptr, "0-3"},
                                     {"HEAD", "", "X-Step:3", nullptr},
                                     {"PUT", "put body", nullptr, nullptr},
                                     {"DELETE", "", nullptr, nullptr},
                                     {"GET", "", nullptr, nullptr}};
    HttpProbe probe;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.method);
        // Resetting the handle also removes its callbacks, so they are registered again before
        // performing. Clear is needed too, or Run would return immediately on the finish of the
        // previous step.
        ASSERT_EQ(netlib_reset_http_request(probe.handle), NETLIB_OK);
        probe.Register();
        probe.Clear();
        netlib_set_http_request_method(probe.handle, step.method);
        if (!step.body.empty()) {
            netlib_set_http_request_body(probe.handle, step.body.data(),
                                         static_cast<int32_t>(step.body.size()));
        }
        if (step.header != nullptr) netlib_append_http_request_header(probe.handle, step.header);
        if (step.range != nullptr) netlib_set_http_request_range_header(probe.handle, step.range);
        probe.Perform(peer_.Url("/echo"));
        Run(probe);
        ASSERT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED);
        const peers::PeerRequest seen = peer_.Requests().back();
        // The checks look at what the peer received, not at the response, since a HEAD answer has
        // no body to echo.
        EXPECT_EQ(seen.method, step.method);
        EXPECT_EQ(seen.body, step.body);
        EXPECT_EQ(seen.HasHeader("X-Step"), step.header != nullptr);
        EXPECT_EQ(seen.HasHeader("Range"), step.range != nullptr);
    }
}

// Removal ignores case and takes out both X-Gone lines. "Accept:" without a value makes libcurl
// leave out the Accept header it would otherwise add by itself.
TEST_F(HttpRequestTest, SendsAppendedHeadersAndDropsRemovedOnes) {
    HttpProbe probe;
    for (const char* line : {"X-One:1", "X-Gone:1", "X-Gone:2", "Accept:"}) {
        ASSERT_EQ(netlib_append_http_request_header(probe.handle, line), NETLIB_OK) << line;
    }
    ASSERT_EQ(netlib_remove_http_request_header(probe.handle, "x-gone"), NETLIB_OK);
    probe.Perform(peer_.Url("/headers"));
    Run(probe);

    const peers::PeerRequest seen = peer_.Requests().back();
    EXPECT_EQ(seen.Header("X-One"), "1");
    EXPECT_FALSE(seen.HasHeader("X-Gone"));
    EXPECT_FALSE(seen.HasHeader("Accept"));
    EXPECT_FALSE(seen.HasHeader("Expect"));
}

// Two retries are allowed but none may be used: a 404 is a complete answer. The single request at
// the peer confirms that nothing was repeated.
TEST_F(HttpRequestTest, AnErrorStatusIsAResponseNotAFailure) {
    HttpProbe probe;
    probe.Perform(peer_.Url("/missing?status=404&size=7"), 2);
    Run(probe);
    EXPECT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED);
    EXPECT_EQ(probe.status, 404);
    EXPECT_TRUE(SameBytes(probe.body, PatternBody(7)));
    EXPECT_EQ(probe.retryCount, 0);
    EXPECT_EQ(peer_.RequestCount(), 1U);
}

TEST_F(HttpRequestTest, ChannelFailsOverToTheMirrorThatAnswersAndKeepsIt) {
    peers::ClosedTcpPort refusing;
    const std::string dead = "http://127.0.0.1:" + std::to_string(refusing.port());
    LoadChannel("http://api.test", {dead, peer_.Url()});

    HttpProbe first;
    first.Perform("http://api.test/items?size=3", 1);
    Run(first);
    EXPECT_EQ(first.result, NETLIB_RESULT_SUCCEEDED);
    EXPECT_EQ(first.realUrl, peer_.Url("/items?size=3"));
    EXPECT_EQ(first.retryCount, 1);
    // The refused first attempt leaves just "begin" and "reset", with no "start", because no
    // response ever began.
    const std::vector<std::string> expected = {"begin", "reset",           "begin", "start", "header",
                                               "body",  "finish_response", "check", "finish"};
    EXPECT_EQ(first.events, expected);
    EXPECT_TRUE(SameBytes(first.body, PatternBody(3)));

    // A retry count of 0 shows that the channel remembered the working mirror; starting over at
    // the dead one would cost a retry.
    HttpProbe second;
    second.Perform("http://api.test/again", 1);
    Run(second);
    EXPECT_EQ(second.result, NETLIB_RESULT_SUCCEEDED);
    EXPECT_EQ(second.retryCount, 0);
    EXPECT_EQ(second.realUrl, peer_.Url("/again"));
}

// Three retries make four attempts, hence 4 begins and 3 resets: the last failure leads to the
// finish instead of another reset. With two mirrors and four attempts, running out of mirrors does
// not end the request early.
TEST_F(HttpRequestTest, GivesUpAfterTheLastRetry) {
    peers::ClosedTcpPort a;
    peers::ClosedTcpPort b;
    LoadChannel("http://api.test", {"http://127.0.0.1:" + std::to_string(a.port()),
                                    "http://127.0.0.1:" + std::to_string(b.port())});
    HttpProbe probe;
    probe.Perform("http://api.test/x", 3);
    Run(probe);
    EXPECT_EQ(probe.result, NETLIB_RESULT_ERROR);
    EXPECT_EQ(probe.retryCount, 3);
    EXPECT_EQ(probe.Count("begin"), 4U);
    EXPECT_EQ(probe.Count("reset"), 3U);
    EXPECT_EQ(probe.Count("start"), 0U);
    EXPECT_FALSE(probe.errorMessage.empty());
}

// One way for the transport to break, the time-out to run it with and the result that should
// remain once the retry has failed too.
struct FaultCase {
    const char* name;
    std::string query;
    uint32_t timeoutMs;
    int32_t result;
};

// The peer repeats the fault on the retry, so the count reaches 1 and the result is that of a
// request that used up its attempts. In the first case the retry happens after a 200 ms time-out,
// so that limit applies to an attempt and not to the whole request.
TEST_F(HttpRequestTest, TransportFaultsFinishWithTheirResult) {
    const std::vector<FaultCase> cases = {
        {"time-out", "?delay_ms=3000", 200, NETLIB_RESULT_TIMEOUT},
        {"reset", "?reset=1", 5000, NETLIB_RESULT_ERROR},
        {"truncated body", "?size=1000&truncate=500", 5000, NETLIB_RESULT_ERROR},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        HttpProbe probe;
        probe.Perform(peer_.Url("/fault" + c.query), 1, c.timeoutMs);
        Run(probe);
        EXPECT_EQ(probe.result, c.result);
        EXPECT_EQ(probe.retryCount, 1);
        // A response that started is always closed before the next attempt or the finish.
        EXPECT_EQ(probe.Count("start"), probe.Count("finish_response"));
    }
}

TEST_F(HttpRequestTest, ConnectTimeoutIsItsShareOfTheTimeout) {
    peers::StalledTcpPort stalled;
    HttpProbe probe;
    // 0.02 of 20000 ms leaves 400 ms for connecting.
    netlib_set_http_request_connect_timeout_ratio(probe.handle, 0.02F);
    // Without the ratio the connect would wait the whole 20 s and the pump would give up first.
    probe.Perform("http://127.0.0.1:" + std::to_string(stalled.port()) + "/x", 0, 20000);
    Run(probe);
    EXPECT_EQ(probe.result, NETLIB_RESULT_TIMEOUT);
    // "Failed to connect ... Timeout was reached" or "Connection timeout after ...", as libcurl words it.
    EXPECT_NE(probe.errorMessage.find("onnect"), std::string::npos) << probe.errorMessage;
}

TEST_F(HttpRequestTest, LowSpeedAbortsAStalledBody) {
    HttpProbe probe;
    // The overall time-out of 20000 ms is longer than the pump waits, so a finish seen by Run must
    // come from the low-speed limit, although both are reported as NETLIB_RESULT_TIMEOUT.
    netlib_set_http_request_low_speed_threshold(probe.handle, 1000, 1);
    probe.Perform(peer_.Url("/slow?size=100000&stall_after=1000"), 0, 20000);
    Run(probe);
    EXPECT_EQ(probe.result, NETLIB_RESULT_TIMEOUT);
    // The 1000 bytes sent before the stall have been delivered and stay in the record, and the
    // open response is still closed before the finish.
    EXPECT_TRUE(SameBytes(probe.body, PatternBody(1000)));
    EXPECT_EQ(probe.Count("finish_response"), 1U);
}

TEST_F(HttpRequestTest, RangeHeaderServesOneAttempt) {
    HttpProbe probe;
    ASSERT_EQ(netlib_set_http_request_range_header(probe.handle, "100-199"), NETLIB_OK);
    const std::string url = peer_.Url("/file?size=1000&range=1");
    probe.Perform(url);
    Run(probe);
    EXPECT_EQ(probe.status, 206);
    // Both ends of a byte range are inclusive, so 100-199 is 100 bytes starting at offset 100.
    EXPECT_TRUE(SameBytes(probe.body, PatternBody(1000).substr(100, 100)));
    EXPECT_EQ(peer_.Requests().back().Header("Range"), "bytes=100-199");

    // Performs again without resetting the handle: the URL is still set, but the range has been
    // used up, so the full 1000 bytes arrive with status 200.
    probe.Clear();
    ASSERT_EQ(netlib_perform_http_request(probe.handle), NETLIB_OK);
    Run(probe);
    EXPECT_EQ(probe.status, 200);
    EXPECT_EQ(probe.body.size(), 1000U);
    EXPECT_FALSE(peer_.Requests().back().HasHeader("Range"));
}

// The begin callback runs early enough for the range to reach the request being started. "-10"
// asks for the last 10 bytes, which are offsets 90 to 99 of the 100.
TEST_F(HttpRequestTest, RangeSetInBeginAppliesToThatAttempt) {
    HttpProbe probe;
    probe.onBegin = [&] { netlib_set_http_request_range_header(probe.handle, "-10"); };
    probe.Perform(peer_.Url("/file?size=100&range=1"));
    Run(probe);
    EXPECT_EQ(probe.status, 206);
    EXPECT_TRUE(SameBytes(probe.body, PatternBody(100).substr(90)));
}

// Both probes fetch the same compressed resource, so the difference comes from the request header
// alone. Without it the caller gets the bytes as they were sent.
TEST_F(HttpRequestTest, DecodesTheBodyOnlyWhenTheRequestAsksForAnEncoding) {
    const std::string url = peer_.Url("/packed?size=5000&gzip=1");
    HttpProbe asking;
    netlib_append_http_request_header(asking.handle, "Accept-Encoding:gzip");
    asking.Perform(url);
    HttpProbe plain;
    plain.Perform(url);
    ASSERT_TRUE(Pump([&] { return asking.finished() && plain.finished(); }));

    EXPECT_TRUE(SameBytes(asking.body, PatternBody(5000)));
    // The two requests run side by side and may reach the peer in either order, so the test counts
    // those that asked instead of relying on positions.
    size_t asked = 0;
    for (const peers::PeerRequest& seen : peer_.Requests()) {
        asked += seen.Header("Accept-Encoding").find("gzip") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(asked, 1U);
    // The size is asserted first because the next lines index into the body. 0x1F 0x8B are the two
    // bytes that begin a gzip stream, which proves the body was left undecoded.
    ASSERT_GE(plain.body.size(), 2U);
    EXPECT_EQ(static_cast<unsigned char>(plain.body[0]), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(plain.body[1]), 0x8B);
}

// The .test name has no public address, so success depends on the given IP. The Host header must
// still carry the original name and port, as the server may choose its site by it.
TEST_F(HttpRequestTest, ConnectIpReplacesTheLookupOfTheHost) {
    HttpProbe probe;
    ASSERT_EQ(netlib_set_http_request_connect_ip(probe.handle, "127.0.0.1"), NETLIB_OK);
    const std::string host = "unresolvable.test:" + std::to_string(peer_.port());
    probe.Perform("http://" + host + "/headers");
    Run(probe);
    EXPECT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED);
    EXPECT_EQ(peer_.Requests().back().Header("Host"), host);
    EXPECT_EQ(probe.channelIp, "127.0.0.1");
}

// The peer plays the proxy. A plain HTTP proxy receives the absolute URL as request target, and
// target.test would not resolve if the client tried to connect to it directly.
TEST_F(HttpRequestTest, ProxyCarriesTheRequest) {
    HttpProbe probe;
    ASSERT_EQ(netlib_set_http_request_proxy(probe.handle, peer_.Url().c_str()), NETLIB_OK);
    probe.Perform("http://target.test/path?size=4");
    Run(probe);
    EXPECT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED);
    EXPECT_EQ(peer_.Requests().back().target, "http://target.test/path?size=4");
}

// The address is loaded for the bare host name while the URL also has a port, so the match is made
// on the host alone.
TEST_F(HttpRequestTest, PreloadedDomainIpsServeRequestsToTheirHost) {
    const char* ips[] = {"127.0.0.1"};
    ASSERT_EQ(netlib_load_domain_ip_array("game.test", ips, 1), NETLIB_OK);
    HttpProbe probe;
    probe.Perform("http://game.test:" + std::to_string(peer_.port()) + "/x?size=5");
    Run(probe);
    EXPECT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED);
    EXPECT_TRUE(SameBytes(probe.body, PatternBody(5)));
    EXPECT_EQ(probe.channelIp, "127.0.0.1");
}

// The first probe has one verdict: attempt one is rejected, then the queue is empty and the ""
// given out accepts attempt two. The second probe rejects both attempts and finishes with its last
// verdict as the message. Two attempts for each probe make the 4 requests at the peer.
TEST_F(HttpRequestTest, RejectedVerdictRetriesAndFinallyFinishesWithExcept) {
    HttpProbe recovering;
    recovering.verdicts = {"stale payload"};
    recovering.Perform(peer_.Url("/x?size=1"), 1);
    HttpProbe rejected;
    rejected.verdicts = {"bad", "still bad"};
    rejected.Perform(peer_.Url("/y?size=1"), 1);
    ASSERT_TRUE(Pump([&] { return recovering.finished() && rejected.finished(); }));

    EXPECT_EQ(recovering.result, NETLIB_RESULT_SUCCEEDED);
    EXPECT_EQ(recovering.retryCount, 1);
    EXPECT_EQ(recovering.Count("reset"), 1U);
    EXPECT_EQ(rejected.result, NETLIB_RESULT_EXCEPT);
    EXPECT_EQ(rejected.errorMessage, "still bad");
    EXPECT_EQ(peer_.RequestCount(), 4U);
}

TEST_F(HttpRequestTest, AbortFinishesWithTheCallersMessage) {
    HttpProbe waiting;
    waiting.Perform(peer_.Url("/slow?delay_ms=5000"));
    // This pump puts the first request on the wire before the abort. There is no pump between
    // performing and aborting the second one, so it is stopped before its begin callback.
    ASSERT_TRUE(Pump([&] { return peer_.RequestCount() == 1; }));
    HttpProbe queued;
    queued.Perform(peer_.Url("/never"));
    ASSERT_EQ(netlib_abort_http_request(waiting.handle, "user left"), NETLIB_OK);
    ASSERT_EQ(netlib_abort_http_request(queued.handle, nullptr), NETLIB_OK);
    ASSERT_TRUE(Pump([&] { return waiting.finished() && queued.finished(); }));

    EXPECT_EQ(waiting.result, NETLIB_RESULT_ABORT);
    EXPECT_EQ(waiting.errorMessage, "user left");
    EXPECT_EQ(queued.result, NETLIB_RESULT_ABORT);
    // A request aborted this early still gets its finish, so a caller can rely on it for cleaning
    // up, but no "begin" comes before it. The peer's count stays at 1 because /never was not sent.
    EXPECT_EQ(queued.events, std::vector<std::string>{"finish"});
    EXPECT_EQ(peer_.RequestCount(), 1U);
}

TEST_F(HttpRequestTest, FlushAbortsEveryPerformingRequest) {
    HttpProbe a;
    HttpProbe b;
    a.Perform(peer_.Url("/slow?delay_ms=5000"));
    b.Perform(peer_.Url("/slow?delay_ms=5000"));
    // Both requests must have reached the peer before the flush, so that it is tested on attempts
    // under way. The 5000 ms delay keeps them from completing by themselves first.
    ASSERT_TRUE(Pump([&] { return peer_.RequestCount() == 2; }));
    netlib_flush_request();
    ASSERT_TRUE(Pump([&] { return a.finished() && b.finished(); }));
    EXPECT_EQ(a.result, NETLIB_RESULT_ABORT);
    EXPECT_EQ(b.result, NETLIB_RESULT_ABORT);
}

}  // namespace
}  // namespace netlib_test
