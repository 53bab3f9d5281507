#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "netlib/include/netlib.h"

namespace netlib_test {

// An HTTP request handle with every callback registered; records what netlib delivers, and on
// which thread. Hooks let a test act from inside a callback.
class HttpProbe {
  public:
    HttpProbe();
    ~HttpProbe();
    HttpProbe(const HttpProbe&) = delete;
    HttpProbe& operator=(const HttpProbe&) = delete;

    // Sets the URL (and optional retries and time-out) and performs.
    int32_t Perform(const std::string& url, uint32_t retries = 0, uint32_t timeoutMs = 10000);
    // Registers every callback again (after a reset of the handle).
    void Register();
    void Clear();

    NetLibHttpRequest* handle;
    // "begin", "reset", "start", "header", "body", "finish_response", "check", "finish"; a run of
    // headers or of body chunks is noted once.
    std::vector<std::string> events;
    std::set<std::thread::id> threads;
    int32_t status = 0;
    std::string reason;
    std::vector<std::string> headerLines;
    std::string body;
    std::vector<size_t> chunkSizes;
    int finishes = 0;
    int32_t result = -1;
    std::string errorMessage;
    std::string realUrl;
    std::string channelIp;
    int32_t retryCount = -1;
    std::deque<std::string> verdicts;  // given out by check_response, one per call ("" once empty)
    std::function<void()> onBegin;
    std::function<void()> onBody;
    std::function<void(int32_t)> onFinish;

    bool finished() const { return finishes > 0; }
    size_t Count(const std::string& event) const;

  private:
    static void Begin(void* self);
    static void Reset(void* self);
    static void Finish(void* self, int32_t result);
    static void StartResponse(void* self, int32_t status, const char* reason, int32_t length);
    static void CaptureHeader(void* self, const char* line, int32_t length);
    static void DownloadBody(void* self, const uint8_t* data, int32_t length);
    static void FinishResponse(void* self);
    static const char* CheckResponse(void* self);

    void Note(const char* event);
    // Notes a run of headers or body chunks once.
    void NoteRun(const char* event);
    std::string verdict_;
};

}  // namespace netlib_test
