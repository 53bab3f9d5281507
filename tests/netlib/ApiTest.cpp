// The C interface guarding itself: handles, arguments, texts, and what a performing request refuses.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/netlib/HttpProbe.h"
#include "tests/netlib/NetlibFixture.h"
#include "tests/peers/HttpPeer.h"

// CHeaderCheck.c defines this in a C translation unit, so the declaration needs C linkage: a
// mangled C++ name would not link.
extern "C" int netlib_c_header_check(void);

namespace netlib_test {
namespace {

// The name goes into the failure message, since one loop runs the whole table and a line number
// alone would not tell which call failed.
struct HandleCall {
    const char* name;
    std::function<int32_t(NetLibHttpRequest*)> call;
};

// Apart from the handle, the arguments are mostly ones that would pass on a live request, so
// NETLIB_BAD_HANDLE points at the handle check. A call added to the C interface is covered by the
// null and released tests once it has a row here.
std::vector<HandleCall> HttpCalls() {
    return {
        {"reset", [](NetLibHttpRequest* h) { return netlib_reset_http_request(h); }},
        {"perform", [](NetLibHttpRequest* h) { return netlib_perform_http_request(h); }},
        {"abort", [](NetLibHttpRequest* h) { return netlib_abort_http_request(h, "x"); }},
        {"url", [](NetLibHttpRequest* h) { return netlib_set_http_request_url(h, "http://127.0.0.1/"); }},
        {"method", [](NetLibHttpRequest* h) { return netlib_set_http_request_method(h, "GET"); }},
        {"timeout", [](NetLibHttpRequest* h) { return netlib_set_http_request_timeout(h, 1); }},
        {"header", [](NetLibHttpRequest* h) { return netlib_append_http_request_header(h, "A:b"); }},
        {"remove", [](NetLibHttpRequest* h) { return netlib_remove_http_request_header(h, "A"); }},
        {"body", [](NetLibHttpRequest* h) { return netlib_set_http_request_body(h, "x", 1); }},
        {"begin",
         [](NetLibHttpRequest* h) { return netlib_set_http_request_begin_callback(h, nullptr, nullptr); }},
    };
}

// The released pointer is passed on purpose: the library has to recognise a stale handle by
// itself. No other handle is created after the release, so the address cannot meanwhile belong to
// a new live request, which would make the calls succeed.
TEST(ApiTest, HttpCallsRefuseNullAndReleasedHandles) {
    NetLibHttpRequest* released = netlib_create_http_request();
    ASSERT_NE(released, nullptr);
    ASSERT_EQ(netlib_release_http_request(released), NETLIB_OK);
    for (const HandleCall& c : HttpCalls()) {
        EXPECT_EQ(c.call(nullptr), NETLIB_BAD_HANDLE) << c.name;
        EXPECT_EQ(c.call(released), NETLIB_BAD_HANDLE) << c.name;
    }
    // A second release is an error, while releasing null is accepted as a no-op in the manner of
    // free. Callers can therefore release a handle that was not created.
    EXPECT_EQ(netlib_release_http_request(released), NETLIB_BAD_HANDLE);
    EXPECT_EQ(netlib_release_http_request(nullptr), NETLIB_OK);
    // The getters have no code to return, so a bad handle shows as -1 for the count and as null
    // for the texts. Callers must test for null before building a string.
    EXPECT_EQ(netlib_get_http_request_retry_count(released), -1);
    EXPECT_EQ(netlib_get_http_request_real_url(nullptr), nullptr);
    EXPECT_EQ(netlib_get_http_request_error_message(released), nullptr);
}

// A UDP handle is cast to the HTTP type to show that the library checks the kind as well as
// whether the handle is live. The refused HTTP release must leave the UDP request untouched, which
// the successful UDP release afterwards proves.
TEST(ApiTest, HandleKindsAreNotInterchangeable) {
    NetLibUdpRequest* udp = netlib_create_udp_request();
    auto* posing = reinterpret_cast<NetLibHttpRequest*>(udp);
    EXPECT_EQ(netlib_perform_http_request(posing), NETLIB_BAD_HANDLE);
    EXPECT_EQ(netlib_release_http_request(posing), NETLIB_BAD_HANDLE);
    EXPECT_EQ(netlib_release_udp_request(udp), NETLIB_OK);
    EXPECT_EQ(netlib_perform_udp_request(udp), NETLIB_BAD_HANDLE);
    EXPECT_EQ(netlib_release_udp_request(nullptr), NETLIB_OK);
}

// Walks the codes as a gapless range starting at zero. The set drops duplicates, so its size
// reaches NETLIB_STARTUP_FAILED + 1 just when no two codes share a text. A code added after
// NETLIB_STARTUP_FAILED would escape this loop until the bound is moved.
TEST(ApiTest, EveryCodeAndResultHasItsOwnText) {
    std::set<std::string> codes;
    for (int32_t code = NETLIB_OK; code <= NETLIB_STARTUP_FAILED; ++code)
        codes.insert(netlib_code_text(code));
    EXPECT_EQ(codes.size(), static_cast<size_t>(NETLIB_STARTUP_FAILED + 1));
    // An unknown code must give a text that no real code uses, otherwise a log could not tell them
    // apart.
    EXPECT_EQ(codes.count(netlib_code_text(-1)), 0U);
    // The position in this list is the numeric result, so the order must follow the result
    // constants: index 4 is "Abort", matching NETLIB_RESULT_ABORT.
    const std::vector<std::string> results = {"Succeeded", "Error", "Timeout", "Except", "Abort"};
    for (int32_t result = 0; result < 5; ++result) EXPECT_EQ(netlib_result_text(result), results[result]);
    EXPECT_EQ(std::string(netlib_result_text(99)), "unknown result");
}

struct LineCase {
    const char* line;
    int32_t code;
};

TEST(ApiTest, HeaderLinesAndArgumentsAreChecked) {
    NetLibHttpRequest* handle = netlib_create_http_request();
    // The first three lines are the forms libcurl understands: a header with a value, a semicolon
    // for a header sent empty, and a bare colon to suppress a header. The rest are refused for
    // line breaks, a missing name, a missing separator or a space in the name; a line break would
    // let one call smuggle in a second header.
    const std::vector<LineCase> lines = {
        {"X-Name:value", NETLIB_OK},
        {"X-Name;", NETLIB_OK},
        {"X-Name:", NETLIB_OK},
        {"X-A:1\r\nX-B:2", NETLIB_BAD_ARGUMENT},
        {":value", NETLIB_BAD_ARGUMENT},
        {"no separator", NETLIB_BAD_ARGUMENT},
        {"Two Words:1", NETLIB_BAD_ARGUMENT},
        {"X-A:1\n", NETLIB_BAD_ARGUMENT},
    };
    for (const LineCase& c : lines)
        EXPECT_EQ(netlib_append_http_request_header(handle, c.line), c.code) << c.line;
    EXPECT_EQ(netlib_append_http_request_header(handle, nullptr), NETLIB_BAD_ARGUMENT);
    EXPECT_EQ(netlib_set_http_request_method(handle, "GET /x"), NETLIB_BAD_ARGUMENT);
    EXPECT_EQ(netlib_set_http_request_method(handle, ""), NETLIB_BAD_ARGUMENT);
    // A null body with a positive length and a real body with a negative length are separate
    // cases, so neither check can hide the absence of the other.
    EXPECT_EQ(netlib_set_http_request_body(handle, nullptr, 3), NETLIB_BAD_ARGUMENT);
    EXPECT_EQ(netlib_set_http_request_body(handle, "x", -1), NETLIB_BAD_ARGUMENT);
    EXPECT_EQ(netlib_set_http_request_connect_ip(handle, "not-an-ip"), NETLIB_BAD_ARGUMENT);
    EXPECT_EQ(netlib_set_http_request_url(handle, "http://a/\r\nX:1"), NETLIB_BAD_ARGUMENT);
    EXPECT_EQ(netlib_set_http_request_low_speed_threshold(handle, -1, 1), NETLIB_BAD_ARGUMENT);
    // The null sits at index 1, so a count of 2 reaches it and a count of 1 does not. The null-key
    // call below uses a count of 1 for that reason: the key is then its single fault.
    const char* bad[] = {"http://a", nullptr};
    EXPECT_EQ(netlib_load_channel_config_array("http://k", bad, 2), NETLIB_BAD_ARGUMENT);
    EXPECT_EQ(netlib_load_channel_config_array(nullptr, bad, 1), NETLIB_BAD_ARGUMENT);
    EXPECT_EQ(netlib_load_channel_config_array("http://k", bad, -1), NETLIB_BAD_ARGUMENT);
    // These values lie one above the 3 and 4 that HeaderIsValidC expects for State and Fatal, so
    // they test the upper edge of both ranges.
    EXPECT_FALSE(netlib_set_log_output_mask(static_cast<NetLibLogType>(4), NetLibLogLevel::Info));
    EXPECT_FALSE(netlib_set_log_output_mask(NetLibLogType::Request, static_cast<NetLibLogLevel>(5)));
    netlib_release_http_request(handle);
}

// The C side computes type * 10 + level + abort * 100, here 30 + 4 + 400 = 434. Besides compiling,
// this checks that C and C++ agree on the enum values.
TEST(ApiTest, HeaderIsValidC) {
    EXPECT_EQ(netlib_c_header_check(), 3 * 10 + 4 + 4 * 100);
}

class PerformingRequestTest : public NetlibTest {
protected:
    peers::HttpPeer peer_;
};

TEST_F(PerformingRequestTest, RefusesChangesWhileItsAttemptIsOut) {
    HttpProbe probe;
    probe.Perform(peer_.Url("/slow?delay_ms=5000"));
    // Waiting until the peer has counted the request makes sure the attempt is really out. The
    // 5000 ms delay then keeps it open while the calls below are refused.
    ASSERT_TRUE(Pump([&] { return peer_.RequestCount() == 1; }));
    EXPECT_EQ(netlib_set_http_request_url(probe.handle, "http://127.0.0.1/"), NETLIB_BUSY);
    EXPECT_EQ(netlib_append_http_request_header(probe.handle, "A:b"), NETLIB_BUSY);
    EXPECT_EQ(netlib_reset_http_request(probe.handle), NETLIB_BUSY);
    EXPECT_EQ(netlib_perform_http_request(probe.handle), NETLIB_BUSY);
    netlib_abort_http_request(probe.handle, "done");
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    // The handle becomes changeable again once the finish has been delivered, not as soon as the
    // abort is asked for, hence the pump in between.
    EXPECT_EQ(netlib_reset_http_request(probe.handle), NETLIB_OK);
}

}  // namespace
}  // namespace netlib_test
