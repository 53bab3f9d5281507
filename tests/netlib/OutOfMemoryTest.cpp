// Out of memory inside netlib: every C entry point, and a request's whole life on both threads,
// with the n-th allocation failing for every n the call or the request reaches.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "netlib/include/netlib.h"
#include "tests/netlib/FailingAllocator.h"
#include "tests/netlib/NetlibFixture.h"
#include "tests/peers/ClosedPort.h"
#include "tests/peers/HttpPeer.h"
#include "tests/peers/UdpPeer.h"

namespace netlib_test {
namespace {

constexpr long kMostAllocations = 2000;  // a bound on the loops, far above what any call makes

// Callbacks that do nothing and so allocate nothing: the allocations counted during a call are not
// the test's own. They ignore their context, which is why the cases can pass null for it.
void NoLog(void*, const char*, int32_t) {}
void NoCall(void*) {}
void NoStart(void*, int32_t, const char*, int32_t) {}
void NoLine(void*, const char*, int32_t) {}
void NoData(void*, const uint8_t*, int32_t) {}
const char* Accept(void*) {
    return nullptr;
}
// Reports 0 bytes written and leaves the buffer untouched.
int32_t NoFill(void*, uint8_t*, int32_t) {
    return 0;
}
void NoDatagram(void*, const uint8_t*, int32_t, uint64_t) {}
void NoIps(void*, const char*, const char*) {}

// Finish callbacks that record without allocating.
struct Outcome {
    // Atomic, so the test can read them whichever thread runs the callback. A result of -1 means
    // that Finish has not run yet.
    std::atomic<int> finishes{0};
    std::atomic<int> result{-1};
    static void Finish(void* self, int32_t result) {
        auto* outcome = static_cast<Outcome*>(self);
        // The result is stored before the count goes up, so a reader who sees finishes above 0
        // also sees the result that belongs to it.
        outcome->result = result;
        ++outcome->finishes;
    }
};

// A global because the queue callback has no context argument. It keeps the latest task alone;
// whoever installs HoldTask must clear this first and process the task afterwards.
NetLibTask* heldTask = nullptr;
void HoldTask(NetLibTask* task) {
    heldTask = task;
}

// Gives entry points that return a bool or a pointer the same form as those that return a code:
// false or null counts as NETLIB_NO_MEMORY.
int32_t Code(bool ok) {
    return ok ? NETLIB_OK : NETLIB_NO_MEMORY;
}

// Fresh handles for one call.
struct Handles {
    // Made before the failing allocation is armed and released after it is disarmed, so neither
    // step uses up the n-th allocation. A case that releases a handle itself must set the member
    // to null, or the destructor would release it a second time.
    NetLibHttpRequest* http = netlib_create_http_request();
    NetLibUdpRequest* udp = netlib_create_udp_request();
    ~Handles() {
        netlib_release_http_request(http);
        netlib_release_udp_request(udp);
    }
};

struct EntryPoint {
    const char* name;
    std::function<int32_t(Handles&)> call;  // the entry point's outcome as a code
    std::function<void()> after = [] {};    // puts the library back as the fixture had it
};

class OutOfMemoryTest : public NetlibTest {
protected:
    // The base class starts netlib first; the channel is loaded on the running library, with no
    // allocation failing yet.
    void SetUp() override {
        NetlibTest::SetUp();
        netlib_set_log_output_callback(nullptr, &NoLog);  // the collector allocates
        // A refused mirror first: the request's life takes in a failed attempt and a failover.
        const std::string refused = "http://127.0.0.1:" + std::to_string(closed_.port());
        // An empty path gives just the scheme, host and port, the same form as the refused mirror
        // above.
        const std::string http = peer_.Url("");
        const char* mirrors[] = {refused.c_str(), http.c_str()};
        // The order matters: the closed port comes first, so a request to this channel meets a
        // refusal before it reaches the peer.
        ASSERT_EQ(netlib_load_channel_config_array("http://oom-channel", mirrors, 2), NETLIB_OK);
    }

    std::vector<EntryPoint> EntryPoints();

