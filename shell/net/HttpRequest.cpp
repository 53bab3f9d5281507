/*
 * Drives a request through a native send and back to its pool. Send obtains a handle, Configure
 * fills it and registers the static Proxy functions with this object as context, and the library
 * then calls through them into the virtual hooks. HandleFinish copies the results out of the
 * handle, releases it and enters Shutdown, which runs the completion callback and gives up one
 * hold. An error in a begin, reset or response hook is kept in failure_ and overrides the
 * library's result. Handler marks a send in progress, while RefCount decides when the object may
 * be recycled.
 */
#include "shell/net/HttpRequest.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "shell/net/NativeCall.h"
#include "shell/net/NetLibManager.h"

namespace NetLib {

namespace {

// The cast must name HttpRequest, the type Context() converted to void*. Derived requests have a
// second base, so a cast to another type could yield a wrong address.
HttpRequest& Self(void* context) {
    return *static_cast<HttpRequest*>(context);
}

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

void CheckHeaderText(std::string_view text, const char* what) {
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        throw std::invalid_argument(std::string(what) + " must not contain CR or LF");
    }
}

bool HttpRequest::ParseHeaderLine(std::string_view line, std::string& key, std::string& value) {
    const std::size_t colon = line.find(':');
    // A status line such as "HTTP/1.1 200 OK" has no colon and is refused. "Content-Type:
    // text/html" followed by CR LF gives "content-type" and "text/html"; later colons stay in the
    // value.
    if (colon == std::string_view::npos || colon == 0) return false;
    key.assign(Trim(line.substr(0, colon)));
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    value.assign(Trim(line.substr(colon + 1)));
    return true;
}

// Clears what an earlier use of a pooled object left behind. Handler is not touched, so no send
// may be in progress; failure_ is cleared by Send.
void HttpRequest::Init(std::uint64_t messageId, std::string_view url, std::string_view method,
                       std::uint32_t timeout_ms, float ratio, std::uint32_t retry) {
    MessageId = messageId;
    Url = url;
    Method = method;
    TimeoutMs = timeout_ms;
    ConnectTimeoutRatio = ratio;
    MaxRetry = retry;
    Ip.reset();
    Proxy.reset();
    Headers.Clear();
    RetryHeaders.Clear();
    Status = 0;
    _LowSpeedLimit = 0;
    _LowSpeedTime = 0;
    Callback = nullptr;
    CheckResponse = nullptr;
    Rcode = ResultCode::Unknown;
    Range.clear();
    Desc.clear();
    ErrorMsg.clear();
    RealUrl.clear();
    Host.clear();
    // The caller starts with one hold, which Shutdown gives up. At 0, Send, Retain and Shutdown
    // throw.
    RefCount = 1;
}

void HttpRequest::SetHeader(std::string_view key, std::optional<std::string> value) {
    CheckHeaderText(key, "header name");
    if (value) CheckHeaderText(*value, "header value");
    Headers.Set(key, std::move(value));
}

void HttpRequest::SetRetryHeader(std::string_view key, std::optional<std::string> value) {
    CheckHeaderText(key, "retry header name");
    if (value) CheckHeaderText(*value, "retry header value");
    RetryHeaders.Set(key, std::move(value));
}

// A missing header, one with a null value and one with an empty value all give an empty string.
std::string HttpRequest::GetHeader(std::string_view key) const {
    const HeaderMap::Value* value = Headers.Find(key);
    return value != nullptr && *value ? **value : std::string();
}

void HttpRequest::SetConnectIp(std::optional<std::string> ip, std::string_view channel) {
    Ip = std::move(ip);
    if (channel.empty()) return;
    // Path and query of the current URL: everything from the first "/" after the authority.
    const std::size_t scheme = Url.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    // The search starts behind "://" so that its slashes do not match. A query may follow the host
    // directly, so "?" ends the authority as well.
    const std::size_t pathStart = Url.find_first_of("/?", start);
    Url = std::string(channel) + (pathStart == std::string::npos ? std::string() : Url.substr(pathStart));
}

void HttpRequest::SetLowSpeedThreshold(std::int64_t speed, std::int64_t time) {
    _LowSpeedLimit = speed;
    _LowSpeedTime = time;
}

// Calls add up until the next begin: (0, 499) and then (1000) give "0-499,1000-". An end below the
// start leaves the range open.
void HttpRequest::SetRange(std::int64_t start, std::int64_t end) {
    if (!Range.empty()) Range += ',';
    Range += std::to_string(start);
    Range += '-';
    if (end >= start) Range += std::to_string(end);
}

void HttpRequest::Configure() {
    CheckNative(netlib_set_http_request_message_id(Handler, MessageId), "netlib_set_http_request_message_id");
    CheckNative(netlib_set_http_request_method(Handler, Method.c_str()), "netlib_set_http_request_method");
    CheckNative(netlib_set_http_request_url(Handler, Url.c_str()), "netlib_set_http_request_url");
    CheckNative(netlib_set_http_request_timeout(Handler, TimeoutMs), "netlib_set_http_request_timeout");
    netlib_set_http_request_connect_timeout_ratio(Handler, ConnectTimeoutRatio);
    netlib_set_http_request_max_retry_count(Handler, MaxRetry);
    netlib_set_http_request_low_speed_threshold(Handler, _LowSpeedLimit, _LowSpeedTime);
    netlib_set_http_request_begin_callback(Handler, Context(), &ProxyBeginRequest);
    netlib_set_http_request_reset_callback(Handler, Context(), &ProxyResetRequest);
    netlib_set_http_request_finish_callback(Handler, Context(), &ProxyFinishRequest);
    netlib_set_http_request_start_response_callback(Handler, Context(), &ProxyStartResponse);
    netlib_set_http_request_capture_header_callback(Handler, Context(), &ProxyCaptureHeader);
    netlib_set_http_request_download_body_callback(Handler, Context(), &ProxyDownloadBody);
    netlib_set_http_request_finish_response_callback(Handler, Context(), &ProxyFinishResponse);
    if (Ip)
        CheckNative(netlib_set_http_request_connect_ip(Handler, Ip->c_str()),
                    "netlib_set_http_request_connect_ip");
    if (Proxy)
        CheckNative(netlib_set_http_request_proxy(Handler, Proxy->c_str()), "netlib_set_http_request_proxy");
    if (CheckResponse)
        netlib_set_http_request_check_response_callback(Handler, Context(), &ProxyCheckResponse);
    // The handle is set up by now, so PrepareRequest can use it. Headers follow afterwards, so
    // those it adds to the map still go out.
    PrepareRequest();
    for (const auto& [key, value] : Headers) AppendHeader(key, value);
}

void HttpRequest::Send() {
    if (RefCount <= 0) throw std::logic_error("HttpRequest.Send: the request is not held");
    if (Handler != nullptr) throw std::logic_error("HttpRequest.Send: the request is already in flight");
    // The finishing send's hold ends when the callback returns; this send needs one of its own.
    if (completing_ && RefCount == 1) Retain();
    // A failure left from the previous send would otherwise turn this one into an Abort.
    failure_.clear();
    NetLibManager* manager = owner();
    Handler = manager != nullptr ? manager->CreateHttpRequestHandler() : nullptr;
    if (Handler == nullptr) {
        // The request ends inside Send here: the callback may run, and the object may be back in
        // its pool, before Send returns.
        Shutdown(ResultCode::Unavailable, kNoHandlerMessage);
        return;
    }
    try {
        Configure();
        CheckNative(netlib_perform_http_request(Handler), "netlib_perform_http_request");
    } catch (...) {
        // Neither Shutdown nor the callback runs on this path. With Handler null again, the caller
        // can send the request once more or discard it.
        manager->ReleaseHttpRequestHandler(Handler);
        Handler = nullptr;
        throw;
    }
}

void HttpRequest::AppendHeader(std::string_view key, const HeaderMap::Value& value) {
    headerLine_.clear();
    HeaderMap::AppendLine(headerLine_, key, value);
    CheckNative(netlib_append_http_request_header(Handler, headerLine_.c_str()),
                "netlib_append_http_request_header");
}

// In flight, this asks the library to stop, and the completion comes through the finish callback
// with the library's result code. Otherwise the request ends at once with Abort, before this
// returns.
void HttpRequest::Abort(std::string_view msg) {
    if (Handler != nullptr) {
        CheckNative(netlib_abort_http_request(Handler, std::string(msg).c_str()),
                    "netlib_abort_http_request");
    } else {
        Shutdown(ResultCode::Abort, msg);
    }
}

// Ends a request that is not in flight, such as one whose Send threw. The callback still runs and
// one hold is given up.
void HttpRequest::Discard(std::string_view msg) {
    if (Handler != nullptr) throw std::logic_error("HttpRequest.Discard: the request is in flight; Abort it");
    Shutdown(ResultCode::Unavailable, msg);
}

// Adds a hold and prepares the object for another send. The previous answer is wiped, response
// bodies included where ResetRequest clears them, so a callback must read what it needs first.
void HttpRequest::Retain() {
    if (RefCount <= 0) throw std::logic_error("HttpRequest.Retain: the request is not held");
    Status = 0;
    Desc.clear();
    ErrorMsg.clear();
    RealUrl.clear();
    Host.clear();
    ++RefCount;
    // Changing the map is enough here, as Configure appends all headers to the next handle.
    for (const auto& [key, value] : RetryHeaders) Headers.Set(key, value);
    RetryHeaders.Clear();
    ResetRequest();
}

void HttpRequest::SetUploadBody(std::span<const std::uint8_t> data) {
    if (Handler == nullptr) throw std::logic_error("HttpRequest.SetUploadBody: no native request");
    CheckNative(netlib_set_http_request_body(Handler, data.data(), static_cast<std::int32_t>(data.size())),
                "netlib_set_http_request_body");
}

void HttpRequest::SetUploadCallback(std::int64_t bytes) {
    if (Handler == nullptr) throw std::logic_error("HttpRequest.SetUploadCallback: no native request");
    // -1 streams a body of unknown length in chunks, 0 sets an empty body, and another value
    // streams that many bytes. Both streaming forms need an override of UploadBody.
    if (bytes == -1) {
        CheckNative(netlib_set_http_request_chunked_body_callback(Handler, Context(), &ProxyUploadBody),
                    "netlib_set_http_request_chunked_body_callback");
    } else if (bytes != 0) {
        CheckNative(netlib_set_http_request_upload_body_callback(Handler, Context(), &ProxyUploadBody, bytes),
                    "netlib_set_http_request_upload_body_callback");
    } else {
        CheckNative(netlib_set_http_request_body(Handler, nullptr, 0), "netlib_set_http_request_body");
    }
}

std::int32_t HttpRequest::UploadBody() {
    throw std::logic_error("HttpRequest.UploadBody is not implemented");
}

void HttpRequest::HandleBegin() {
    // BeginRequest comes first so that an override can still call SetRange for this attempt.
    BeginRequest();
    if (Range.empty()) return;
    CheckNative(netlib_set_http_request_range_header(Handler, Range.c_str()),
                "netlib_set_http_request_range_header");
    // SetRange appends, so a range kept from this attempt would be joined to the next one, as in
    // "0-99,100-".
    Range.clear();
}

void HttpRequest::HandleReset() {
    // Drops what the previous attempt received, so that the next one does not append to it.
    ResetRequest();
    for (const auto& [key, value] : RetryHeaders) {
        const HeaderMap::Value* current = Headers.Find(key);
        if (current != nullptr && *current != value) {
            CheckNative(netlib_remove_http_request_header(Handler, key.c_str()),
                        "netlib_remove_http_request_header");
        }
        // Configure does not run again within a send, so the header goes into both the map and the
        // live handle.
        Headers.Set(key, value);
        AppendHeader(key, value);
    }
    RetryHeaders.Clear();
}

void HttpRequest::HandleFinish(std::int32_t code) {
    // A negative count becomes 0, as -1 would turn into 4294967295 when converted to unsigned. The
    // value replaces the one from Init and applies to a further Send.
    MaxRetry = static_cast<std::uint32_t>(std::max(0, netlib_get_http_request_retry_count(Handler)));
    AssignNative(RealUrl, netlib_get_http_request_real_url(Handler));
    AssignNative(Host, netlib_get_http_request_channel_ip(Handler));
    AssignNative(finishError_, netlib_get_http_request_error_message(Handler));
    NetLibManager* manager = owner();
    if (manager != nullptr) {
        manager->ReleaseHttpRequestHandler(Handler);
    } else {
        netlib_release_http_request(Handler);
    }
    // Must be null before Shutdown runs the callback, because Send refuses a request that still
    // has a handle.
    Handler = nullptr;
    // A recorded failure wins even when the library reports success.
    if (Failed()) {
        Shutdown(ResultCode::Abort, failure_);
    } else {
        Shutdown(static_cast<ResultCode>(code), finishError_);
    }
}

void HttpRequest::Fail(std::string_view reason) {
    // The first reason is kept; later errors of the same send do not replace it.
    if (Failed()) return;
    // Failed() tests for a non-empty text, so an empty reason needs a substitute.
    failure_ = reason.empty() ? std::string_view("request failed") : reason;
    if (Handler != nullptr) netlib_abort_http_request(Handler, failure_.c_str());
}

void HttpRequest::InvokeCallback() {
    NetLibManager* manager = owner();
    // Without a working manager the callback is skipped, but Shutdown still gives up the hold.
    if (!Callback || manager == nullptr || !manager->Working()) return;
    // A callback that throws, whatever it throws, must not keep the request from its pool.
    const bool outer = completing_;
    completing_ = true;
    RunGuarded([this] {
        // Runs a copy, since the callback may replace Callback or call Init, which would destroy
        // the function while it executes.
        const CompletionFn callback = Callback;
        callback();
    });
    // Calls can nest: a Send inside the callback that gets no handle completes at once. Restoring
    // the outer value keeps the flag set for the rest of the outer callback.
    completing_ = outer;
}

void HttpRequest::Shutdown(ResultCode rcode, std::string_view msg) {
    if (RefCount <= 0) throw std::logic_error("HttpRequest is not held (finished twice?)");
    Rcode = rcode;
    // Copied before the callback runs, as msg may view failure_, which a Send inside the callback
    // clears.
    ErrorMsg = msg;
    // A transfer that succeeded with status 404, or with no status at all (0), is reported as
    // Not2xx; 200 to 299 stay Succeeded.
    if (Rcode == ResultCode::Succeeded && (Status < 200 || Status > 299)) Rcode = ResultCode::Not2xx;
    InvokeCallback();
    // A Retain or a new Send during the callback leaves a hold, and the request then skips cleanup
    // and pooling.
    if (--RefCount > 0) return;
    FinishRequest();
    Recycle();  // without an owner, the object stays with whoever made it
}

// Exceptions must not pass through the library's C frames. The step's error becomes the failure
// reason, and Fail is guarded too because storing the text may throw.
template <typename F>
void HttpRequest::RunSendStep(void* context, F&& step) noexcept {
    HttpRequest& self = Self(context);
    std::string error = RunCaught([&] { step(self); });
    if (!error.empty()) RunGuarded([&] { self.Fail(error); });
}

void HttpRequest::ProxyBeginRequest(void* context) {
    RunSendStep(context, [](HttpRequest& self) { self.HandleBegin(); });
}

void HttpRequest::ProxyResetRequest(void* context) {
    RunSendStep(context, [](HttpRequest& self) { self.HandleReset(); });
}

// No send is left to fail at this point, so an error is contained instead of being passed to Fail.
void HttpRequest::ProxyFinishRequest(void* context, std::int32_t result) {
    RunGuarded([&] { Self(context).HandleFinish(result); });
}

void HttpRequest::ProxyStartResponse(void* context, std::int32_t status, const char* reason,
                                     std::int32_t length) {
    RunSendStep(context, [&](HttpRequest& self) {
        self.Status = status;
        // The reason is taken by length, so it needs no terminator; null gives an empty text. Both
        // fields are set before StartResponse so that an override can use them.
        self.Desc.assign(reason != nullptr ? reason : "",
                         reason != nullptr ? static_cast<std::size_t>(length) : 0);
        self.StartResponse();
    });
}

void HttpRequest::ProxyCaptureHeader(void* context, const char* line, std::int32_t length) {
    RunSendStep(context, [&](HttpRequest& self) {
        if (line == nullptr || length <= 0) return;
        if (ParseHeaderLine(std::string_view(line, static_cast<std::size_t>(length)), self.headerKey_,
                            self.headerValue_)) {
            self.CaptureHeader(self.headerKey_, self.headerValue_);
        }
    });
}

void HttpRequest::ProxyDownloadBody(void* context, const std::uint8_t* data, std::int32_t length) {
    RunSendStep(context, [&](HttpRequest& self) {
        // DownloadBody receives just the length, so overrides fetch the bytes through Reader.
        self.Reader.Set(data, length);
        self.DownloadBody(length);
    });
}

const char* HttpRequest::ProxyCheckResponse(void* context) {
    HttpRequest& self = Self(context);
    // An earlier verdict must not decide about this response.
    self.checkVerdict_.clear();
    std::string error = RunCaught([&] {
        if (self.CheckResponse) self.checkVerdict_ = self.CheckResponse();
    });
    // A check that cannot decide rejects the response rather than accepting it.
    if (error.empty()) return self.checkVerdict_.c_str();
    RunGuarded([&] { self.checkVerdict_ = "CheckResponse failed: " + error; });
    // Building the message can itself fail and leave the verdict empty, which would count as
    // acceptance, so a literal stands in.
    return self.checkVerdict_.empty() ? "CheckResponse failed" : self.checkVerdict_.c_str();
}

std::int32_t HttpRequest::ProxyUploadBody(void* context, std::uint8_t* buffer, std::int32_t room) {
    // Stays -1 when UploadBody throws, so the library gets -1 instead of a byte count.
    std::int32_t written = -1;
    RunGuarded([&] {
        HttpRequest& self = Self(context);
        self.Writer.Set(buffer, room);
        written = self.UploadBody();
    });
    return written;
}

void HttpRequest::ProxyFinishResponse(void* context) {
    // An error while closing the response still fails the request, even though the body has
    // arrived.
    RunSendStep(context, [](HttpRequest& self) { self.FinishResponse(); });
}

}  // namespace NetLib
