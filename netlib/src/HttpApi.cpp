// The C entry points of HTTP request handles.
#include <string>

#include "netlib/include/netlib.h"
#include "netlib/src/ApiHelpers.h"
#include "netlib/src/Library.h"
#include "netlib/src/NetLibHttpRequest.h"
#include "netlib/src/UrlParts.h"

using netlib::Configure;
using netlib::Library;
using netlib::UploadMode;

namespace {

using Request = NetLibHttpRequest;

// Accepts letters, '-' and '_' only, so "M-SEARCH" passes while "GET /" fails on its space. The
// cast matters because isalpha is undefined for negative char values.
bool ValidMethod(std::string_view method) {
    return !method.empty() && std::all_of(method.begin(), method.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
    });
}

// "Name:value", "Name:" or "Name;" on one line.
bool ValidHeaderLine(std::string_view line) {
    // HeaderName gives "" both for a line without ':' or ';' and for one that starts with either,
    // so the empty check refuses both. A space counts only within the name: "Accept: a b" passes,
    // "My Name:x" does not. A line break is refused anywhere, since it would turn one entry into
    // several header lines.
    const std::string_view name = netlib::HeaderName(line);
    return !name.empty() && name.find(' ') == std::string_view::npos && !netlib::HasLineBreak(line);
}

// The member pointer picks the slot, and Fn is deduced from both the slot and the function, so a
// callback of the wrong type does not compile. The upload callbacks do not come through here
// because they have to change the upload mode together with the slot.
template <class Fn>
int32_t SetCallback(Request* handle, netlib::Callback<Fn> netlib::HttpCallbacks::*slot, void* context,
                    Fn fn) {
    return Configure(handle, [&](Request& request) {
        // A NULL fn stores an empty Callback, which tests false, and so removes an earlier one.
        // The context is kept as a bare pointer and passed as the first argument of each call, so
        // the host must keep it alive for as long as the callback may run.
        request.callbacks.*slot = netlib::Callback<Fn>{context, fn};
        return NETLIB_OK;
    });
}

// Handle and state are checked before the text, so a dead handle reports NETLIB_BAD_HANDLE even
// with a bad text. NULL turns into "", which clears the setting. The view passed to `fill` points
// into the host's memory, so `fill` has to copy it.
template <class Fill>
int32_t SetText(Request* handle, const char* text, Fill&& fill) {
    return Configure(handle, [&](Request& request) {
        if (netlib::HasLineBreak(netlib::TextOrEmpty(text))) return NETLIB_BAD_ARGUMENT;
        fill(request, netlib::TextOrEmpty(text));
        return NETLIB_OK;
    });
}

// Returns a pointer into the request's own string, without a copy: the host must take its own copy
// before the field changes or the handle is reused. NULL means a bad handle, while a live request
// with nothing to report gives "". Configurable is not asked, so results can be read while the
// request is under way.
const char* Text(Request* handle, const std::string netlib::RequestResults::*field) {
    Request* request = Request::From(handle);
    return request != nullptr ? (request->results.*field).c_str() : nullptr;
}

}  // namespace

extern "C" {

NetLibHttpRequest* netlib_create_http_request(void) {
    return netlib::Guarded<NetLibHttpRequest*>(
        nullptr, [&]() -> NetLibHttpRequest* { return Library::Instance().http().Create(); });
}

// Goes to the engine without Configure, so whether the request's present state allows a reset is
// decided by Reset, whose code is returned unchanged.
int32_t netlib_reset_http_request(NetLibHttpRequest* handle) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        Request* request = Request::From(handle);
        return request != nullptr ? Library::Instance().http().Reset(*request) : NETLIB_BAD_HANDLE;
    });
}

