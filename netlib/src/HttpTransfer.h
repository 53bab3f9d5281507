#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "netlib/src/HttpSettings.h"

struct NetLibHttpRequest;

namespace netlib {

class EventQueue;

// The libcurl side of one HTTP request handle: its easy handle, set up on the main thread for each
// attempt, then driven by the I/O thread, whose callbacks turn what arrives into events.
class HttpTransfer {
public:
    // The most body bytes of one transfer that wait in the queue before the transfer pauses.
    static constexpr size_t kPendingLimit = 256 * 1024;
    static constexpr size_t kChunk = 16 * 1024;

    struct Plan {
        std::string url;
        std::string resolve;  // "host:port:ip,ip" or ""
        std::string range;
        std::string caFile;
    };

    explicit HttpTransfer(NetLibHttpRequest& owner) : owner_(owner) {}
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Main thread, between attempts.
    // `headers` and `body` say whether the host takes header lines and body chunks at all.
    bool Prepare(const HttpSettings& settings, const Plan& plan, bool headers, bool body, EventQueue& queue,
                 std::string& error);
    // Main thread: the next piece of a streamed upload (bytes, 0 at the end, negative on failure).
    void FeedUpload(const uint8_t* data, int32_t length);
    // Main thread, after the attempt's Done event.
    std::string ErrorText(CURLcode code) const;
    const char* PrimaryIp() const;
    const char* EffectiveUrl() const;
    bool UploadFailed() const { return uploadFailed_; }
    int64_t UploadRoom(int64_t chunk) const;
    std::vector<uint8_t>& UploadScratch();

    CURL* Easy() const { return easy_; }
    NetLibHttpRequest& Owner() const { return owner_; }
    uint64_t Attempt() const { return attempt_; }
    // The I/O thread's Done code when it had no memory to stage the event; the main thread takes it
    // (-1: none).
    void NoteLostDone(CURLcode code) { lostDone_.store(static_cast<int>(code)); }
    int TakeLostDone() { return lostDone_.exchange(-1); }
    // I/O thread only: paused by a callback, waiting to be resumed.
    bool paused = false;

private:
    void SetFixedOptions();
    void SetTimeouts(const HttpSettings& settings);
    void SetMethodAndBody(const HttpSettings& settings);
    void SetHeaders(const HttpSettings& settings);
    void SetRouting(const HttpSettings& settings, const Plan& plan);

    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnRead(char* buffer, size_t size, size_t count, void* self);

    NetLibHttpRequest& owner_;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    curl_slist* resolve_ = nullptr;
    curl_slist* connectTo_ = nullptr;
    EventQueue* queue_ = nullptr;
    uint64_t attempt_ = 0;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    std::string caFile_;  // the CA file the handle holds

    // The I/O thread's while the transfer is out, the main thread's between attempts.
    bool skippingInterim_ = false;
    bool deliverHeaders_ = true;
    bool deliverBody_ = true;
    uint64_t pendingGeneration_ = 0;
    size_t pendingBytes_ = 0;
    // Shared by the I/O thread's read callback and the main thread, under the queue's lock.
    std::string upload_;
    size_t uploadOffset_ = 0;
    int64_t uploadFed_ = 0;
    int64_t uploadLength_ = -1;  // -1: chunked
    bool uploadWanted_ = false;
    bool uploadEnded_ = false;
    bool uploadFailed_ = false;
    std::vector<uint8_t> uploadScratch_;
    std::atomic<int> lostDone_{-1};
};

// The finish result for a transfer's CURLcode.
int32_t ResultOf(CURLcode code);

}  // namespace netlib
