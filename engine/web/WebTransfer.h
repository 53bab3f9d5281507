#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/web/DownloadHandler.h"
#include "engine/web/WebRequestOptions.h"

namespace Engine {

// One libcurl transfer: the easy handle set up from the options, the body going to the download
// handler, the headers and status line of the answer. It is started on the main thread and then
// driven by exactly one thread at a time (the transfer thread, or the caller of a blocking send);
// the hand-over goes through a lock, so nothing here needs one except the progress counters.
class WebTransfer {
  public:
    // Throws std::runtime_error when libcurl cannot make a handle.
    WebTransfer(WebRequestOptions options, std::shared_ptr<DownloadHandler> handler,
                WebTransferObserver observer);
    ~WebTransfer();

    WebTransfer(const WebTransfer&) = delete;
    WebTransfer& operator=(const WebTransfer&) = delete;

    CURL* easy() const { return easy_; }

    // Reads the outcome of libcurl's `code` and frees the handle; `aborted` overrides the code.
    void FinishTransport(CURLcode code, bool aborted = false);
    // Lets the download handler process a successful body (may be slow: decoding).
    void CompleteContent();
    void NotifyFinished() const;
    // Moves the outcome out; valid once finished.
    WebResponse TakeResponse() { return std::move(response_); }

    // Share of the body received, 0 while the length is unknown; bytes received so far.
    float progress() const { return progress_.load(std::memory_order_relaxed); }
    std::uint64_t downloadedBytes() const { return downloaded_.load(std::memory_order_relaxed); }

    // Blocks for a whole transfer on the calling thread (the blocking send).
    void Perform();

  private:
    void Configure();
    void ConfigureMethod();
    void ConfigureHeaders();
    // One option; throws std::runtime_error when libcurl refuses it. Pass long, curl_off_t or pointers.
    template <typename T>
    void Set(CURLoption option, T value);

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static int OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);

    WebRequestOptions options_;
    std::shared_ptr<DownloadHandler> handler_;
    WebTransferObserver observer_;
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    std::string statusLine_;
    std::string handlerError_;  // an exception thrown by the download handler while receiving
    WebResponse response_;
    std::atomic<float> progress_{0};
    std::atomic<std::uint64_t> downloaded_{0};
};

}  // namespace Engine