int32_t netlib_release_http_request(NetLibHttpRequest* handle) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        // NULL is accepted as with free(), so host clean-up code needs no check. It must be tested
        // before From, whose null result means a bad handle here.
        if (handle == nullptr) return NETLIB_OK;
        Request* request = Request::From(handle);
        if (request == nullptr) return NETLIB_BAD_HANDLE;
        Library::Instance().http().Release(*request);
        return NETLIB_OK;
    });
}

int32_t netlib_perform_http_request(NetLibHttpRequest* handle) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        Request* request = Request::From(handle);
        return request != nullptr ? Library::Instance().http().Perform(*request) : NETLIB_BAD_HANDLE;
    });
}

// Does not pass through Configure, because a request that can no longer be configured is just the
// one a host wants to abort. A NULL message becomes "".
int32_t netlib_abort_http_request(NetLibHttpRequest* handle, const char* message) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        Request* request = Request::From(handle);
        if (request == nullptr) return NETLIB_BAD_HANDLE;
        Library::Instance().http().Abort(*request, netlib::TextOrEmpty(message));
        return NETLIB_OK;
    });
}

// The setters share this layering: Guarded outside, Configure inside. The lambda runs only once
// the handle and state checks have passed, so a refused call leaves the settings as they were.
int32_t netlib_set_http_request_message_id(NetLibHttpRequest* handle, uint64_t id) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return Configure(handle, [&](Request& request) {
            request.settings.messageId = id;
            return NETLIB_OK;
        });
    });
}

int32_t netlib_set_http_request_url(NetLibHttpRequest* handle, const char* url) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        // Refused here because SetText would take NULL as "" and silently clear the URL. This
        // check precedes the handle check, so NULL gives NETLIB_BAD_ARGUMENT even on a dead
        // handle.
        if (url == nullptr) return NETLIB_BAD_ARGUMENT;
        return SetText(handle, url,
                       [](Request& request, std::string_view text) { request.settings.url.assign(text); });
    });
}

int32_t netlib_set_http_request_method(NetLibHttpRequest* handle, const char* method) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return Configure(handle, [&](Request& request) {
            if (!ValidMethod(netlib::TextOrEmpty(method))) return NETLIB_BAD_ARGUMENT;
            // The raw pointer is not NULL here: ValidMethod refuses the empty text that NULL is
            // turned into.
            request.settings.method.assign(method);
            return NETLIB_OK;
        });
    });
}

// BeginAttempt computes a fresh deadline from this value for each attempt, so it bounds one
// attempt and not the whole request: with 1000 ms and one retry, a request may take about 2000 ms.
int32_t netlib_set_http_request_timeout(NetLibHttpRequest* handle, uint32_t timeout_ms) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return Configure(handle, [&](Request& request) {
            request.settings.timeoutMs = timeout_ms;
            return NETLIB_OK;
        });
    });
}

int32_t netlib_set_http_request_connect_timeout_ratio(NetLibHttpRequest* handle, float ratio) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return Configure(handle, [&](Request& request) {
            request.settings.connectTimeoutRatio = ratio;
            return NETLIB_OK;
        });
    });
}

int32_t netlib_set_http_request_max_retry_count(NetLibHttpRequest* handle, uint32_t count) {
    return netlib::Guarded<int32_t>(-1, [&]() -> int32_t {
        return Configure(handle, [&](Request& request) {
            request.settings.maxRetryCount = count;
            return NETLIB_OK;
        });
    });
}

int32_t netlib_set_http_request_low_speed_threshold(NetLibHttpRequest* handle, int64_t bytes_per_second,
                                                    int64_t seconds) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return Configure(handle, [&](Request& request) {
            // Both values are checked before either is stored, so the limit and the time in the
            // settings come from the same call. Zero is accepted for both.
            if (bytes_per_second < 0 || seconds < 0) return NETLIB_BAD_ARGUMENT;
            request.settings.lowSpeedLimit = bytes_per_second;
            request.settings.lowSpeedTime = seconds;
            return NETLIB_OK;
        });
    });
}

