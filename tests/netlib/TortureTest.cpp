// A thousand requests, 32 at a time, with faults drawn at random (fixed seed): each finishes once,
// with the result its fault calls for, on the calling thread.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/netlib/HttpProbe.h"
#include "tests/netlib/NetlibFixture.h"
#include "tests/peers/ClosedPort.h"
#include "tests/peers/HttpPeer.h"

namespace netlib_test {
namespace {

// Count must stay last: its value, 9, is the number of real faults, and the test draws random() %
// 9 to get 0 to 8. A new fault goes before it and needs a branch in Start, and one in Check unless
// it should end in success.
enum class Fault { None, NotFound, Delay, Reset, Truncate, Failover, Verdict, Abort, Release, Count };

struct Case {
    Fault fault;
    size_t size;
    std::unique_ptr<HttpProbe> probe;
    // Takes the place of a finish for Fault::Release, because a released request reports none and
    // waiting on finished() would never end.
    bool released = false;
};

class TortureTest : public NetlibTest {
protected:
    // Turns the drawn fault into URL parameters, a retry count or a hook on the probe, then
    // performs the request. The Release hook keeps a reference to the case itself, so the case
    // must not move while its request is running.
    void Start(Case& c, std::mt19937& random) {
        c.probe = std::make_unique<HttpProbe>();
        HttpProbe& probe = *c.probe;
        const std::string size = "size=" + std::to_string(c.size);
        uint32_t retries = 0;
        std::string url = peer_.Url("/t?" + size);
        switch (c.fault) {
            case Fault::None:
                break;
            case Fault::NotFound:
                url += "&status=404";
                break;
            case Fault::Delay:
                // Gives 1 to 20 ms. This draw happens when the case starts, not when the cases are
                // laid out.
                url += "&delay_ms=" + std::to_string(1 + random() % 20);
                break;
            case Fault::Reset:
                url += "&reset=1";
                // The one retry is not expected to help: the URL still carries reset=1 on the
                // second attempt, and Check wants an error.
                retries = 1;
                break;
            case Fault::Truncate:
                // Half the size, rounded down, is below the full size even for the smallest body:
                // 1 gives 0 and 5001 gives 2500.
                url += "&truncate=" + std::to_string(c.size / 2);
                break;
            case Fault::Failover:
                // Uses the channel key loaded by the test, whose first mirror is the closed port.
                // The single retry is what lets the request move on to the live mirror.
                url = "http://torture/t?" + size;
                retries = 1;
                break;
            case Fault::Verdict:
                // One rejection is paired with one retry, so the second attempt has no verdict
                // left to reject it and Check expects success.
                probe.verdicts = {"rejected once"};
                retries = 1;
                break;
            case Fault::Abort:
                // Aborts from inside the body callback, then drops the hook so that later body
                // data does not abort a second time.
                probe.onBody = [&probe] {
                    netlib_abort_http_request(probe.handle, "torture");
                    probe.onBody = nullptr;
                };
                break;
            case Fault::Release:
                // Releases the handle from within its own callback. The probe's pointer is nulled
                // so that it no longer refers to the released handle, and the flag tells the pump
                // loop that this case is over.
                probe.onBody = [&c] {
                    netlib_release_http_request(c.probe->handle);
                    c.probe->handle = nullptr;
                    c.released = true;
                    c.probe->onBody = nullptr;
                };
                break;
            case Fault::Count:
                break;
        }
        ASSERT_EQ(probe.Perform(url, retries, 10000), NETLIB_OK);
    }

    void Check(const Case& c) {
        const HttpProbe& probe = *c.probe;
        SCOPED_TRACE(static_cast<int>(c.fault));
        // A probe that recorded no callback has no thread to compare, so an empty set passes.
        // Together with the size check below, any recorded thread must be the main one.
        EXPECT_EQ(probe.threads.count(mainThread_), probe.threads.empty() ? 0U : 1U);
        EXPECT_LE(probe.threads.size(), 1U);
        if (c.fault == Fault::Release) {
            EXPECT_EQ(probe.finishes, 0);
            return;
        }
        ASSERT_EQ(probe.finishes, 1);
        switch (c.fault) {
            case Fault::Reset:
            case Fault::Truncate:
                EXPECT_EQ(probe.result, NETLIB_RESULT_ERROR);
                break;
            case Fault::Abort:
                EXPECT_EQ(probe.result, NETLIB_RESULT_ABORT);
                break;
            // Covers None, NotFound, Delay, Failover and Verdict. A 404 still counts as a
            // succeeded request here and must carry its full body.
            default:
                EXPECT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED) << probe.errorMessage;
                EXPECT_EQ(probe.status, c.fault == Fault::NotFound ? 404 : 200);
                EXPECT_TRUE(SameBytes(probe.body, peers::PatternBody(c.size)));
        }
    }

    peers::HttpPeer peer_{40};
    peers::ClosedTcpPort closed_;
};

TEST_F(TortureTest, ThousandRequestsWithRandomFaults) {
    const std::string dead = "http://127.0.0.1:" + std::to_string(closed_.port());
    const std::string live = peer_.Url();
    // These pointers borrow from dead and live, which stay in scope for the whole test. The dead
    // mirror is listed first so that Failover requests have something to fail over from.
    const char* mirrors[] = {dead.c_str(), live.c_str()};
    ASSERT_EQ(netlib_load_channel_config_array("http://torture", mirrors, 2), NETLIB_OK);

    constexpr size_t kRequests = 1000;
    constexpr size_t kInFlight = 32;
    // Faults and sizes are all drawn before the first start, and delays are drawn later in index
    // order, so the seed gives the same cases however the requests interleave.
    std::mt19937 random(20240501);
    // Sized once and never grown, because the hooks set in Start refer to elements of this vector.
    std::vector<Case> cases(kRequests);
    for (Case& c : cases) {
        c.fault = static_cast<Fault>(random() % static_cast<unsigned>(Fault::Count));
        const bool streaming = c.fault == Fault::Abort || c.fault == Fault::Release;
        // Abort and Release act from the body callback, so they get a large body to interrupt. The
        // others get 1 to 6000 bytes, never an empty body.
        c.size = streaming ? 200000 : 1 + random() % 6000;
    }
    size_t started = 0;
    const auto done = [](const Case& c) { return c.released || c.probe->finished(); };
    const bool finished = Pump(
        [&] {
            // Each call recounts what is still running and tops it up: if 3 of 32 have finished,
            // 29 remain and 3 more are started. The wait ends only when all cases have been
            // started and none is still running.
            size_t performing = 0;
            for (size_t i = 0; i < started; ++i) performing += done(cases[i]) ? 0 : 1;
            while (performing < kInFlight && started < kRequests) {
                Start(cases[started++], random);
                ++performing;
            }
            return started == kRequests && performing == 0;
        },
        std::chrono::seconds(60));
    ASSERT_TRUE(finished);
    for (const Case& c : cases) Check(c);
}

}  // namespace
}  // namespace netlib_test
