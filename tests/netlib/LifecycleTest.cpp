// Re-entrancy inside callbacks, and what shutdown and a new start-up do to requests and handles.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/netlib/HttpProbe.h"
#include "tests/netlib/NetlibFixture.h"
#include "tests/netlib/UdpProbe.h"
#include "tests/peers/HttpPeer.h"
#include "tests/peers/UdpPeer.h"

namespace netlib_test {
namespace {

class LifecycleTest : public NetlibTest {
protected:
    peers::HttpPeer peer_;
};

TEST_F(LifecycleTest, FinishMayReleaseItsOwnHandle) {
    auto* probe = new HttpProbe;
    int32_t released = -1;
    probe->onFinish = [&](int32_t) {
        released = netlib_release_http_request(probe->handle);
        probe->handle = nullptr;
    };
    probe->Perform(peer_.Url("/x"));
    ASSERT_TRUE(Pump([&] { return probe->finished(); }));
    EXPECT_EQ(released, NETLIB_OK);
    delete probe;

    HttpProbe next;
    next.Perform(peer_.Url("/y"));
    ASSERT_TRUE(Pump([&] { return next.finished(); }));
    EXPECT_EQ(next.result, NETLIB_RESULT_SUCCEEDED);
}

TEST_F(LifecycleTest, RetainedRequestPerformsAgainFromItsOwnFinish) {
    HttpProbe probe;
    netlib_set_http_request_method(probe.handle, "POST");
    netlib_set_http_request_body(probe.handle, "same body", 9);
    std::vector<int32_t> performs;
    probe.onFinish = [&](int32_t) {
        if (probe.finishes == 1) performs.push_back(netlib_perform_http_request(probe.handle));
    };
    probe.Perform(peer_.Url("/echo"));
    ASSERT_TRUE(Pump([&] { return probe.finishes == 2; }));
    EXPECT_EQ(performs, std::vector<int32_t>{NETLIB_OK});
    EXPECT_EQ(probe.Count("begin"), 2U);
    ASSERT_EQ(peer_.RequestCount(), 2U);
    EXPECT_EQ(peer_.Requests()[1].body, "same body");
}

TEST_F(LifecycleTest, FinishMayResetItsHandleAndSendFollowUps) {
    HttpProbe first;
    HttpProbe followUp;
    first.onFinish = [&](int32_t) {
        EXPECT_EQ(netlib_reset_http_request(first.handle), NETLIB_OK);
        EXPECT_EQ(followUp.Perform(peer_.Url("/follow-up")), NETLIB_OK);
        NetLibHttpRequest* fresh = netlib_create_http_request();
        EXPECT_NE(fresh, nullptr);
        EXPECT_EQ(netlib_release_http_request(fresh), NETLIB_OK);
    };
    first.Perform(peer_.Url("/first"));
    ASSERT_TRUE(Pump([&] { return followUp.finished(); }));
    EXPECT_EQ(followUp.result, NETLIB_RESULT_SUCCEEDED);
    // The reset took the callbacks away: nothing more reaches the first probe.
    first.Perform(peer_.Url("/again"));
    ASSERT_TRUE(Pump([&] { return peer_.RequestCount() == 3; }));
    EXPECT_EQ(first.finishes, 1);
}

TEST_F(LifecycleTest, CallbackMayAbortAnotherRequest) {
    HttpProbe slow;
    HttpProbe fast;
    fast.onFinish = [&](int32_t) {
        EXPECT_EQ(netlib_abort_http_request(slow.handle, "no longer needed"), NETLIB_OK);
    };
    slow.Perform(peer_.Url("/slow?delay_ms=5000"));
    ASSERT_TRUE(Pump([&] { return peer_.RequestCount() == 1; }));
    fast.Perform(peer_.Url("/fast"));
    ASSERT_TRUE(Pump([&] { return slow.finished(); }));
    EXPECT_EQ(slow.result, NETLIB_RESULT_ABORT);
    EXPECT_EQ(slow.errorMessage, "no longer needed");
}

TEST_F(LifecycleTest, BodyCallbackMayReleaseItsRequestMidTransfer) {
    auto* probe = new HttpProbe;
    probe->onBody = [&] {
        netlib_release_http_request(probe->handle);
        probe->handle = nullptr;
        probe->onBody = nullptr;
    };
    probe->Perform(peer_.Url("/big?size=2000000"));
    ASSERT_TRUE(Pump([&] { return probe->handle == nullptr; }));
    const size_t chunks = probe->chunkSizes.size();
    Pump([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(probe->chunkSizes.size(), chunks);
    EXPECT_EQ(probe->finishes, 0);
    delete probe;
}

struct RefusedCall {
    const char* name;
    std::function<bool()> refused;
};

TEST_F(LifecycleTest, LoopStartupShutdownAndConfigurationAreRefusedInsideCallbacks) {
    const char* mirror[] = {"http://127.0.0.1:1"};
    const std::vector<RefusedCall> calls = {
        {"handle_response", [] { return netlib_handle_response() == NETLIB_IN_CALLBACK; }},
        {"shutdown", [] { return netlib_shutdown() == NETLIB_IN_CALLBACK; }},
        {"startup", [] { return !netlib_startup(); }},
        {"channel",
         [&] { return netlib_load_channel_config_array("http://k", mirror, 1) == NETLIB_IN_CALLBACK; }},
        {"mask", [] { return !netlib_set_log_output_mask(NetLibLogType::Request, NetLibLogLevel::Debug); }},
        {"log", [] { return netlib_set_log_output_callback(nullptr, nullptr) == NETLIB_IN_CALLBACK; }},
        {"tasks", [] { return netlib_set_queue_task_callback(nullptr) == NETLIB_IN_CALLBACK; }},
        {"parser", [] { return netlib_set_parse_message_id_callback(nullptr) == NETLIB_IN_CALLBACK; }},
        {"ca", [] { return netlib_set_ca_file(nullptr) == NETLIB_IN_CALLBACK; }},
        {"polling", [] { return netlib_set_polling_interval(5) == NETLIB_IN_CALLBACK; }},
        {"global datagrams",
         [] {
             return netlib_set_global_handle_generic_datagram_callback(nullptr, nullptr) ==
                    NETLIB_IN_CALLBACK;
         }},
        {"channel datagrams",
         [] {
             return netlib_set_channel_handle_generic_datagram_callback("udp://k", nullptr, nullptr) ==
                    NETLIB_IN_CALLBACK;
         }},
    };
    HttpProbe probe;
    std::vector<std::string> accepted;
    int32_t lookup = -1;
    probe.onBegin = [&] {
        for (const RefusedCall& call : calls) {
            if (!call.refused()) accepted.emplace_back(call.name);
        }
        lookup = netlib_get_domain_ip_async(nullptr, "localhost", [](void*, const char*, const char*) {});
    };
    probe.Perform(peer_.Url("/x"));
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    EXPECT_EQ(accepted, std::vector<std::string>{});
    EXPECT_EQ(lookup, NETLIB_OK);
    EXPECT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED);
    EXPECT_EQ(netlib_handle_response(), NETLIB_OK);
}

TEST_F(LifecycleTest, ShutdownFinishesEverythingWithAbortOnTheCallingThread) {
    peers::UdpPeer udpPeer;
    udpPeer.DropNext(100);
    HttpProbe out;
    out.Perform(peer_.Url("/slow?delay_ms=5000"));
    UdpProbe waiting;
    waiting.Perform(1, udpPeer.Url(), Datagram(1, "x"));
    ASSERT_TRUE(Pump([&] { return peer_.RequestCount() == 1 && udpPeer.Received() == 1; }));
    HttpProbe queued;
    queued.Perform(peer_.Url("/never"));

    ASSERT_EQ(netlib_shutdown(), NETLIB_OK);
    for (HttpProbe* probe : {&out, &queued}) {
        EXPECT_EQ(probe->finishes, 1);
        EXPECT_EQ(probe->result, NETLIB_RESULT_ABORT);
        EXPECT_EQ(probe->threads, std::set<std::thread::id>{mainThread_});
    }
    EXPECT_EQ(queued.events, std::vector<std::string>{"finish"});
    EXPECT_EQ(waiting.finishes, 1);
    EXPECT_EQ(waiting.result, NETLIB_RESULT_ABORT);
    netlib_handle_response();
    EXPECT_EQ(out.finishes + queued.finishes + waiting.finishes, 3);
}

TEST_F(LifecycleTest, PerformInsideAShutdownFinishIsRefused) {
    HttpProbe probe;
    int32_t again = -1;
    probe.onFinish = [&](int32_t) { again = netlib_perform_http_request(probe.handle); };
    probe.Perform(peer_.Url("/slow?delay_ms=5000"));
    netlib_shutdown();
    EXPECT_EQ(again, NETLIB_SHUTTING_DOWN);
    netlib_handle_response();
    EXPECT_EQ(probe.finishes, 1);
}

TEST_F(LifecycleTest, HandlesStayValidAcrossShutdownAndStartup) {
    HttpProbe probe;
    probe.Perform(peer_.Url("/x?size=3"));
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    HttpProbe idle;
    netlib_shutdown();
    ASSERT_TRUE(netlib_startup());

    probe.Clear();
    ASSERT_EQ(netlib_perform_http_request(probe.handle), NETLIB_OK);
    idle.Perform(peer_.Url("/y?size=4"));
    ASSERT_TRUE(Pump([&] { return probe.finished() && idle.finished(); }));
    EXPECT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED);
    EXPECT_TRUE(SameBytes(probe.body, peers::PatternBody(3)));
    EXPECT_TRUE(SameBytes(idle.body, peers::PatternBody(4)));
}

TEST_F(LifecycleTest, RequestPerformedWhileStoppedFinishesWithError) {
    netlib_shutdown();
    HttpProbe probe;
    UdpProbe udp;
    ASSERT_EQ(probe.Perform(peer_.Url("/x")), NETLIB_OK);
    ASSERT_EQ(udp.Perform(1, "udp://127.0.0.1:9", Datagram(1, "x")), NETLIB_OK);
    ASSERT_EQ(netlib_handle_response(), NETLIB_OK);
    EXPECT_EQ(probe.result, NETLIB_RESULT_ERROR);
    EXPECT_EQ(probe.errorMessage, "netlib is not started");
    EXPECT_EQ(probe.events, std::vector<std::string>{"finish"});
    EXPECT_EQ(udp.result, NETLIB_RESULT_ERROR);
    EXPECT_EQ(peer_.RequestCount(), 0U);
}

TEST_F(LifecycleTest, ReleasedHandleIsNeverSeenAgain) {
    NetLibHttpRequest* handle = netlib_create_http_request();
    netlib_set_http_request_url(handle, peer_.Url("/slow?delay_ms=5000").c_str());
    ASSERT_EQ(netlib_perform_http_request(handle), NETLIB_OK);
    ASSERT_TRUE(Pump([&] { return peer_.RequestCount() == 1; }));
    ASSERT_EQ(netlib_release_http_request(handle), NETLIB_OK);
    EXPECT_EQ(netlib_perform_http_request(handle), NETLIB_BAD_HANDLE);
    EXPECT_EQ(netlib_abort_http_request(handle, nullptr), NETLIB_BAD_HANDLE);
    // The released transfer winds down without a callback; shutdown finds nothing left.
    netlib_shutdown();
    ASSERT_TRUE(netlib_startup());
}

}  // namespace
}  // namespace netlib_test