int32_t netlib_set_http_request_connect_ip(NetLibHttpRequest* handle, const char* ip) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return Configure(handle, [&](Request& request) {
            const std::string address(netlib::TextOrEmpty(ip));
            // NULL or "" clears the setting; anything else must be an IP literal, so a host name
            // is refused.
            if (!address.empty() && !netlib::IsIpLiteral(address)) return NETLIB_BAD_ARGUMENT;
            request.settings.connectIp = address;
            return NETLIB_OK;
        });
    });
}

int32_t netlib_set_http_request_proxy(NetLibHttpRequest* handle, const char* proxy) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return SetText(handle, proxy,
                       [](Request& request, std::string_view text) { request.settings.proxy.assign(text); });
    });
}

int32_t netlib_set_http_request_range_header(NetLibHttpRequest* handle, const char* range) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return SetText(handle, range,
                       [](Request& request, std::string_view text) { request.settings.range.assign(text); });
    });
}

int32_t netlib_set_http_request_body(NetLibHttpRequest* handle, const void* data, int32_t length) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return Configure(handle, [&](Request& request) {
            // The sign has to be checked before the cast to size_t, where -1 would become a huge
            // length. NULL data is fine with length 0, which sets an empty body.
            if (length < 0 || (length > 0 && data == nullptr)) return NETLIB_BAD_ARGUMENT;
            request.settings.body.assign(static_cast<const char*>(data), static_cast<size_t>(length));
            // The bytes were copied above, so the host may free its buffer once the call returns.
            // The mode is Buffer even for an empty body, and it replaces a streamed or chunked
            // upload set earlier: of the body setters, the last call decides.
            request.settings.upload = UploadMode::Buffer;
            return NETLIB_OK;
        });
    });
}

int32_t netlib_append_http_request_header(NetLibHttpRequest* handle, const char* line) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return Configure(handle, [&](Request& request) {
            if (!ValidHeaderLine(netlib::TextOrEmpty(line))) return NETLIB_BAD_ARGUMENT;
            // The line is not NULL here, because ValidHeaderLine refuses "". Nothing in this
            // function looks for an entry of the same name, so a host that wants to replace a
            // header should remove the old one first.
            request.settings.headers.Append(line);
            return NETLIB_OK;
        });
    });
}

int32_t netlib_remove_http_request_header(NetLibHttpRequest* handle, const char* name) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return Configure(handle, [&](Request& request) {
            const std::string_view wanted = netlib::TextOrEmpty(name);
            // An empty name must not reach the comparison, where it would match an entry for which
            // HeaderName finds no name.
            if (wanted.empty()) return NETLIB_BAD_ARGUMENT;
            // Names are compared whole and without regard to case: "content-type" matches both
            // "Content-Type:a" and "Content-Type;". HeaderName leaves out the separator, so a
            // wanted name of "Host:" matches nothing.
            request.settings.headers.RemoveIf(
                [&](const std::string& line) { return netlib::SameName(netlib::HeaderName(line), wanted); });
            return NETLIB_OK;
        });
    });
}

// StartQueued runs this callback just before it starts the request, and skips it for a request
// already aborted. The callback may abort or release the request, which then does not start.
int32_t netlib_set_http_request_begin_callback(NetLibHttpRequest* handle, void* context, NetLibBeginFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return SetCallback(handle, &netlib::HttpCallbacks::begin, context, fn);
    });
}

int32_t netlib_set_http_request_reset_callback(NetLibHttpRequest* handle, void* context, NetLibResetFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return SetCallback(handle, &netlib::HttpCallbacks::reset, context, fn);
    });
}

int32_t netlib_set_http_request_finish_callback(NetLibHttpRequest* handle, void* context,
                                                NetLibFinishFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return SetCallback(handle, &netlib::HttpCallbacks::finish, context, fn);
    });
}

int32_t netlib_set_http_request_start_response_callback(NetLibHttpRequest* handle, void* context,
                                                        NetLibStartResponseFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return SetCallback(handle, &netlib::HttpCallbacks::startResponse, context, fn);
    });
}

