// UDP requests matched to answers by message id, retries, failover and generic datagrams.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/netlib/NetlibFixture.h"
#include "tests/netlib/UdpProbe.h"
#include "tests/peers/ClosedPort.h"
#include "tests/peers/UdpPeer.h"

namespace netlib_test {
namespace {

using peers::UdpPeerAnswer;

class UdpRequestTest : public NetlibTest {
protected:
    // Mirrors are passed in the order given, which the failover test relies on. The pointer array
    // borrows from the strings in mirrors, so those must live until the call returns.
    void LoadChannel(const std::string& key, const std::vector<std::string>& mirrors) {
        std::vector<const char*> urls;
        for (const std::string& mirror : mirrors) urls.push_back(mirror.c_str());
        ASSERT_EQ(
            netlib_load_channel_config_array(key.c_str(), urls.data(), static_cast<int32_t>(urls.size())),
            NETLIB_OK);
    }

    // gtest builds a new fixture for each test, so drop settings and the Received() count start
    // afresh every time.
    peers::UdpPeer peer_;
};

TEST_F(UdpRequestTest, AnswerArrivesOnTheCallingThread) {
    UdpProbe probe;
    // The id in the datagram and the one given to Perform have to agree, since answers are matched
    // to requests by message id.
    const std::string datagram = Datagram(7, "hello");
    ASSERT_EQ(probe.Perform(7, peer_.Url(), datagram), NETLIB_OK);
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    EXPECT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED);
    EXPECT_EQ(probe.answer, UdpPeerAnswer(datagram));
    // One attempt means a single begin and no reset, and the answer is captured before it is
    // checked.
    const std::vector<std::string> expected = {"begin", "capture", "check", "finish"};
    EXPECT_EQ(probe.events, expected);
    EXPECT_EQ(probe.threads, std::set<std::thread::id>{mainThread_});
    EXPECT_EQ(probe.channelIp, "127.0.0.1");
    EXPECT_EQ(probe.realUrl, peer_.Url());
}

TEST_F(UdpRequestTest, AnswersInAnyOrderReachTheirOwnRequest) {
    // The count matches the three requests below. Their ids are 1000, 2000 and 3000 with payloads
    // n1, n2 and n3, so an answer handed to the wrong probe would fail the comparison.
    peer_.AnswerInReverse(3);
    std::vector<std::unique_ptr<UdpProbe>> probes;
    for (uint64_t id = 1; id <= 3; ++id) {
        // Held by pointer because a probe cannot be copied or moved, and its address is registered
        // with netlib while the vector grows.
        probes.push_back(std::make_unique<UdpProbe>());
        probes.back()->Perform(id * 1000, peer_.Url(), Datagram(id * 1000, "n" + std::to_string(id)));
    }
    ASSERT_TRUE(Pump([&] {
        return std::all_of(probes.begin(), probes.end(), [](const auto& p) { return p->finished(); });
    }));
    for (uint64_t id = 1; id <= 3; ++id) {
        EXPECT_EQ(probes[id - 1]->answer, UdpPeerAnswer(Datagram(id * 1000, "n" + std::to_string(id))));
    }
}

TEST_F(UdpRequestTest, LostDatagramIsSentAgain) {
    peer_.DropNext(1);
    UdpProbe probe;
    // Two retries are allowed but one is enough: the first datagram is dropped, 100 ms pass, and
    // the second is answered. The peer's count of 2 includes the dropped one.
    probe.Perform(42, peer_.Url(), Datagram(42, "x"), 2, 100);
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    EXPECT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED);
    EXPECT_EQ(probe.retryCount, 1);
    const std::vector<std::string> expected = {"begin", "reset", "begin", "capture", "check", "finish"};
    EXPECT_EQ(probe.events, expected);
    EXPECT_EQ(peer_.Received(), 2U);
}

TEST_F(UdpRequestTest, NoAnswerTimesOutAfterTheRetries) {
    // Far more drops than sends, so no attempt is answered. One retry makes two datagrams, each
    // given 50 ms.
    peer_.DropNext(100);
    UdpProbe probe;
    probe.Perform(5, peer_.Url(), Datagram(5, "x"), 1, 50);
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    EXPECT_EQ(probe.result, NETLIB_RESULT_TIMEOUT);
    EXPECT_EQ(probe.retryCount, 1);
    EXPECT_EQ(peer_.Received(), 2U);
}

TEST_F(UdpRequestTest, RefusingMirrorFailsOverToTheNext) {
    const std::string dead = "udp://127.0.0.1:" + std::to_string(peers::UnusedUdpPort());
    LoadChannel("udp://game", {dead, peer_.Url()});
    UdpProbe probe;
    // The single retry is needed to get past the dead mirror. The real URL checked below is the
    // mirror that answered, not the channel key.
    probe.Perform(9, "udp://game", Datagram(9, "x"), 1, 5000);
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    EXPECT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED) << probe.errorMessage;
    EXPECT_EQ(probe.retryCount, 1);
    EXPECT_EQ(probe.realUrl, peer_.Url());
}

