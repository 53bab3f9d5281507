// Bodies in bounded pieces: downloads that pause while the host is slow, uploads pulled from the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/netlib/HttpProbe.h"
#include "tests/netlib/NetlibFixture.h"
#include "tests/peers/HttpPeer.h"

namespace netlib_test {
namespace {

using peers::PatternBody;

// Feeds an upload from a string, `piece` bytes per call at most.
struct UploadSource {
    static int32_t Fill(void* self, uint8_t* buffer, int32_t room) {
        auto* source = static_cast<UploadSource*>(self);
        ++source->calls;
        if (source->fail) return -1;
        const size_t length =
            std::min({static_cast<size_t>(room), source->piece, source->data.size() - source->offset});
        std::copy_n(source->data.data() + source->offset, length, buffer);
        source->offset += length;
        return static_cast<int32_t>(length);
    }

    std::string data;
    size_t piece = 1000;
    size_t offset = 0;
    int calls = 0;
    bool fail = false;
};

class HttpStreamingTest : public NetlibTest {
protected:
    peers::HttpPeer peer_;
};

TEST_F(HttpStreamingTest, LargeBodyArrivesInBoundedChunksWhileTheHostIsSlow) {
    constexpr size_t kSize = 4 * 1024 * 1024;
    HttpProbe probe;
    size_t passBytes = 0;
    size_t mostInOnePass = 0;
    probe.onBody = [&] {
        passBytes += probe.chunkSizes.back();
        mostInOnePass = std::max(mostInOnePass, passBytes);
    };
    probe.Perform(peer_.Url("/big?size=" + std::to_string(kSize)), 0, 30000);
    const bool done = Pump(
        [&] {
            passBytes = 0;
            // A host that takes its time between passes: the transfer must wait for it.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return probe.finished();
        },
        std::chrono::seconds(30));
    ASSERT_TRUE(done);
    EXPECT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED);
    EXPECT_TRUE(SameBytes(probe.body, PatternBody(kSize)));
    EXPECT_LE(*std::max_element(probe.chunkSizes.begin(), probe.chunkSizes.end()), 16U * 1024U);
    EXPECT_LE(mostInOnePass, 512U * 1024U);
    EXPECT_GT(probe.chunkSizes.size(), kSize / (16 * 1024) - 1);
}

TEST_F(HttpStreamingTest, StreamsAnUploadOfKnownLength) {
    UploadSource source{PatternBody(200000)};
    HttpProbe probe;
    netlib_set_http_request_method(probe.handle, "POST");
    netlib_append_http_request_header(probe.handle, "Content-Type:application/octet-stream");
    ASSERT_EQ(netlib_set_http_request_upload_body_callback(probe.handle, &source, &UploadSource::Fill,
                                                           static_cast<int64_t>(source.data.size())),
              NETLIB_OK);
    probe.Perform(peer_.Url("/echo"));
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    EXPECT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED) << probe.errorMessage;
    EXPECT_TRUE(SameBytes(probe.body, source.data));
    EXPECT_GE(source.calls, 200);
    EXPECT_EQ(probe.status, 200);
    ASSERT_EQ(peer_.RequestCount(), 1U);
    EXPECT_EQ(peer_.Requests().back().Header("Content-Length"), "200000");
}

TEST_F(HttpStreamingTest, StreamsAChunkedUploadUntilTheSourceEnds) {
    UploadSource source{PatternBody(5000), 700};
    HttpProbe probe;
    netlib_set_http_request_method(probe.handle, "POST");
    ASSERT_EQ(netlib_set_http_request_chunked_body_callback(probe.handle, &source, &UploadSource::Fill),
              NETLIB_OK);
    probe.Perform(peer_.Url("/echo"));
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    EXPECT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED) << probe.errorMessage;
    EXPECT_TRUE(SameBytes(probe.body, source.data));
    ASSERT_EQ(peer_.RequestCount(), 1U);
    EXPECT_EQ(peer_.Requests().back().Header("Transfer-Encoding"), "chunked");
}

TEST_F(HttpStreamingTest, FailingUploadSourceFailsTheAttempt) {
    UploadSource source{PatternBody(5000)};
    source.fail = true;
    HttpProbe probe;
    netlib_set_http_request_method(probe.handle, "POST");
    netlib_set_http_request_upload_body_callback(probe.handle, &source, &UploadSource::Fill, 5000);
    probe.Perform(peer_.Url("/echo"));
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    EXPECT_EQ(probe.result, NETLIB_RESULT_ERROR);
    EXPECT_EQ(probe.errorMessage, "upload callback failed");
}

}  // namespace
}  // namespace netlib_test
