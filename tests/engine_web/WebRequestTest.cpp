/*
 * Exercises web requests end to end over real loopback sockets. Fixture tests talk to a local
 * server whose handlers run on server threads and note what arrived in arrival_ under mutex_; the
 * test compares that record with what the client reports. The connection tests use a refused port
 * or a mute peer instead, and the settings test sends nothing. A request sent asynchronously is
 * reported as done only while MainThreadQueue is drained, so the main thread is bound before
 * anything is sent.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "SilentPeer.h"
#include "WebTestSupport.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/DownloadHandlerTexture.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestAsyncOperation.h"

namespace Engine {
namespace {

using namespace std::chrono_literals;
using Testing::DrainUntilDone;
using Testing::SendAndWait;
using Testing::TextOf;

std::string Gzip(std::string_view text) {
    z_stream stream{};
    // Window bits 31 are 15, the largest window, plus 16, which selects a gzip header and trailer
    // instead of the zlib ones.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete;
    // the string is cut to the real length afterwards.
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Write callback for stb_image_write. The encoder may deliver its output in several pieces, so
// each one is appended to the string passed as context.
void AppendEncoded(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

// Pixels are four bytes each, row by row with the top row first, which is the order the PNG
// encoder expects.
struct Image {
    int width;
    int height;
    std::vector<std::uint8_t> rgba;
};

// 3 x 2 pixels, each a different colour, one half transparent.
Image SmallImage() {
    return {3, 2, {255, 0,   0, 255, 0, 255, 0, 255, 0,  0,  255, 255,
                   255, 255, 0, 128, 0, 0,   0, 255, 10, 20, 30,  40}};
}

// Texture order: the bottom row first.
std::vector<std::uint8_t> BottomRowFirst(const Image& image) {
    std::vector<std::uint8_t> rows;
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    // With SmallImage() the stride is 12, so bytes 12 to 23 are copied first and then bytes 0 to
    // 11. The counter is signed so that the loop can end at -1.
    for (int y = image.height - 1; y >= 0; --y) {
        const auto begin = image.rgba.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(y));
        rows.insert(rows.end(), begin, begin + static_cast<std::ptrdiff_t>(stride));
    }
    return rows;
}

std::string EncodePng(const Image& image) {
    std::string png;
    stbi_write_png_to_func(&AppendEncoded, &png, image.width, image.height, 4, image.rgba.data(),
                           image.width * 4);
    return png;
}

// A flat 8 x 8 colour: survives JPEG's loss up to a few levels.
std::string EncodeJpeg() {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 64; ++i) rgb.insert(rgb.end(), {200, 100, 50});
    std::string jpeg;
    stbi_write_jpg_to_func(&AppendEncoded, &jpeg, 8, 8, 3, rgb.data(), 95);
    return jpeg;
}

std::string RandomBytes(std::size_t size) {
    // The fixed seed yields the same bytes in each run, so a failure can be reproduced.
    std::mt19937 generator(1234);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

constexpr const char* kGzipText =
    "a text the server only ever sends gzip-compressed, repeated repeated repeated";

// A server with the routes below; what arrived at it is recorded under a lock.
class WebRequestTest : public ::testing::Test {
  protected:
    // What a handler saw of a request. The separate hasAcceptEncoding flag is needed because
    // get_header_value returns an empty string both for a missing header and for an empty one.
    struct Arrival {
        std::string method;
        std::string body;
        std::string contentType;
        std::string acceptEncoding;
        bool hasAcceptEncoding = false;
        bool served = false;
    };

    void SetUp() override {
        MainThreadQueue::BindMainThread();
        // Routes go in before Start(), while no server thread can be reading the route table.
        AddRoutes(server_.server());
        ASSERT_TRUE(server_.Start());
    }

    std::string Url(const std::string& path) const { return server_.Url(path); }

    Arrival arrival() {
        // The caller gets a copy made under the lock, so it can compare fields at leisure while
        // server threads go on recording.
        const std::lock_guard lock(mutex_);
        return arrival_;
    }

    // The size is 3145745 bytes. The odd 17 at the end keeps it from being a multiple of a
    // power-of-two buffer, so the last chunk is a partial one.
    const std::string large_ = RandomBytes(3 * 1024 * 1024 + 17);

  private:
    void Record(const httplib::Request& request) {
        // All fields change under one lock, so arrival() never sees a mixture of two requests. A
        // later request overwrites the earlier one, which is why tests read the record after each
        // send.
        const std::lock_guard lock(mutex_);
        arrival_.method = request.method;
        arrival_.body = request.body;
        arrival_.contentType = request.get_header_value("Content-Type");
        arrival_.hasAcceptEncoding = request.has_header("Accept-Encoding");
        arrival_.acceptEncoding = request.get_header_value("Accept-Encoding");
        arrival_.served = true;
    }

    void AddRoutes(httplib::Server& server) {
        server.Get("/text", [this](const httplib::Request& request, httplib::Response& response) {
            Record(request);
            response.set_header("X-Served-By", "loopback");
            response.set_header("X-Echo", request.get_header_value("X-Test"));
            response.set_content("hello", "text/plain");
        });
        server.Get("/large", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(large_, "application/octet-stream");
        });
        server.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            // The captured digits become the answer's status, so "/status/404" answers 404 with a
            // body that tests can look for.
            response.status = std::stoi(request.matches[1]);
            response.set_content("no such page", "text/plain");
        });
        server.Get("/gzip", [this](const httplib::Request& request, httplib::Response& response) {
            Record(request);
            response.set_header("Content-Encoding", "gzip");
            response.set_content(Gzip(kGzipText), "text/plain");
        });
        // Shared by PUT and POST. It answers with the number of body bytes received, so the
        // client's own answer also shows whether the upload was complete.
        const auto echo = [this](const httplib::Request& request, httplib::Response& response) {
            Record(request);
            response.set_content(std::to_string(request.body.size()), "text/plain");
        };
        server.Put("/upload", echo);
        server.Post("/upload", echo);
        server.Get("/png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(EncodePng(SmallImage()), "image/png");
        });
        server.Get("/jpeg", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(EncodeJpeg(), "image/jpeg");
        });
        server.Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/text");
        });
        server.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
            // The target is the route itself, so only the client's redirect limit ends the chain.
            response.set_redirect("/loop");
        });
    }

    Testing::LoopbackServer server_;
    std::mutex mutex_;
    Arrival arrival_;
};

TEST_F(WebRequestTest, GetDeliversBodyHeadersAndCode) {
    const auto request = WebRequest::Get(Url("/text"));
    request->SetRequestHeader("X-Test", "first");
    request->SetRequestHeader("x-test", "sent");  // same header, replaced
    const auto operation = SendAndWait(request);

    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(TextOf(*request), "hello");
    EXPECT_EQ(request->GetResponseHeader("x-served-by"), "loopback");
    // The server echoes the X-Test value it received. "sent" proves that the second
    // SetRequestHeader call replaced the first although the names differ in case.
    EXPECT_EQ(request->GetResponseHeader("X-Echo"), "sent");
    EXPECT_EQ(request->GetResponseHeader("X-Absent"), std::nullopt);
    EXPECT_FALSE(operation->failed());
    EXPECT_EQ(operation->webRequest(), request);
}

// Checks the threading contract: even when the transfer has finished in the background, neither
// the state nor the completed event changes until this thread drains the queue.
TEST_F(WebRequestTest, CompletionArrivesOnlyThroughDrainOnThisThread) {
    const auto request = WebRequest::Get(Url("/text"));
    const auto operation = request->SendWebRequest();
    bool insideDrain = false;
    int calls = 0;
    std::thread::id handlerThread;
    // The handler uses the locals without a lock, which works because it runs on this thread,
    // inside Drain(). The flag and the thread id verify exactly that.
    operation->completed().Add([&](AsyncOperation&) {
        ++calls;
        handlerThread = std::this_thread::get_id();
        EXPECT_TRUE(insideDrain);
    });

    // Give the transfer every chance to finish in the background first.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Both conditions are needed: served shows that the handler ran, and 5 downloaded bytes show
    // that all of "hello" reached the client. The deadline keeps a broken transfer from hanging
    // the test.
    while (!(arrival().served && request->downloadedBytes() == 5) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    // The last byte can be counted before the background side has wrapped up the transfer, so it
    // gets a little more time before the checks that nothing is done yet.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(operation->isDone());
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::InProgress);
    EXPECT_EQ(calls, 0);

    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (!operation->isDone() && std::chrono::steady_clock::now() < limit) {
        insideDrain = true;
        MainThreadQueue::Drain();
        insideDrain = false;
        std::this_thread::sleep_for(1ms);
    }
    // Exactly one call: the event must neither be lost nor be raised again by a further drain.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
    EXPECT_EQ(request->result(), WebRequestResult::Success);
}

// An HTTP error status is a completed exchange, not a connection failure: the code and body stay
// readable, and the status line becomes the error text on both the request and its operation.
TEST_F(WebRequestTest, ErrorStatusesAreProtocolErrorsWithTheirCode) {
    struct Case {
        int status;
        std::string error;
    };
    for (const Case& c : {Case{404, "HTTP/1.1 404 Not Found"}, Case{403, "HTTP/1.1 403 Forbidden"},
                          Case{500, "HTTP/1.1 500 Internal Server Error"}}) {
        SCOPED_TRACE(c.status);
        const auto request = WebRequest::Get(Url("/status/" + std::to_string(c.status)));
        const auto operation = SendAndWait(request);
        EXPECT_EQ(request->result(), WebRequestResult::ProtocolError);
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->error(), c.error);
        EXPECT_EQ(TextOf(*request), "no such page");  // the error page is kept
        EXPECT_TRUE(operation->failed());
        EXPECT_EQ(operation->error(), c.error);
    }
}

TEST_F(WebRequestTest, ContentEncodingIsDecodedOnlyWhenAsked) {
    struct Case {
        const char* acceptEncoding;  // null: no header
        std::string expectedBody;
    };
    // Asking for gzip yields the plain text. Without the header the body must stay compressed,
    // which can be compared byte for byte because Gzip() gives the same output for the same text.
    for (const Case& c :
         {Case{"gzip", kGzipText}, Case{"gzip, deflate", kGzipText}, Case{nullptr, Gzip(kGzipText)}}) {
        SCOPED_TRACE(c.acceptEncoding ? c.acceptEncoding : "(none)");
        const auto request = WebRequest::Get(Url("/gzip"));
        if (c.acceptEncoding) request->SetRequestHeader("Accept-Encoding", c.acceptEncoding);
        SendAndWait(request);
        ASSERT_EQ(request->result(), WebRequestResult::Success) << request->error();
        EXPECT_EQ(TextOf(*request), c.expectedBody);
        const Arrival seen = arrival();
        // Also covers the case without a header: the client must not add an Accept-Encoding of its
        // own.
        EXPECT_EQ(seen.hasAcceptEncoding, c.acceptEncoding != nullptr);
        if (c.acceptEncoding) {
            EXPECT_EQ(seen.acceptEncoding, c.acceptEncoding);
        }
    }
}

// Covers a large body, an empty one and a short one from a byte vector. The JSON case has 7 bytes,
// so the server's answer must be "7".
TEST_F(WebRequestTest, RequestBodiesArriveWhole) {
    struct Case {
        std::shared_ptr<WebRequest> request;
        std::string method;
        std::string body;
        std::string contentType;
    };
    const std::vector<std::uint8_t> json{'{', '"', 'a', '"', ':', '1', '}'};
    const std::vector<Case> cases = {
        {WebRequest::Put(Url("/upload"), large_), "PUT", large_, "application/octet-stream"},
        {WebRequest::Put(Url("/upload"), std::string_view()), "PUT", "", "application/octet-stream"},
        {WebRequest::Post(Url("/upload"), json, "application/json"), "POST", R"({"a":1})",
         "application/json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " of " + std::to_string(c.body.size()) + " bytes");
        // Requests go out one at a time, so the record read below belongs to this case.
        SendAndWait(c.request);
        ASSERT_EQ(c.request->result(), WebRequestResult::Success) << c.request->error();
        const Arrival seen = arrival();
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.contentType, c.contentType);
        EXPECT_EQ(seen.body.size(), c.body.size());
        // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data;
        // the size check above gives the readable hint.
        EXPECT_TRUE(seen.body == c.body);
        EXPECT_EQ(TextOf(*c.request), std::to_string(c.body.size()));
    }
}

TEST_F(WebRequestTest, TextureIsDecodedFromPngAnswer) {
    const auto request = WebRequest::GetTexture(Url("/png"));
    SendAndWait(request);
    ASSERT_EQ(request->result(), WebRequestResult::Success) << request->error();
    const auto texture = std::dynamic_pointer_cast<DownloadHandlerTexture>(request->downloadHandler());
    ASSERT_TRUE(texture && texture->image());
    const Image expected = SmallImage();
    EXPECT_EQ(texture->image()->width, expected.width);
    EXPECT_EQ(texture->image()->height, expected.height);
    // Rows are flipped, so the first pixel is now 255, 255, 0, 128 from the lower row. The pixel
    // 10, 20, 30 with alpha 40 must keep its colour, which rules out premultiplied alpha.
    EXPECT_EQ(texture->image()->rgba, BottomRowFirst(expected));
    const std::string png = EncodePng(expected);
    EXPECT_EQ(texture->data(), std::vector<std::uint8_t>(png.begin(), png.end()));  // raw bytes kept
}

TEST_F(WebRequestTest, TextureIsDecodedFromJpegAnswer) {
    const auto request = WebRequest::GetTexture(Url("/jpeg"));
    SendAndWait(request);
    ASSERT_EQ(request->result(), WebRequestResult::Success) << request->error();
    const auto texture = std::dynamic_pointer_cast<DownloadHandlerTexture>(request->downloadHandler());
    ASSERT_TRUE(texture && texture->image());
    const ImagePixels& image = *texture->image();
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.height, 8);
    ASSERT_EQ(image.rgba.size(), 8u * 8u * 4u);
    // JPEG carries no alpha, so the decoded pixels must be opaque. The colour channels may differ
    // by up to 3 because of lossy compression; the first pixel stands for the flat image.
    const std::uint8_t expected[4] = {200, 100, 50, 255};
    for (std::size_t channel = 0; channel < 4; ++channel)
        EXPECT_NEAR(image.rgba[channel], expected[channel], 3);
}

// The transfer itself succeeds with code 200 and only the decoding fails, so this has a result of
// its own and the received bytes stay available.
TEST_F(WebRequestTest, TextureOfWhatIsNotAnImageIsADataProcessingError) {
    const auto request = WebRequest::GetTexture(Url("/text"));
    const auto operation = SendAndWait(request);
    EXPECT_EQ(request->result(), WebRequestResult::DataProcessingError);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->error(), "Failed to decode image: not a PNG or JPEG image");
    EXPECT_TRUE(operation->failed());
    EXPECT_EQ(TextOf(*request), "hello");
}

TEST_F(WebRequestTest, RedirectsAreFollowedUpToTheLimit) {
    struct Case {
        std::string path;
        int limit;
        WebRequestResult result;
        long code;
        std::string body;
    };
    // The limit counts hops: "/redirect" needs one, so 1 is enough. With 0 nothing is followed and
    // the 302 counts as success, whereas "/loop" uses up its 3 hops and fails, keeping the code of
    // the last redirect.
    const std::vector<Case> cases = {
        {"/redirect", WebRequest::kDefaultRedirectLimit, WebRequestResult::Success, 200, "hello"},
        {"/redirect", 1, WebRequestResult::Success, 200, "hello"},
        {"/redirect", 0, WebRequestResult::Success, 302, ""},  // the redirect itself is the answer
        {"/loop", 3, WebRequestResult::ConnectionError, 302, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
        const auto request = WebRequest::Get(Url(c.path));
        request->SetRedirectLimit(c.limit);
        SendAndWait(request);
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->responseCode(), c.code);
        // The body is compared only for successful cases; the failing case checks just the result
        // and code.
        if (c.result == WebRequestResult::Success) {
            EXPECT_EQ(TextOf(*request), c.body);
        }
    }
    const auto unfollowed = WebRequest::Get(Url("/redirect"));
    unfollowed->SetRedirectLimit(0);
    SendAndWait(unfollowed);
    EXPECT_EQ(unfollowed->GetResponseHeader("Location"), "/text");

    const auto looping = WebRequest::Get(Url("/loop"));
    looping->SetRedirectLimit(3);
    SendAndWait(looping);
    // rfind with position 0 can match only at the start, so this tests for a prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(looping->error().rfind("Redirect limit exceeded", 0), 0u) << looping->error();
}

TEST_F(WebRequestTest, ProgressEndsAtTheWholeBody) {
    const auto request = WebRequest::Get(Url("/large"));
    const auto operation = SendAndWait(request);
    ASSERT_EQ(request->result(), WebRequestResult::Success);
    EXPECT_EQ(request->downloadedBytes(), large_.size());
    // Exact comparison is intended: a finished download must report 1 itself, not a fraction close
    // to it.
    EXPECT_EQ(request->downloadProgress(), 1.0f);
    EXPECT_EQ(operation->progress(), 1.0f);
    EXPECT_EQ(TextOf(*request).size(), large_.size());
}

// The result is ready when SendBlocking() returns. No queue is drained here, so a blocking send
// that relied on the drain would never finish.
TEST_F(WebRequestTest, SendBlockingNeedsNoDrain) {
    const auto request = WebRequest::Get(Url("/text"));
    EXPECT_EQ(request->SendBlocking(), WebRequestResult::Success);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(TextOf(*request), "hello");
}

TEST_F(WebRequestTest, ARequestIsSentOnceAndThenFrozen) {
    const auto request = WebRequest::Get(Url("/text"));
    SendAndWait(request);
    // Once sent, a request can be neither sent again, in either way, nor reconfigured. These are
    // logic_error, unlike the invalid_argument that bad values give before sending.
    EXPECT_THROW(request->SendWebRequest(), std::logic_error);
    EXPECT_THROW(request->SendBlocking(), std::logic_error);
    EXPECT_THROW(request->SetUrl(Url("/other")), std::logic_error);
    EXPECT_THROW(request->SetRequestHeader("X-Late", "1"), std::logic_error);
    EXPECT_THROW(request->SetTimeout(1), std::logic_error);
}

// Needs no server, since the request is never sent and the checks happen in the setters
// themselves.
TEST(WebRequestSettings, HeadersMethodsAndTimeOutsAreChecked) {
    const auto request = WebRequest::Get("http://127.0.0.1:1/");
    // A line break in a value would end the header line and let the rest pass as another header,
    // so the whole value is refused.
    EXPECT_THROW(request->SetRequestHeader("X-Injected", "a\r\nX-Other: b"), std::invalid_argument);
    EXPECT_THROW(request->SetRequestHeader("Bad Name", "a"), std::invalid_argument);
    EXPECT_THROW(request->SetRequestHeader("", "a"), std::invalid_argument);
    EXPECT_THROW(request->SetMethod("GET /x"), std::invalid_argument);
    EXPECT_THROW(request->SetTimeout(-1), std::invalid_argument);
    // A refused header must leave nothing behind, not even a shortened value.
    EXPECT_EQ(request->GetRequestHeader("X-Injected"), std::nullopt);
}

TEST(WebRequestConnection, RefusedPortIsAConnectionError) {
    MainThreadQueue::BindMainThread();
    const auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(Testing::RefusedPort()) + "/");
    const auto operation = SendAndWait(request);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    // The code stays 0 because no HTTP answer was received.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_EQ(request->error().rfind("Cannot connect to destination host", 0), 0u) << request->error();
    EXPECT_TRUE(operation->failed());
}

TEST(WebRequestConnection, TimeOutIsAConnectionError) {
    MainThreadQueue::BindMainThread();
    Testing::SilentPeer peer;
    const auto request = WebRequest::Get(peer.Url("/never"));
    // Far below the peer's default patience of 10 seconds, so it is the client that gives up
    // first.
    request->SetTimeout(0.3);
    SendAndWait(request);
    ASSERT_TRUE(request->isDone());
    // A zero wait only polls. The request must already have arrived, which shows that the time ran
    // out while waiting for the answer and not while connecting.
    EXPECT_TRUE(peer.WaitForRequest(0ms));
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->error().rfind("Request timeout", 0), 0u) << request->error();
}

TEST(WebRequestConnection, AbortEndsTheRequestAndItsConnection) {
    MainThreadQueue::BindMainThread();
    Testing::SilentPeer peer;
    const auto request = WebRequest::Get(peer.Url("/never"));
    const auto operation = request->SendWebRequest();
    // Waiting for the request to arrive makes sure that Abort() hits a transfer in flight rather
    // than one that has not yet connected.
    ASSERT_TRUE(peer.WaitForRequest(5s));
    request->Abort();
    // An aborted request still completes through the queue, so it has to be drained before the
    // result is read.
    ASSERT_TRUE(DrainUntilDone(*operation));
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->error(), "Request aborted");
    EXPECT_EQ(operation->error(), "Request aborted");
    // The peer sees the end of the stream only if the client really closes its socket, so the
    // abort must reach the connection and not just the reported state.
    EXPECT_TRUE(peer.WaitForClientClose(5s));
}

TEST(WebRequestConnection, ReleasingTheLastHandleAbortsTheTransfer) {
    MainThreadQueue::BindMainThread();
    Testing::SilentPeer peer;
    // A weak_ptr observes the request without keeping it alive. The inner block holds both the
    // request and its operation, so leaving it drops them together while the peer is still silent.
    std::weak_ptr<WebRequest> weak;
    {
        const auto request = WebRequest::Get(peer.Url("/never"));
        weak = request;
        const auto operation = request->SendWebRequest();
        ASSERT_TRUE(peer.WaitForRequest(5s));
    }
    EXPECT_TRUE(weak.expired());  // the transfer in flight does not keep the request alive
    EXPECT_TRUE(peer.WaitForClientClose(5s));
}

}  // namespace
}  // namespace Engine
