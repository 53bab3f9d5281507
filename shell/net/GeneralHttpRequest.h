#pragma once

#include <string>
#include <string_view>

#include "shell/foundation/SlistNode.h"
#include "shell/net/BufferBlock.h"
#include "shell/net/HttpRequest.h"

namespace NetLib {

// An HTTP request with its request and response bodies in memory.
class GeneralHttpRequest : public HttpRequest, public Orvane::List::SlistNode<GeneralHttpRequest> {
public:
    // Bodies above this are dropped when the request finishes, so pooled requests stay small.
    static constexpr std::int32_t kRetainedBodyBytes = 8192;

    // A response body that would grow past this fails the request (Abort) instead of being cut.
    std::int32_t MaxResponseBytes = BufferBlock::kMaxCapacity;
    BufferBlock ReqBody;
    HeaderMap ResponseHeaders;  // lower-cased names; a repeated header keeps its last value
    BufferBlock RespBody;

    void Init(std::uint64_t messageId, std::string_view url, std::string_view method,
              std::uint32_t timeout_ms, std::uint32_t retry);
    void SetBody(std::span<const std::uint8_t> data, std::int32_t bytes) { ReqBody.SetData(data, bytes); }
    void SetBody(std::span<const std::uint8_t> data) { ReqBody.SetData(data); }
    void AppendBody(std::span<const std::uint8_t> data, std::int32_t bytes) {
        ReqBody.AppendData(data, bytes);
    }
    void AppendBody(std::span<const std::uint8_t> data) { ReqBody.AppendData(data); }
    void SetRequestString(std::string_view text) { ReqBody.SetData(text); }
    void SetRequestString(std::string_view text, const TextEncoding& encoding) {
        ReqBody.SetData(text, encoding);
    }
    std::string GetResponseString() const { return RespBody.GetString(); }
    std::string GetResponseString(const TextEncoding& encoding) const { return RespBody.GetString(encoding); }
    std::int32_t ContentLength() const { return ReqBody.Bytes(); }
    // Compresses the body with "deflate" (raw DEFLATE) or "gzip", any letter case, and sets
    // Content-Encoding to `method` as given. False, with body and headers unchanged, when the body is
    // empty, an encoding is already set, the method is unknown or compression fails.
    bool CompressBody(std::string_view method);

protected:
    void PrepareRequest() override;
    void BeginRequest() override {}
    void ResetRequest() override;
    void FinishRequest() override;
    void StartResponse() override {}
    void CaptureHeader(const std::string& key, const std::string& value) override;
    void DownloadBody(std::int32_t bytes) override;
    void FinishResponse() override {}
    bool Recycle() override;
};

}  // namespace NetLib
