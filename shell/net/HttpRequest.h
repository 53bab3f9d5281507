#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "netlib.h"
#include "shell/net/HeaderMap.h"
#include "shell/net/IntPtrReader.h"
#include "shell/net/IntPtrWriter.h"
#include "shell/net/PoolEntry.h"
#include "shell/net/ResultCode.h"

namespace NetLib {

// A reusable HTTP request over one native library handle per send. Taken from the network manager's
// pools, configured, sent, read back in its completion callback, and handed back to its pool when the
// last holder lets go (RefCount 0). The library calls back only on the main thread, inside the
// manager's per-frame response handling; nothing here locks.
//
// The network manager that made a request owns it for the manager's whole life, pooled or not, so the
// context pointer the library holds stays valid; the manager shuts the library down before it frees
// its objects.
class HttpRequest : public PoolEntry {
public:
    using CompletionFn = std::function<void()>;
    using CheckFn = std::function<std::string()>;

    std::uint64_t MessageId = 0;
    std::string Url;
    std::optional<std::string> Ip;
    std::string Method;
    std::optional<std::string> Proxy;
    std::uint32_t TimeoutMs = 0;
    float ConnectTimeoutRatio = 1.0f;
    std::uint32_t MaxRetry = 0;
    HeaderMap Headers;
    HeaderMap RetryHeaders;
    std::string Range;
    std::int64_t _LowSpeedLimit = 0;
    std::int64_t _LowSpeedTime = 0;
    ResultCode Rcode = ResultCode::Unknown;
    std::int32_t Status = 0;
    std::string Desc;
    std::string ErrorMsg;
    std::string RealUrl;
    std::string Host;
    IntPtrReader Reader;
    IntPtrWriter Writer;
    CompletionFn Callback;
    CheckFn CheckResponse;
    NetLibHttpRequest* Handler = nullptr;
    std::int32_t RefCount = 0;

    static constexpr std::string_view kNoHandlerMessage = "Failed to Create HttpRequest Handler";

    HttpRequest() = default;
    ~HttpRequest() override = default;

    void Init(std::uint64_t messageId, std::string_view url, std::string_view method,
              std::uint32_t timeout_ms, float ratio, std::uint32_t retry);
    // Names and values must not contain CR or LF (std::invalid_argument): they would split the request.
    void SetHeader(std::string_view key, std::optional<std::string> value);
    void SetRetryHeader(std::string_view key, std::optional<std::string> value);
    std::string GetHeader(std::string_view key) const;
    void SetConnectIp(std::optional<std::string> ip, std::string_view channel = {});
    void SetCallback(CompletionFn cb) { Callback = std::move(cb); }
    void SetCheckResponse(CheckFn cb) { CheckResponse = std::move(cb); }
    void SetLowSpeedThreshold(std::int64_t speed, std::int64_t time);
    void SetRange(std::int64_t start, std::int64_t end = -1);

    // Starts the request. An error while preparing it (a signature that cannot be made) is thrown to
    // the caller before anything goes out; the native handle goes back and the request stays with the
    // caller, who may Discard it. Sent again from its own completion callback without Retain, the
    // request is retained for that send, as if the callback had called Retain first.
    void Send();
    void Abort(std::string_view msg = {});
    void Discard(std::string_view msg = {});
    void Retain();
    void SetUploadBody(std::span<const std::uint8_t> data);
    void SetUploadCallback(std::int64_t bytes);

    // A raw response header line: the name before the first ":" (which must not lead), trimmed and
    // lower-cased, and the trimmed rest. False for lines without a name (status line, blank line).
    static bool ParseHeaderLine(std::string_view line, std::string& key, std::string& value);

protected:
    virtual void PrepareRequest() = 0;
    virtual void BeginRequest() = 0;
    virtual void ResetRequest() = 0;
    virtual void FinishRequest() = 0;
    virtual void StartResponse() = 0;
    virtual void CaptureHeader(const std::string& key, const std::string& value) = 0;
    virtual void DownloadBody(std::int32_t bytes) = 0;
    virtual void FinishResponse() = 0;
    virtual std::int32_t UploadBody();
    virtual bool Recycle() { return false; }

    void* Context() { return this; }
    // Ends the request in flight as a failure: the native request is aborted and the request finishes
    // with Abort and `reason`, whatever the library reports. Later response data is ignored.
    void Fail(std::string_view reason);
    bool Failed() const { return !failure_.empty(); }

private:
    void HandleBegin();
    void HandleReset();
    void HandleFinish(std::int32_t code);
    void Shutdown(ResultCode rcode, std::string_view msg);
    void InvokeCallback();
    void AppendHeader(std::string_view key, const HeaderMap::Value& value);
    void Configure();
    // A hook of a send in flight (begin, reset, the response): what it throws fails the request
    // instead of being lost in a log while the request goes on to "success".
    template <typename F>
    static void RunSendStep(void* context, F&& step) noexcept;

    static void ProxyBeginRequest(void* context);
    static void ProxyResetRequest(void* context);
    static void ProxyFinishRequest(void* context, std::int32_t result);
    static void ProxyStartResponse(void* context, std::int32_t status, const char* reason,
                                   std::int32_t length);
    static void ProxyCaptureHeader(void* context, const char* line, std::int32_t length);
    static void ProxyDownloadBody(void* context, const std::uint8_t* data, std::int32_t length);
    static const char* ProxyCheckResponse(void* context);
    static std::int32_t ProxyUploadBody(void* context, std::uint8_t* buffer, std::int32_t room);
    static void ProxyFinishResponse(void* context);

    std::string checkVerdict_;  // the last check text, alive until the library copied it
    std::string finishError_;   // the library's text, copied before its handle is reset
    std::string failure_;       // why Fail ended the request; empty while it has not
    bool completing_ = false;   // inside the completion callback
    std::string headerLine_;    // scratch for header lines, reused across sends
    std::string headerKey_;
    std::string headerValue_;
};

// Throws std::invalid_argument when `text` holds CR or LF.
void CheckHeaderText(std::string_view text, const char* what);

}  // namespace NetLib