TEST_F(UdpRequestTest, UnmatchedDatagramsGoToTheChannelHandlerElseTheGlobalOne) {
    LoadChannel("udp://push", {peer_.Url()});
    GenericSink channel;
    GenericSink global;
    ASSERT_EQ(
        netlib_set_channel_handle_generic_datagram_callback("udp://push", &channel, &GenericSink::Receive),
        NETLIB_OK);
    ASSERT_EQ(netlib_set_global_handle_generic_datagram_callback(&global, &GenericSink::Receive), NETLIB_OK);

    // Push takes no address, so the peer must first have heard from the client. Finishing a
    // request through the channel gives it somewhere to send datagram 999, which no request is
    // waiting for.
    UdpProbe viaChannel;
    viaChannel.Perform(1, "udp://push", Datagram(1, "hi"));
    ASSERT_TRUE(Pump([&] { return viaChannel.finished(); }));
    ASSERT_TRUE(peer_.Push(Datagram(999, "news")));
    ASSERT_TRUE(Pump([&] { return !channel.datagrams.empty(); }));

    // Goes to the same peer but by its plain URL instead of the channel key, so the unmatched
    // datagram 1000 falls to the global handler.
    UdpProbe direct;
    direct.Perform(2, peer_.Url(), Datagram(2, "hi"));
    ASSERT_TRUE(Pump([&] { return direct.finished(); }));
    ASSERT_TRUE(peer_.Push(Datagram(1000, "more")));
    ASSERT_TRUE(Pump([&] { return !global.datagrams.empty(); }));

    // Comparing whole vectors also proves that neither sink received the other's datagram.
    EXPECT_EQ(channel.datagrams, std::vector<std::string>{Datagram(999, "news")});
    EXPECT_EQ(channel.ids, std::vector<uint64_t>{999});
    EXPECT_EQ(global.datagrams, std::vector<std::string>{Datagram(1000, "more")});
    EXPECT_EQ(channel.threads, std::set<std::thread::id>{mainThread_});
    // The sinks are locals registered by raw pointer, so both handlers are removed before the
    // sinks go out of scope.
    netlib_set_channel_handle_generic_datagram_callback("udp://push", nullptr, nullptr);
    netlib_set_global_handle_generic_datagram_callback(nullptr, nullptr);
}

TEST_F(UdpRequestTest, SecondRequestWithAPerformingIdIsRefused) {
    // With its answers dropped, the first request stays in flight and keeps id 77 taken during the
    // checks below.
    peer_.DropNext(100);
    UdpProbe first;
    UdpProbe second;
    ASSERT_EQ(first.Perform(77, peer_.Url(), Datagram(77, "a")), NETLIB_OK);
    EXPECT_EQ(second.Perform(77, peer_.Url(), Datagram(77, "b")), NETLIB_DUPLICATE_ID);
    EXPECT_EQ(netlib_set_udp_request_message_id(first.handle, 78), NETLIB_BUSY);
    netlib_abort_udp_request(first.handle, "enough");
    ASSERT_TRUE(Pump([&] { return first.finished(); }));
    EXPECT_EQ(first.result, NETLIB_RESULT_ABORT);
    EXPECT_EQ(first.errorMessage, "enough");
    // A refused request is reported through the return code alone; no finish callback follows.
    EXPECT_FALSE(second.finished());
    // Ending the first request freed id 77, so the same probe can now use it.
    EXPECT_EQ(second.Perform(77, peer_.Url(), Datagram(77, "b")), NETLIB_OK);
    // An abort may come without a message. Pumping until the finish means neither probe is
    // destroyed while still performing.
    netlib_abort_udp_request(second.handle, nullptr);
    ASSERT_TRUE(Pump([&] { return second.finished(); }));
}

TEST_F(UdpRequestTest, RejectedAnswerIsRetriedThenFinishesWithExcept) {
    UdpProbe probe;
    // Two verdicts for two attempts: "wrong sequence" uses up the only retry, and "wrong again"
    // leaves none, so its text becomes the error message.
    probe.verdicts = {"wrong sequence", "wrong again"};
    probe.Perform(3, peer_.Url(), Datagram(3, "x"), 1);
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    EXPECT_EQ(probe.result, NETLIB_RESULT_EXCEPT);
    EXPECT_EQ(probe.errorMessage, "wrong again");
    EXPECT_EQ(peer_.Received(), 2U);
}

TEST_F(UdpRequestTest, GeneratedDatagramIsSentAsWritten) {
    struct Generator {
        // Writes at most room bytes and returns the length written, or -1 when the datagram does
        // not fit.
        static int32_t Fill(void*, uint8_t* buffer, int32_t room) {
            const std::string datagram = Datagram(11, "generated");
            if (room < static_cast<int32_t>(datagram.size())) return -1;
            std::copy(datagram.begin(), datagram.end(), buffer);
            return static_cast<int32_t>(datagram.size());
        }
    };
    UdpProbe probe;
    netlib_set_udp_request_generate_datagram_callback(probe.handle, nullptr, &Generator::Fill);
    // The payload is empty because the callback supplies the bytes. The id must still be 11, the
    // one inside the generated datagram, or the answer would not match.
    probe.Perform(11, peer_.Url(), "");
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    EXPECT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED);
    EXPECT_EQ(probe.answer, UdpPeerAnswer(Datagram(11, "generated")));
}

TEST_F(UdpRequestTest, BadUrlFinishesWithError) {
    UdpProbe probe;
    // The http scheme is not accepted for a UDP request. The error arrives through the finish
    // callback, so the test has to pump for it.
    probe.Perform(1, "http://127.0.0.1:80", Datagram(1, "x"));
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    EXPECT_EQ(probe.result, NETLIB_RESULT_ERROR);
    EXPECT_EQ(probe.errorMessage, "bad UDP URL");
}

}  // namespace
}  // namespace netlib_test
