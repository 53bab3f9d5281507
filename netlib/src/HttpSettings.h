#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "netlib/include/netlib.h"
#include "netlib/src/CallbackScope.h"

namespace netlib {

// Header lines whose strings keep their capacity across clears, so that a reused handle
// stops allocating once warm.
class LineList {
public:
    void Append(std::string_view line) {
        if (size_ == lines_.size()) lines_.emplace_back();
        lines_[size_++].assign(line);
    }
    // Removes every line for which `match` holds, keeping the order of the others.
    template <class Match>
    void RemoveIf(Match&& match) {
        size_t kept = 0;
        for (size_t i = 0; i < size_; ++i) {
            if (!match(lines_[i])) std::swap(lines_[kept++], lines_[i]);
        }
        size_ = kept;
    }
    void Clear() { size_ = 0; }
    const std::string* begin() const { return lines_.data(); }
    const std::string* end() const { return lines_.data() + size_; }

private:
    std::vector<std::string> lines_;
    size_t size_ = 0;
};

enum class UploadMode : uint8_t { None, Buffer, Streamed, Chunked };

// What the host set on an HTTP request handle.
struct HttpSettings {
    uint64_t messageId = 0;
    std::string url;
    std::string method = "GET";
    uint32_t timeoutMs = 0;
    float connectTimeoutRatio = 1.0F;
    uint32_t maxRetryCount = 0;
    int64_t lowSpeedLimit = 0;
    int64_t lowSpeedTime = 0;
    std::string connectIp;
    std::string proxy;
    std::string range;  // for the next attempt only
    UploadMode upload = UploadMode::None;
    std::string body;
    int64_t uploadLength = 0;
    LineList headers;

    void Clear() {
        messageId = 0;
        url.clear();
        method.assign("GET");
        timeoutMs = 0;
        connectTimeoutRatio = 1.0F;
        maxRetryCount = 0;
        lowSpeedLimit = 0;
        lowSpeedTime = 0;
        connectIp.clear();
        proxy.clear();
        range.clear();
        upload = UploadMode::None;
        body.clear();
        uploadLength = 0;
        headers.Clear();
    }
};

struct HttpCallbacks {
    Callback<NetLibBeginFunc> begin;
    Callback<NetLibResetFunc> reset;
    Callback<NetLibFinishFunc> finish;
    Callback<NetLibStartResponseFunc> startResponse;
    Callback<NetLibCaptureHeaderFunc> captureHeader;
    Callback<NetLibDownloadBodyFunc> downloadBody;
    Callback<NetLibFinishResponseFunc> finishResponse;
    Callback<NetLibCheckResponseFunc> checkResponse;
    Callback<NetLibFillBufferFunc> uploadBody;

    void Clear() { *this = HttpCallbacks{}; }
};

}  // namespace netlib
