// Domain IP lookups: preloaded addresses, the system resolver through host tasks, polling.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>

#include "tests/netlib/NetlibFixture.h"

namespace netlib_test {
namespace {

// Collects one lookup answer that may arrive on another thread. The mutex guards the strings and
// the thread id; the atomic flag lets a pump predicate poll without taking the lock.
struct LookupSink {
    // The flag is set last, so a test that sees it true finds the other fields filled in. The
    // texts are copied because the sink outlives the callback.
    static void Receive(void* self, const char* host, const char* ips) {
        auto* sink = static_cast<LookupSink*>(self);
        std::lock_guard lock(sink->mutex);
        sink->host = host;
        sink->ips = ips;
        sink->thread = std::this_thread::get_id();
        sink->done = true;
    }

    std::mutex mutex;
    std::string host;
    std::string ips;
    std::thread::id thread;
    std::atomic<bool> done{false};
};

class DomainTest : public NetlibTest {};

TEST_F(DomainTest, LooksUpAHostOnAWorkerThread) {
    LookupSink sink;
    ASSERT_EQ(netlib_get_domain_ip_async(&sink, "localhost", &LookupSink::Receive), NETLIB_OK);
    ASSERT_TRUE(Pump([&] { return sink.done.load(); }));
    std::lock_guard lock(sink.mutex);
    EXPECT_EQ(sink.host, "localhost");
    // Searches instead of comparing, because localhost may also resolve to ::1 and the order is up
    // to the system.
    EXPECT_NE(sink.ips.find("127.0.0.1"), std::string::npos) << sink.ips;
    EXPECT_EQ(sink.thread, worker_.id());
}

// The .test domain is reserved and does not resolve publicly, so an answer must come from the
// preloaded list. It is joined with commas in the order it was loaded.
TEST_F(DomainTest, PreloadedAddressesAnswerWithoutTheResolver) {
    const char* ips[] = {"127.0.0.2", "::1"};
    ASSERT_EQ(netlib_load_domain_ip_array("cdn.test", ips, 2), NETLIB_OK);
    LookupSink sink;
    netlib_get_domain_ip_async(&sink, "cdn.test", &LookupSink::Receive);
    ASSERT_TRUE(Pump([&] { return sink.done.load(); }));
    std::lock_guard lock(sink.mutex);
    EXPECT_EQ(sink.ips, "127.0.0.2,::1");
}

// One entry that is no IP address fails the whole call, even though the first entry is valid.
TEST_F(DomainTest, PreloadingRefusesWhatIsNoAddress) {
    const char* ips[] = {"127.0.0.1", "cdn.example"};
    EXPECT_EQ(netlib_load_domain_ip_array("cdn.test", ips, 2), NETLIB_BAD_ARGUMENT);
    EXPECT_EQ(netlib_load_domain_ip_array("cdn.test", nullptr, 1), NETLIB_BAD_ARGUMENT);
    EXPECT_EQ(netlib_get_domain_ip_async(nullptr, "", &LookupSink::Receive), NETLIB_BAD_ARGUMENT);
    EXPECT_EQ(netlib_get_domain_ip_async(nullptr, "x", nullptr), NETLIB_BAD_ARGUMENT);
}

// Debug output has to be on before the lookup, since the test counts log lines and has no other
// view of a repeated lookup.
TEST_F(DomainTest, PollingLooksUpKnownHostsAgain) {
    ASSERT_TRUE(netlib_set_log_output_mask(NetLibLogType::Domain, NetLibLogLevel::Debug));
    ASSERT_EQ(netlib_set_polling_interval(20), NETLIB_OK);
    LookupSink sink;
    netlib_get_domain_ip_async(&sink, "localhost", &LookupSink::Receive);
    ASSERT_TRUE(Pump([&] { return sink.done.load(); }));
    // The first "looked up" line comes from the explicit call, so a second one is needed to show
    // that polling ran.
    const auto refreshed = [&] {
        size_t lookups = 0;
        for (const std::string& line : LogLines()) {
            lookups += line.find("\"msg\":\"looked up\"") != std::string::npos ? 1 : 0;
        }
        return lookups >= 2;
    };
    EXPECT_TRUE(Pump(refreshed));
    netlib_set_polling_interval(0);
}

}  // namespace
}  // namespace netlib_test
