/*
 * Keeps both bodies of an HTTP request in memory and plugs them into the base class's hooks.
 * PrepareRequest hands ReqBody to the native request before it is performed, ResetRequest empties
 * the response before another attempt, and DownloadBody appends each delivered piece to RespBody.
 * CompressBody has to run before Send, since PrepareRequest passes the body on as it then stands.
 */
#include "shell/net/GeneralHttpRequest.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/net/NativeCall.h"
#include "shell/net/NetLibManager.h"

namespace NetLib {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// zlib window bits: negative for a raw DEFLATE stream, +16 for a gzip member.
bool Compress(std::span<const std::uint8_t> input, int windowBits, std::vector<std::uint8_t>& out) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    // With room for the worst case, one deflate call with Z_FINISH can take the whole input; a
    // result other than Z_STREAM_END counts as failure.
    out.resize(deflateBound(&stream, static_cast<uLong>(input.size())) + 32);
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}

}  // namespace

void GeneralHttpRequest::Init(std::uint64_t messageId, std::string_view url, std::string_view method,
                              std::uint32_t timeout_ms, std::uint32_t retry) {
    HttpRequest::Init(messageId, url, method, timeout_ms, 1.0f, retry);
    ResponseHeaders.Clear();
    MaxResponseBytes = BufferBlock::kMaxCapacity;
}

bool GeneralHttpRequest::CompressBody(std::string_view method) {
    const HeaderMap::Value* encoding = Headers.Find("Content-Encoding");
    // An absent or empty Content-Encoding does not count as set.
    if ((encoding != nullptr && *encoding && !(*encoding)->empty()) || ReqBody.Bytes() == 0) return false;
    int windowBits = 0;
    if (EqualsIgnoreCase(method, "deflate")) {
        // MAX_WBITS is 15, so deflate gets -15 and gzip gets 31.
        windowBits = -MAX_WBITS;
    } else if (EqualsIgnoreCase(method, "gzip")) {
        windowBits = MAX_WBITS + 16;
    } else {
        return false;
    }
    std::vector<std::uint8_t> compressed;
    if (!Compress(ReqBody.content(), windowBits, compressed)) return false;
    // The body is replaced after compression has succeeded, so a failure leaves the uncompressed
    // one ready to send.
    ReqBody.SetData(std::move(compressed));
    SetHeader("Content-Encoding", std::string(method));
    return true;
}

void GeneralHttpRequest::PrepareRequest() {
    if (ReqBody.Bytes() == 0) return;
    CheckNative(netlib_set_http_request_body(Handler, ReqBody.content().data(), ReqBody.Bytes()),
                "netlib_set_http_request_body");
}

void GeneralHttpRequest::ResetRequest() {
    ResponseHeaders.Clear();
    RespBody.Clear();
}

// Runs after the completion callback, once the last hold is gone, so the callback can still read
// both bodies.
void GeneralHttpRequest::FinishRequest() {
    ReqBody.Reset(kRetainedBodyBytes);
    RespBody.Reset(kRetainedBodyBytes);
}

void GeneralHttpRequest::CaptureHeader(const std::string& key, const std::string& value) {
    ResponseHeaders.Assign(key, value);
}

void GeneralHttpRequest::DownloadBody(std::int32_t bytes) {
    // Subtracting avoids a sum that could overflow: with a limit of 100 and 90 bytes held, a piece
    // of 20 exceeds the remaining 10. The exception makes the base class abort the request.
    if (bytes > MaxResponseBytes - RespBody.Bytes()) {
        throw std::length_error("response body over the limit of " + std::to_string(MaxResponseBytes) +
                                " bytes");
    }
    RespBody.Hold(bytes);
    Reader.Read(RespBody.writable(), 0, bytes);
    RespBody.Commit(bytes);
}

bool GeneralHttpRequest::Recycle() {
    NetLibManager* manager = owner();
    if (manager == nullptr) return false;
    manager->ReleaseGeneralHttpRequest(this);
    return true;
}

}  // namespace NetLib