int32_t netlib_set_http_request_capture_header_callback(NetLibHttpRequest* handle, void* context,
                                                        NetLibCaptureHeaderFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return SetCallback(handle, &netlib::HttpCallbacks::captureHeader, context, fn);
    });
}

int32_t netlib_set_http_request_download_body_callback(NetLibHttpRequest* handle, void* context,
                                                       NetLibDownloadBodyFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return SetCallback(handle, &netlib::HttpCallbacks::downloadBody, context, fn);
    });
}

int32_t netlib_set_http_request_finish_response_callback(NetLibHttpRequest* handle, void* context,
                                                         NetLibFinishResponseFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return SetCallback(handle, &netlib::HttpCallbacks::finishResponse, context, fn);
    });
}

int32_t netlib_set_http_request_check_response_callback(NetLibHttpRequest* handle, void* context,
                                                        NetLibCheckResponseFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return SetCallback(handle, &netlib::HttpCallbacks::checkResponse, context, fn);
    });
}

int32_t netlib_set_http_request_upload_body_callback(NetLibHttpRequest* handle, void* context,
                                                     NetLibFillBufferFunc fn, int64_t length) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return Configure(handle, [&](Request& request) {
            // The length is checked even when fn is NULL, so a call that only removes the callback
            // still has to pass 0 or more.
            if (length < 0) return NETLIB_BAD_ARGUMENT;
            request.callbacks.uploadBody = netlib::Callback<NetLibFillBufferFunc>{context, fn};
            // A NULL fn sets the mode to None, whichever setter chose the mode before. A body
            // stored by netlib_set_http_request_body is not erased, but the mode no longer selects
            // it.
            request.settings.upload = fn != nullptr ? UploadMode::Streamed : UploadMode::None;
            request.settings.uploadLength = length;
            return NETLIB_OK;
        });
    });
}

// Uses the same uploadBody slot as the streamed upload, so the later of the two calls replaces the
// earlier one's callback. There is no length to pass, and uploadLength keeps whatever value it
// had; only the mode tells the two kinds apart.
int32_t netlib_set_http_request_chunked_body_callback(NetLibHttpRequest* handle, void* context,
                                                      NetLibFillBufferFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return Configure(handle, [&](Request& request) {
            request.callbacks.uploadBody = netlib::Callback<NetLibFillBufferFunc>{context, fn};
            request.settings.upload = fn != nullptr ? UploadMode::Chunked : UploadMode::None;
            return NETLIB_OK;
        });
    });
}

int32_t netlib_get_http_request_retry_count(NetLibHttpRequest* handle) {
    return netlib::Guarded<int32_t>(-1, [&]() -> int32_t {
        Request* request = Request::From(handle);
        // 0 means that no retry has happened, so -1 is free to mark a bad handle.
        return request != nullptr ? static_cast<int32_t>(request->results.retryCount) : -1;
    });
}

const char* netlib_get_http_request_real_url(NetLibHttpRequest* handle) {
    return netlib::Guarded<const char*>(
        nullptr, [&]() -> const char* { return Text(handle, &netlib::RequestResults::realUrl); });
}

// BeginAttempt clears this field, so after a retry has begun the address of the previous attempt
// is gone and "" is returned until a new one is set.
const char* netlib_get_http_request_channel_ip(NetLibHttpRequest* handle) {
    return netlib::Guarded<const char*>(
        nullptr, [&]() -> const char* { return Text(handle, &netlib::RequestResults::channelIp); });
}

// A non-NULL result does not by itself mean an error: a live request without a message returns "",
// so the host should test for an empty text too.
const char* netlib_get_http_request_error_message(NetLibHttpRequest* handle) {
    return netlib::Guarded<const char*>(
        nullptr, [&]() -> const char* { return Text(handle, &netlib::RequestResults::errorMessage); });
}

}  // extern "C"
