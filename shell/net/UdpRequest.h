#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "netlib.h"
#include "shell/net/IntPtrReader.h"
#include "shell/net/IntPtrWriter.h"
#include "shell/net/PoolEntry.h"
#include "shell/net/ResultCode.h"

namespace NetLib {

// A reusable one-datagram request over a native UDP handle; the pooled counterpart of HttpRequest.
// Unlike HTTP, its completion callback always runs and the outcome is the library's code as it is.
class UdpRequest : public PoolEntry {
public:
    using CompletionFn = std::function<void()>;
    using CheckFn = std::function<std::string()>;

    std::uint64_t MessageId = 0;
    std::string Url;
    std::uint32_t TimeoutMs = 0;
    std::uint32_t MaxRetry = 0;
    ResultCode Rcode = ResultCode::Unknown;
    std::string ErrorMsg;
    std::string RealUrl;
    std::string Host;
    IntPtrReader Reader;
    IntPtrWriter Writer;
    CompletionFn Callback;
    CheckFn CheckResponse;
    NetLibUdpRequest* Handler = nullptr;
    std::int32_t RefCount = 0;

    static constexpr std::string_view kNoHandlerMessage = "Failed to Create UdpRequest Handler";

    UdpRequest() = default;
    ~UdpRequest() override = default;

    void Init(std::uint64_t messageId, std::string_view url, std::uint32_t timeout_ms, std::uint32_t retry);
    void SetCallback(CompletionFn cb) { Callback = std::move(cb); }
    void SetCheckResponse(CheckFn cb) { CheckResponse = std::move(cb); }
    // Errors while preparing the datagram are thrown before anything goes out, as for HTTP; sent again
    // from its own completion callback without Retain, the request is retained for that send.
    void Send();
    void Abort(std::string_view msg = {});
    void Discard(std::string_view msg = {});
    void Retain();
    void SetUploadDatagram(std::span<const std::uint8_t> data);
    void SetUploadCallback(std::int32_t bytes);

protected:
    virtual void PrepareRequest() = 0;
    virtual void BeginRequest() = 0;
    virtual void ResetRequest() = 0;
    virtual void FinishRequest() = 0;
    virtual void CaptureDatagram(std::int32_t bytes) = 0;
    virtual std::int32_t GenerateDatagram();
    virtual bool Recycle() { return false; }

    void* Context() { return this; }

private:
    void Configure();
    void HandleFinish(std::int32_t code);
    void Shutdown(ResultCode rcode, std::string_view msg);
    void InvokeCallback();

    static void ProxyBeginRequest(void* context);
    static void ProxyResetRequest(void* context);
    static void ProxyFinishRequest(void* context, std::int32_t result);
    static const char* ProxyCheckResponse(void* context);
    static std::int32_t ProxyGenerateDatagram(void* context, std::uint8_t* buffer, std::int32_t room);
    static void ProxyCaptureDatagram(void* context, const std::uint8_t* data, std::int32_t length);

    std::string checkVerdict_;
    std::string finishError_;  // the library's text, copied before its handle is reset
    bool completing_ = false;  // inside the completion callback
};

}  // namespace NetLib