    // A plain GET that must still go through once the failures are over.
    void ExpectWorkingRequest() {
        // Declared before the handles so that it is destroyed after them: the request holds a
        // pointer to it as callback context. The tests' loops depend on the same order.
        Outcome outcome;
        Handles h;
        // Goes straight to the peer, not through the channel with the refused mirror, so a failure
        // here points at netlib's state after the sweep and not at failover.
        netlib_set_http_request_url(h.http, peer_.Url("/?size=100").c_str());
        netlib_set_http_request_finish_callback(h.http, &outcome, &Outcome::Finish);
        ASSERT_EQ(netlib_perform_http_request(h.http), NETLIB_OK);
        // The finish callback is awaited by pumping responses on this thread, for up to Pump's
        // default of 10 seconds.
        ASSERT_TRUE(Pump([&] { return outcome.finishes > 0; }));
        EXPECT_EQ(outcome.result, NETLIB_RESULT_SUCCEEDED);
    }

    // The peers outlive netlib's run: TearDown shuts netlib down before the fixture object and its
    // members are destroyed.
    peers::ClosedTcpPort closed_;
    peers::HttpPeer peer_;
    peers::UdpPeer udpPeer_;
};

// Builds the table that the first test sweeps. The URLs are captured by value because the lambdas
// run after this function has returned; the static strings need no capture and live on for the
// same reason.
std::vector<EntryPoint> OutOfMemoryTest::EntryPoints() {
    const std::string url = peer_.Url("/?size=2000");
    const std::string udpUrl = udpPeer_.Url();
    // Made here: inside the calls, only netlib may meet the failing allocation.
    static const std::string body(3000, 'b');
    static const std::string datagram(500, 'd');
    // Gives a case a request in progress to work on. The setters' codes are dropped, so an
    // allocation that fails in one of them shows up only through what perform or the case itself
    // returns.
    const auto performHttp = [url](Handles& h) {
        netlib_set_http_request_url(h.http, url.c_str());
        netlib_append_http_request_header(h.http, "X-Test:1");
        return netlib_perform_http_request(h.http);
    };
    // Each call runs with one allocation failing and must reduce its outcome to one code.
    // Preparation inside a call is swept along with the function it is named after, so a case such
    // as abort also covers the failures of setting up and performing its request. Text arguments
    // are often long on purpose: "PROPFIND-LONGER-THAN-SSO" has 24 characters, too many for the
    // usual inline buffer of std::string, so storing a copy needs the heap.
    std::vector<EntryPoint> entries = {
        {"netlib_code_text", [](Handles&) { return Code(netlib_code_text(NETLIB_NO_MEMORY) != nullptr); }},
        {"netlib_result_text", [](Handles&) { return Code(netlib_result_text(0) != nullptr); }},
        {"netlib_set_log_output_callback",
         [](Handles&) { return netlib_set_log_output_callback(nullptr, &NoLog); }},
        {"netlib_set_log_output_mask",
         [](Handles&) {
             // Debug applies for this call; the step after it sets the level to Info, whether or
             // not the call succeeded.
             return Code(netlib_set_log_output_mask(NetLibLogType::Domain, NetLibLogLevel::Debug));
         },
         [] { netlib_set_log_output_mask(NetLibLogType::Domain, NetLibLogLevel::Info); }},
        {"netlib_set_queue_task_callback",
         [](Handles&) { return netlib_set_queue_task_callback(&TaskWorker::Queue); }},
        {"netlib_set_parse_message_id_callback",
         [](Handles&) { return netlib_set_parse_message_id_callback(&ParseMessageId); }},
        {"netlib_load_channel_config_array",
         [url](Handles&) {
             // Uses a channel name of its own, so the mirrors that SetUp loaded are left alone.
             const char* urls[] = {url.c_str(), "http://127.0.0.1:9"};
             return netlib_load_channel_config_array("http://oom-other", urls, 2);
         }},
        {"netlib_set_ca_file", [](Handles&) { return netlib_set_ca_file(nullptr); }},
        {"netlib_startup",
         [](Handles&) {
             // The fixture has already started netlib, so it is stopped first to make startup do
             // its work. The n-th allocation may fall in either half. The step after the call
             // starts netlib again with nothing failing, which covers the rounds where startup was
             // refused.
             netlib_shutdown();
             return Code(netlib_startup());
         },
         [] { netlib_startup(); }},
        {"netlib_shutdown",
         [performHttp](Handles& h) {
             // A request is under way when shutdown comes, so there is work to take down. The
             // handle is released after this call but before the next startup, that is, while
             // netlib is stopped.
             performHttp(h);
             return netlib_shutdown();
         },
         [] { netlib_startup(); }},
        {"netlib_handle_response",
         [performHttp](Handles& h) {
             // Does not wait for the answer: this pass may or may not find something to deliver.
             performHttp(h);
             return netlib_handle_response();
         }},
        {"netlib_reset_request", [](Handles&) { return netlib_reset_request(); }},
        {"netlib_flush_request",
         [performHttp](Handles& h) {
             performHttp(h);
             return netlib_flush_request();
         }},
        {"netlib_process_task",
         [](Handles&) {
             // Cleared so that a task from an earlier round is not processed twice when this
             // lookup queues none.
             heldTask = nullptr;
             // Holding the task back from the worker lets it be processed on this thread, before
             // the call returns and the failing allocation is disarmed.
             netlib_set_queue_task_callback(&HoldTask);
             netlib_get_domain_ip_async(nullptr, "localhost", &NoIps);
             // Put back before the early return below, so both paths leave the worker's callback
             // in place.
             netlib_set_queue_task_callback(&TaskWorker::Queue);
             if (heldTask == nullptr) return NETLIB_OK;  // the lookup itself found no memory
             netlib_process_task(heldTask);
             // Processing a task yields no code, so the case reports OK; what it checks is that
             // the failure does not escape or leave netlib unusable.
             return NETLIB_OK;
         }},
        {"netlib_create_http_request",
         [](Handles&) {
             // The handle is released within the call, as nothing outside knows of it. When
             // creation fails, release is given null, and the null check after it supplies the
             // code.
             NetLibHttpRequest* made = netlib_create_http_request();
             netlib_release_http_request(made);
             return Code(made != nullptr);
         }},
        {"netlib_reset_http_request", [](Handles& h) { return netlib_reset_http_request(h.http); }},
        {"netlib_release_http_request",
         [performHttp](Handles& h) {
             performHttp(h);
             const int32_t code = netlib_release_http_request(h.http);
             // Cleared only on success. If release was refused for lack of memory, the destructor
             // of Handles tries again with nothing failing.
             if (code == NETLIB_OK) h.http = nullptr;
             return code;
         }},
        {"netlib_perform_http_request", performHttp},
        {"netlib_abort_http_request",
         [performHttp](Handles& h) {
             performHttp(h);
             // The message is a literal, so the test allocates nothing for it, and it is long
             // enough not to fit a small string's inline buffer.
             return netlib_abort_http_request(h.http, "a long enough abort message to need memory");
         }},
        {"netlib_set_http_request_message_id",
         [](Handles& h) { return netlib_set_http_request_message_id(h.http, 7); }},
        {"netlib_set_http_request_url",
         [url](Handles& h) { return netlib_set_http_request_url(h.http, url.c_str()); }},
        {"netlib_set_http_request_method",
         [](Handles& h) { return netlib_set_http_request_method(h.http, "PROPFIND-LONGER-THAN-SSO"); }},
        {"netlib_set_http_request_timeout",
         [](Handles& h) { return netlib_set_http_request_timeout(h.http, 5); }},
        {"netlib_set_http_request_connect_timeout_ratio",
         [](Handles& h) { return netlib_set_http_request_connect_timeout_ratio(h.http, 0.5f); }},
        {"netlib_set_http_request_max_retry_count",
         [](Handles& h) { return netlib_set_http_request_max_retry_count(h.http, 2); }},
        {"netlib_set_http_request_low_speed_threshold",
         [](Handles& h) { return netlib_set_http_request_low_speed_threshold(h.http, 10, 5); }},
        {"netlib_set_http_request_connect_ip",
         [](Handles& h) { return netlib_set_http_request_connect_ip(h.http, "127.0.0.1"); }},
        {"netlib_set_http_request_proxy",
         [](Handles& h) { return netlib_set_http_request_proxy(h.http, "http://127.0.0.1:9/long-proxy"); }},
        {"netlib_set_http_request_range_header",
         [](Handles& h) { return netlib_set_http_request_range_header(h.http, "100-200,300-400,500-"); }},
        {"netlib_set_http_request_body",
         [](Handles& h) {
             return netlib_set_http_request_body(h.http, body.data(), static_cast<int32_t>(body.size()));
         }},
        {"netlib_append_http_request_header",
         [](Handles& h) {
             return netlib_append_http_request_header(h.http, "X-Long-Header-Name:some value");
         }},
        {"netlib_remove_http_request_header",
         [](Handles& h) { return netlib_remove_http_request_header(h.http, "X-Absent"); }},
        {"netlib_set_http_request_begin_callback",
         [](Handles& h) { return netlib_set_http_request_begin_callback(h.http, nullptr, &NoCall); }},
        {"netlib_set_http_request_reset_callback",
         [](Handles& h) { return netlib_set_http_request_reset_callback(h.http, nullptr, &NoCall); }},
        {"netlib_set_http_request_finish_callback",
         [](Handles& h) {
             // Finish writes through its context, which is null here, so this handle must not be
             // performed. Registering the callback is all the case does.
             return netlib_set_http_request_finish_callback(h.http, nullptr, &Outcome::Finish);
         }},
        {"netlib_set_http_request_start_response_callback",
         [](Handles& h) {
             return netlib_set_http_request_start_response_callback(h.http, nullptr, &NoStart);
         }},
        {"netlib_set_http_request_capture_header_callback",
         [](Handles& h) {
             return netlib_set_http_request_capture_header_callback(h.http, nullptr, &NoLine);
         }},
        {"netlib_set_http_request_download_body_callback",
         [](Handles& h) { return netlib_set_http_request_download_body_callback(h.http, nullptr, &NoData); }},
        {"netlib_set_http_request_finish_response_callback",
         [](Handles& h) {
             return netlib_set_http_request_finish_response_callback(h.http, nullptr, &NoCall);
         }},
        {"netlib_set_http_request_check_response_callback",
         [](Handles& h) {
             return netlib_set_http_request_check_response_callback(h.http, nullptr, &Accept);
         }},
        {"netlib_set_http_request_upload_body_callback",
         [](Handles& h) {
             return netlib_set_http_request_upload_body_callback(h.http, nullptr, &NoFill, 10);
         }},
        {"netlib_set_http_request_chunked_body_callback",
         [](Handles& h) { return netlib_set_http_request_chunked_body_callback(h.http, nullptr, &NoFill); }},
        {"netlib_get_http_request_retry_count",
         [](Handles& h) { return netlib_get_http_request_retry_count(h.http) == 0 ? NETLIB_OK : -1; }},
        {"netlib_get_http_request_real_url",
         [](Handles& h) { return Code(netlib_get_http_request_real_url(h.http) != nullptr); }},
        {"netlib_get_http_request_channel_ip",
         [](Handles& h) { return Code(netlib_get_http_request_channel_ip(h.http) != nullptr); }},
        {"netlib_get_http_request_error_message",
         [](Handles& h) { return Code(netlib_get_http_request_error_message(h.http) != nullptr); }},
        {"netlib_create_udp_request",
         [](Handles&) {
             NetLibUdpRequest* made = netlib_create_udp_request();
             netlib_release_udp_request(made);
             return Code(made != nullptr);
         }},
        {"netlib_reset_udp_request", [](Handles& h) { return netlib_reset_udp_request(h.udp); }},
        {"netlib_release_udp_request",
         [](Handles& h) {
             const int32_t code = netlib_release_udp_request(h.udp);
             // As with the HTTP handle, it is cleared only when the release went through.
             if (code == NETLIB_OK) h.udp = nullptr;
             return code;
         }},
        {"netlib_perform_udp_request",
         [udpUrl](Handles& h) {
             // Neither a datagram nor a finish callback is set: the case looks at the code of
             // perform and does not wait for an answer.
             netlib_set_udp_request_url(h.udp, udpUrl.c_str());
             netlib_set_udp_request_message_id(h.udp, 99);
             return netlib_perform_udp_request(h.udp);
         }},
        {"netlib_abort_udp_request",
         [udpUrl](Handles& h) {
             netlib_set_udp_request_url(h.udp, udpUrl.c_str());
             netlib_set_udp_request_message_id(h.udp, 98);
             // Its code is dropped; abort is called even if the request could not be performed.
             netlib_perform_udp_request(h.udp);
             return netlib_abort_udp_request(h.udp, "a long enough abort message to need memory");
         }},
        {"netlib_set_udp_request_message_id",
         [](Handles& h) { return netlib_set_udp_request_message_id(h.udp, 5); }},
        {"netlib_set_udp_request_url",
         [udpUrl](Handles& h) { return netlib_set_udp_request_url(h.udp, udpUrl.c_str()); }},
        {"netlib_set_udp_request_timeout",
         [](Handles& h) { return netlib_set_udp_request_timeout(h.udp, 5); }},
        {"netlib_set_udp_request_max_retry_count",
         [](Handles& h) { return netlib_set_udp_request_max_retry_count(h.udp, 1); }},
        {"netlib_set_udp_request_datagram",
         [](Handles& h) {
             return netlib_set_udp_request_datagram(h.udp, datagram.data(),
                                                    static_cast<int32_t>(datagram.size()));
         }},
        {"netlib_set_udp_request_begin_callback",
         [](Handles& h) { return netlib_set_udp_request_begin_callback(h.udp, nullptr, &NoCall); }},
        {"netlib_set_udp_request_reset_callback",
         [](Handles& h) { return netlib_set_udp_request_reset_callback(h.udp, nullptr, &NoCall); }},
        {"netlib_set_udp_request_finish_callback",
         [](Handles& h) { return netlib_set_udp_request_finish_callback(h.udp, nullptr, &Outcome::Finish); }},
        {"netlib_set_udp_request_check_response_callback",
         [](Handles& h) { return netlib_set_udp_request_check_response_callback(h.udp, nullptr, &Accept); }},
        {"netlib_set_udp_request_generate_datagram_callback",
         [](Handles& h) {
             return netlib_set_udp_request_generate_datagram_callback(h.udp, nullptr, &NoFill);
         }},
        {"netlib_set_udp_request_capture_datagram_callback",
         [](Handles& h) {
             return netlib_set_udp_request_capture_datagram_callback(h.udp, nullptr, &NoData);
         }},
        {"netlib_get_udp_request_retry_count",
         [](Handles& h) { return netlib_get_udp_request_retry_count(h.udp) == 0 ? NETLIB_OK : -1; }},
        {"netlib_get_udp_request_real_url",
         [](Handles& h) { return Code(netlib_get_udp_request_real_url(h.udp) != nullptr); }},
        {"netlib_get_udp_request_channel_ip",
         [](Handles& h) { return Code(netlib_get_udp_request_channel_ip(h.udp) != nullptr); }},
        {"netlib_get_udp_request_error_message",
         [](Handles& h) { return Code(netlib_get_udp_request_error_message(h.udp) != nullptr); }},
        {"netlib_set_channel_handle_generic_datagram_callback",
         [](Handles&) {
             return netlib_set_channel_handle_generic_datagram_callback("udp://oom-channel-name", nullptr,
                                                                        &NoDatagram);
         },
         [] {
             // A null callback takes the handler away again, so it does not stay registered for
             // later cases.
             netlib_set_channel_handle_generic_datagram_callback("udp://oom-channel-name", nullptr, nullptr);
         }},
        {"netlib_set_global_handle_generic_datagram_callback",
         [](Handles&) { return netlib_set_global_handle_generic_datagram_callback(nullptr, &NoDatagram); },
         [] { netlib_set_global_handle_generic_datagram_callback(nullptr, nullptr); }},
        {"netlib_load_domain_ip", [](Handles&) { return netlib_load_domain_ip("oom-host.invalid"); }},
        {"netlib_load_domain_ip_array",
         [](Handles&) {
             // The last case in the table looks up this same host name, so keep this one ahead of
             // it. Names under .invalid are reserved and do not resolve in public DNS.
             const char* ips[] = {"127.0.0.1", "::1"};
             return netlib_load_domain_ip_array("oom-preloaded.invalid", ips, 2);
         }},
        {"netlib_set_polling_interval", [](Handles&) { return netlib_set_polling_interval(300000); }},
        {"netlib_get_domain_ip_async",
         [](Handles&) { return netlib_get_domain_ip_async(nullptr, "oom-preloaded.invalid", &NoIps); }},
    };
    return entries;
}

// Sweeps n upwards from 1 until a round passes in which nothing failed, which means the call made
// fewer than n allocations. A call with three allocations fails in rounds 1, 2 and 3; in round 4
// nothing fails, the code must be OK and the loop moves on to the next entry.
TEST_F(OutOfMemoryTest, EveryEntryPointFailsWithItsCodeWhenAnAllocationFails) {
    const std::vector<EntryPoint> entries = EntryPoints();
    // The number is kept by hand: a new function in netlib.h needs a case in the table and a
    // higher count here.
    EXPECT_EQ(entries.size(), 72u) << "one case per entry point of netlib.h";
    for (const EntryPoint& entry : entries) {
        for (long n = 1;; ++n) {
            // Stops the whole test if the failures do not come to an end, for instance when a call
            // retries without limit.
            ASSERT_LT(n, kMostAllocations) << entry.name;
            int32_t code = -1;
            {
                // The two nested scopes set the order: handles made, allocation armed, call run,
                // allocation disarmed, handles released.
                Handles handles;
                {
                    FailNthAllocation failing(n);
                    code = entry.call(handles);
                }
            }
            // Taken right after the call's scope, before the clean-up below does more work in
            // netlib.
            const bool failed = FailingAllocator::Failed();
            // Runs after every round, including the one that succeeded, so the next round starts
            // from the fixture's state. The flush and the response pass then deal with requests
            // the call may have left behind.
            entry.after();
            netlib_flush_request();
            netlib_handle_response();
            if (!failed) {
                EXPECT_EQ(code, NETLIB_OK) << entry.name;
                break;
            }
            // OK is allowed although an allocation failed, since the failure may have hit
            // something the call can do without, or a step whose code the case drops. Any other
            // code is an error.
            EXPECT_TRUE(code == NETLIB_OK || code == NETLIB_NO_MEMORY)
                << entry.name << " with allocation " << n << " failing gave " << code;
        }
    }
    ExpectWorkingRequest();
}

// One request with the n-th allocation failing, on the main thread or netlib's I/O thread, for every
// n its life reaches: it still finishes (once), nothing is thrown out of netlib.
TEST_F(OutOfMemoryTest, RequestsStillFinishWhenAnAllocationFailsOnEitherThread) {
    // The host is the channel's name, so the request meets the refused mirror first and then the
    // peer, which answers with 40000 bytes.
    const std::string url = "http://oom-channel/?size=40000";
    const std::string udpUrl = udpPeer_.Url();
    // The id in the first 8 bytes must equal the message id set on the request below. The peer
    // repeats those bytes in its answer, where ParseMessageId reads them. This datagram is 15
    // bytes, and its answer is 19 with "ack:" added.
    const std::string datagram = Datagram(4242, "payload");
    for (const bool udp : {false, true}) {
        for (long n = 1;; ++n) {
            ASSERT_LT(n, kMostAllocations);
            Outcome outcome;
            Handles h;
            if (udp) {
                netlib_set_udp_request_url(h.udp, udpUrl.c_str());
                netlib_set_udp_request_message_id(h.udp, 4242);
                netlib_set_udp_request_datagram(h.udp, datagram.data(),
                                                static_cast<int32_t>(datagram.size()));
                netlib_set_udp_request_timeout(h.udp, 2000);
                netlib_set_udp_request_finish_callback(h.udp, &outcome, &Outcome::Finish);
            } else {
                netlib_set_http_request_url(h.http, url.c_str());
                // One retry is what lets the request move on from the refused mirror to the peer;
                // the final round, where nothing fails, has to succeed.
                netlib_set_http_request_max_retry_count(h.http, 1);
                netlib_set_http_request_download_body_callback(h.http, nullptr, &NoData);
                netlib_set_http_request_capture_header_callback(h.http, nullptr, &NoLine);
                netlib_set_http_request_finish_callback(h.http, &outcome, &Outcome::Finish);
            }
            // Kept outside the armed scope so that the checks can come after it: building a gtest
            // message allocates and could itself meet the failure.
            bool performed = false;
            bool finished = false;
            {
                // Armed over both the perform call and the pumping, so the n-th allocation can
                // fall anywhere from queueing the request to delivering its finish callback.
                FailNthAllocation failing(n);
                performed = (udp ? netlib_perform_udp_request(h.udp) : netlib_perform_http_request(h.http)) ==
                            NETLIB_OK;
                // A request that perform refused gets no wait, as no finish is expected for it.
                // The lambda captures a single reference, which common std::function
                // implementations store without allocating; that matters because Pump runs while
                // the failure is armed.
                finished = !performed || Pump([&] { return outcome.finishes > 0; }, std::chrono::seconds(5));
            }
            const bool failed = FailingAllocator::Failed();
            EXPECT_TRUE(finished) << (udp ? "UDP" : "HTTP") << " request with allocation " << n << " failing";
            if (performed) {
                // Exactly one finish: none would mean a lost request, and two would mean that the
                // error path and the normal path both reported it.
                EXPECT_EQ(outcome.finishes, 1);
            }
            // Success is required only of the round without a failure, which also ends the sweep
            // for this protocol. In earlier rounds the request may finish with any result.
            if (!failed) {
                EXPECT_EQ(outcome.result, NETLIB_RESULT_SUCCEEDED);
                break;
            }
        }
    }
    // After both sweeps the same netlib instance, not restarted in between, must still serve an
    // ordinary request.
    ExpectWorkingRequest();
}

}  // namespace
}  // namespace netlib_test
