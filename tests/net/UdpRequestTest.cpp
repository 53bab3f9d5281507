/*
 * Follows UDP requests through their life: created from a pool, filled through a pooled writer,
 * sent, answered in a callback and returned to the pool. The variations are a request retained or
 * sent again from its callback, an abort before sending, a tagged datagram, datagrams that no
 * request waits for, and checks or callbacks that throw. Answers and callbacks come while Pump
 * runs frames, so the tests copy what they need inside the callback, before the request is reset.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "shell/net/BufferBlockWriter.h"
#include "shell/net/Digest.h"
#include "shell/net/MessageId.h"
#include "tests/net/NetFixture.h"
#include "tests/peers/UdpPeer.h"

using NetLib::ApiServerUdpRequest;
using NetLib::BufferBlock;
using NetLib::GeneralUdpRequest;
using NetLib::ResultCode;

namespace {

std::string Text(const BufferBlock& block) {
    return block.GetString();
}

// The 8 bytes that an id takes at the front of a datagram, for building datagrams without a
// request.
std::string IdBytes(std::uint64_t id) {
    std::array<std::uint8_t, 8> bytes{};
    NetLib::EncodeMessageId(id, bytes);
    return std::string(bytes.begin(), bytes.end());
}

class UdpRequestTest : public vantle::test::NetFixture {
protected:
    // peer_ is destroyed before the base destructor runs, so the engine has to stop while the peer
    // still exists.
    ~UdpRequestTest() override { StopEngine(); }

    // The request datagram: message id, then the payload, written through a pooled writer.
    template <typename Request>
    void Write(Request* request, std::string_view payload) {
        // The id has to come first, since the start of the datagram is where an answer's id is
        // looked for. The writer goes back at the end, so a test can call this repeatedly without
        // using up writers.
        BufferBlockWriter* writer = manager().CreateBufferBlockWriter(&request->ReqDatagram);
        writer->writeMessageId(request->MessageId);
        writer->write(NetLib::Digest::Bytes(payload));
        manager().ReleaseBufferBlockWriter(writer);
    }

    peers::UdpPeer peer_;
};

TEST_F(UdpRequestTest, AnswerArrivesInTheCallbackOnTheMainThread) {
    NetLibManager& net = StartNetwork();
    GeneralUdpRequest* request = net.CreateGeneralUdpRequest(peer_.Url(), 2000, 0);
    Write(request, "ping");
    // Copied before sending, because the request goes back to its pool after the callback.
    const std::string sent = Text(request->ReqDatagram);
    std::string answer;
    std::thread::id thread;
    bool done = false;
    request->SetCallback([&] {
        EXPECT_EQ(request->Rcode, ResultCode::Succeeded);
        answer = Text(request->RespDatagram);
        thread = std::this_thread::get_id();
        done = true;
    });
    request->Send();
    ASSERT_TRUE(Pump([&] { return done; }));
    EXPECT_EQ(answer, peers::UdpPeerAnswer(sent));
    // The callback ran on the thread that calls Pump, so it may touch the test's variables without
    // a lock.
    EXPECT_EQ(thread, std::this_thread::get_id());
    // The finished request is the pool's last entry, and the next creation hands out the same
    // object.
    EXPECT_EQ(net.GeneralUdpRequestPool.Tail, request);
    EXPECT_EQ(net.CreateGeneralUdpRequest(peer_.Url(), 2000, 0), request);
}

TEST_F(UdpRequestTest, RetainedRequestIsResetAndSentAgain) {
    NetLibManager& net = StartNetwork();
    GeneralUdpRequest* request = net.CreateGeneralUdpRequest(peer_.Url(), 2000, 0);
    Write(request, "again");
    std::vector<std::string> answers;
    bool done = false;
    request->SetCallback([&] {
        answers.push_back(Text(request->RespDatagram));
        // Retain on the first answer keeps the request out of the pool for another Send; on the
        // second answer it is let go.
        if (answers.size() == 1) {
            request->Retain();
        } else {
            done = true;
        }
    });
    request->Send();
    ASSERT_TRUE(Pump([&] { return answers.size() == 1; }));
    EXPECT_EQ(request->RespDatagram.Bytes(), 0);  // reset right after the callback
    // Neither the payload nor the callback is set again, so both have to survive the reset. The
    // equal answers below confirm that the same datagram went out twice.
    request->Send();
    ASSERT_TRUE(Pump([&] { return done; }));
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(peer_.Received(), 2u);
}

// No frame is pumped here: the callback has to run inside Abort itself, and the request is pooled
// when Abort returns. Releasing it once more is therefore an error.
TEST_F(UdpRequestTest, AbortBeforeSendRunsTheCallbackAtOnce) {
    NetLibManager& net = StartNetwork();
    GeneralUdpRequest* request = net.CreateGeneralUdpRequest(peer_.Url(), 2000, 0);
    ResultCode seen = ResultCode::Unknown;
    request->SetCallback([&] { seen = request->Rcode; });
    request->Abort("never sent");
    EXPECT_EQ(seen, ResultCode::Abort);
    EXPECT_TRUE(request->isPooled());
    EXPECT_THROW(net.ReleaseGeneralUdpRequest(request), std::logic_error);
}

TEST_F(UdpRequestTest, TaggedDatagramCarriesMd5OnceAcrossSends) {
    NetLibManager& net = StartNetwork();
    ApiServerUdpRequest* request = net.CreateApiServerUdpRequest(42, peer_.Url(), 2000, 0);
    // Set by hand to the length of "body"; the tag covers this number, as the expected text below
    // shows.
    request->BodyLength = 4;
    Write(request, "body");
    // Taken before the first Send, so it holds the datagram without its tag.
    const std::string plain = Text(request->ReqDatagram);
    std::vector<std::string> answers;
    request->SetCallback([&] {
        answers.push_back(Text(request->RespDatagram));
        if (answers.size() == 1) {
            request->Retain();
            request->Send();
        }
    });
    request->Send();
    ASSERT_TRUE(Pump([&] { return answers.size() == 2; }));

    // The expected tag is computed here with OpenSSL directly, not with the code under test. The
    // hash covers the datagram, the secret, the user id 42 and the body length 4 as decimal text,
    // and a fixed ending, while just the 16-byte result is sent.
    const std::string keyed = plain + kSecret + "42" + "4" + "UDP Signature";
    unsigned char md5[16];
    unsigned int length = 0;
    EVP_Digest(keyed.data(), keyed.size(), md5, &length, EVP_md5(), nullptr);
    const std::string tagged = plain + std::string(reinterpret_cast<char*>(md5), length);
    EXPECT_EQ(answers[0], peers::UdpPeerAnswer(tagged));
    // If the second Send had put another tag behind the first, the peer would have answered a
    // different datagram.
    EXPECT_EQ(answers[1], answers[0]);
}

TEST_F(UdpRequestTest, GenericDatagramsReachTheHandlerWhole) {
    NetLibManager& net = StartNetwork();
    std::vector<std::string> generic;
    std::vector<int> capacities;
    // The handler gets a reference to a shared buffer that is emptied afterwards, as the last
    // check shows, so it copies the bytes out.
    net.SetGlobalUdpDatagramHandler([&](BufferBlock& datagram) {
        generic.push_back(datagram.GetString());
        capacities.push_back(datagram.capacity());
    });
    // An ordinary exchange comes first, so the pushed datagrams arrive on a channel that has
    // already carried traffic.
    GeneralUdpRequest* request = net.CreateGeneralUdpRequest(peer_.Url(), 2000, 0);
    Write(request, "open");
    bool done = false;
    request->SetCallback([&] { done = true; });
    request->Send();
    ASSERT_TRUE(Pump([&] { return done; }));

    // Ids no request waits for, then a datagram too short to carry an id at all.
    const std::string large = IdBytes(999999) + std::string(2992, 'x');
    const std::string small = IdBytes(999998) + "ab";
    const std::vector<std::string> pushed = {large, small, "abc"};
    // One datagram is pushed at a time and awaited before the next, so the indexes used below do
    // not depend on the order of delivery.
    for (std::size_t i = 0; i < pushed.size(); ++i) {
        ASSERT_TRUE(peer_.Push(pushed[i]));
        ASSERT_TRUE(Pump([&] { return generic.size() == i + 1; }));
    }
    EXPECT_EQ(generic[0], large);
    EXPECT_EQ(capacities[0], 4096);
    EXPECT_EQ(generic[1], small);
    // Three bytes cannot hold the 8 of an id, yet the datagram is passed on as it came.
    EXPECT_EQ(generic[2], "abc");
    EXPECT_EQ(NetLib::UdpHandler::Datagram().Bytes(), 0);
}


TEST_F(UdpRequestTest, SendFromItsOwnCallbackWithoutRetainRunsAgainAndEndsPooled) {
    NetLibManager& net = StartNetwork();
    GeneralUdpRequest* request = net.CreateGeneralUdpRequest(peer_.Url(), 2000, 0);
    Write(request, "again");
    int calls = 0;
    std::vector<ResultCode> results;
    request->SetCallback([&] {
        results.push_back(request->Rcode);
        // The request is sent while its first callback is still running, without Retain. The
        // cleanup after that callback must not pool it while the new send is open.
        if (++calls == 1) request->Send();
    });
    request->Send();
    ASSERT_TRUE(Pump([&] { return calls == 2; }));
    EXPECT_EQ(results, (std::vector<ResultCode>{ResultCode::Succeeded, ResultCode::Succeeded}));
    EXPECT_TRUE(request->isPooled());
    // Both sends have given back their reference; a count above 0 would mean that one of them
    // leaked.
    EXPECT_EQ(request->RefCount, 0);
}

TEST_F(UdpRequestTest, CheckThatThrowsRejectsTheAnswer) {
    NetLibManager& net = StartNetwork();
    GeneralUdpRequest* request = net.CreateGeneralUdpRequest(peer_.Url(), 2000, 0);
    Write(request, "checked");
    // The check runs before the callback, and its exception turns an answer that did arrive into
    // the result Except.
    request->SetCheckResponse([]() -> std::string { throw std::runtime_error("bad answer"); });
    bool done = false;
    std::string error;
    ResultCode result = ResultCode::Unknown;
    request->SetCallback([&] {
        result = request->Rcode;
        error = request->ErrorMsg;
        done = true;
    });
    request->Send();
    ASSERT_TRUE(Pump([&] { return done; }));
    EXPECT_EQ(result, ResultCode::Except);
    // The exception's own text follows the fixed prefix, so the callback can tell why the answer
    // was refused.
    EXPECT_EQ(error, "CheckResponse failed: bad answer");
    EXPECT_TRUE(request->isPooled());
}

TEST_F(UdpRequestTest, CallbackThrowingANonStandardExceptionStillEndsPooled) {
    NetLibManager& net = StartNetwork();
    GeneralUdpRequest* request = net.CreateGeneralUdpRequest(peer_.Url(), 2000, 0);
    Write(request, "throws");
    bool ran = false;
    request->SetCallback([&] {
        ran = true;
        // An int does not derive from std::exception, so a handler for that type alone would let
        // it through into the frame loop.
        throw 7;
    });
    request->Send();
    ASSERT_TRUE(Pump([&] { return ran; }));
    // The callback runs within a frame, so once Pump returns the cleanup after it is done as well.
    EXPECT_TRUE(request->isPooled());
    EXPECT_EQ(request->RefCount, 0);
}
}  // namespace
