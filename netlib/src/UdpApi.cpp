// The C entry points of UDP request handles.
#include <string>

#include "netlib/include/netlib.h"
#include "netlib/src/ApiHelpers.h"
#include "netlib/src/Library.h"
#include "netlib/src/NetLibUdpRequest.h"

using netlib::Configure;
using netlib::Library;

namespace {

using Request = NetLibUdpRequest;

// Stores a callback with its context in the slot that the member pointer picks, so one body serves
// all the callback setters below.
template <class Fn>
int32_t SetCallback(Request* handle, netlib::Callback<Fn> netlib::UdpCallbacks::*slot, void* context, Fn fn) {
    return Configure(handle, [&](Request& request) {
        request.callbacks.*slot = netlib::Callback<Fn>{context, fn};
        return NETLIB_OK;
    });
}

// Null means a dead handle; an empty text means that nothing is recorded. The pointer leads into
// the handle's own string and holds only until that string changes, for example at the next
// perform.
const char* Text(Request* handle, const std::string netlib::RequestResults::*field) {
    Request* request = Request::From(handle);
    return request != nullptr ? (request->results.*field).c_str() : nullptr;
}

}  // namespace

extern "C" {

NetLibUdpRequest* netlib_create_udp_request(void) {
    return netlib::Guarded<NetLibUdpRequest*>(
        nullptr, [&]() -> NetLibUdpRequest* { return Library::Instance().udp().Create(); });
}

// Works on an idle request only; one that performs gives NETLIB_BUSY.
int32_t netlib_reset_udp_request(NetLibUdpRequest* handle) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        Request* request = Request::From(handle);
        return request != nullptr ? Library::Instance().udp().Reset(*request) : NETLIB_BAD_HANDLE;
    });
}

// Ends a performing request without its finish callback. Null is accepted and does nothing, while
// a handle without the live magic number is refused.
int32_t netlib_release_udp_request(NetLibUdpRequest* handle) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        if (handle == nullptr) return NETLIB_OK;
        Request* request = Request::From(handle);
        if (request == nullptr) return NETLIB_BAD_HANDLE;
        Library::Instance().udp().Release(*request);
        return NETLIB_OK;
    });
}

// Queues the request and returns; the attempts are made from the engine's Pump. A second request
// with the same message id is refused while the first performs.
int32_t netlib_perform_udp_request(NetLibUdpRequest* handle) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        Request* request = Request::From(handle);
        return request != nullptr ? Library::Instance().udp().Perform(*request) : NETLIB_BAD_HANDLE;
    });
}

// Only marks the request: the finish callback comes from a pass of the engine, not from this call.
// An idle request is left alone, and the result is still NETLIB_OK.
int32_t netlib_abort_udp_request(NetLibUdpRequest* handle, const char* message) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        Request* request = Request::From(handle);
        if (request == nullptr) return NETLIB_BAD_HANDLE;
        Library::Instance().udp().Abort(*request, netlib::TextOrEmpty(message));
        return NETLIB_OK;
    });
}

// The id keys the match of answers: it cannot change while the request performs.
int32_t netlib_set_udp_request_message_id(NetLibUdpRequest* handle, uint64_t id) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        Request* request = Request::From(handle);
        if (request == nullptr) return NETLIB_BAD_HANDLE;
        // Stricter than Configurable, which also admits Queued. The engine files the request in
        // performing_ under this id and erases it by the same id, so a change in between would
        // leave the old entry behind.
        if (request->control.state != netlib::RequestState::Idle) return NETLIB_BUSY;
        request->settings.messageId = id;
        return NETLIB_OK;
    });
}

int32_t netlib_set_udp_request_url(NetLibUdpRequest* handle, const char* url) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return Configure(handle, [&](Request& request) {
            // The URL is not parsed here: one with another scheme than udp, or with port 0, is
            // accepted and fails in the engine's Route.
            if (url == nullptr || netlib::HasLineBreak(url)) return NETLIB_BAD_ARGUMENT;
            request.settings.url.assign(url);
            return NETLIB_OK;
        });
    });
}

int32_t netlib_set_udp_request_timeout(NetLibUdpRequest* handle, uint32_t timeout_ms) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return Configure(handle, [&](Request& request) {
            // Zero means no deadline, as DeadlineAfter turns it into max(). The limit holds for
            // one attempt, so retries can lengthen the total wait.
            request.settings.timeoutMs = timeout_ms;
            return NETLIB_OK;
        });
    });
}

int32_t netlib_set_udp_request_max_retry_count(NetLibUdpRequest* handle, uint32_t count) {
    return netlib::Guarded<int32_t>(-1, [&]() -> int32_t {
        return Configure(handle, [&](Request& request) {
            // Counts the retries after the first attempt: with 2, up to three attempts are made
            // before the request fails for good.
            request.settings.maxRetryCount = count;
            return NETLIB_OK;
        });
    });
}

int32_t netlib_set_udp_request_datagram(NetLibUdpRequest* handle, const void* data, int32_t length) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return Configure(handle, [&](Request& request) {
            // Null data is accepted with length 0, which clears the datagram. The sign is tested
            // before the casts, since a negative length would become a huge size.
            if (length < 0 || static_cast<size_t>(length) > netlib::kMaxDatagram ||
                (length > 0 && data == nullptr)) {
                return NETLIB_BAD_ARGUMENT;
            }
            request.settings.datagram.assign(static_cast<const char*>(data), static_cast<size_t>(length));
            return NETLIB_OK;
        });
    });
}

int32_t netlib_set_udp_request_begin_callback(NetLibUdpRequest* handle, void* context, NetLibBeginFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return SetCallback(handle, &netlib::UdpCallbacks::begin, context, fn);
    });
}

// Called for each retry, after the failed attempt and before the next one begins.
int32_t netlib_set_udp_request_reset_callback(NetLibUdpRequest* handle, void* context, NetLibResetFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return SetCallback(handle, &netlib::UdpCallbacks::reset, context, fn);
    });
}

// Called when the request is already idle, so the callback may perform, reset or release the same
// handle.
int32_t netlib_set_udp_request_finish_callback(NetLibUdpRequest* handle, void* context, NetLibFinishFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return SetCallback(handle, &netlib::UdpCallbacks::finish, context, fn);
    });
}

// A null or empty text from the callback accepts the answer; other text fails the attempt and
// becomes its error message.
int32_t netlib_set_udp_request_check_response_callback(NetLibUdpRequest* handle, void* context,
                                                       NetLibCheckResponseFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return SetCallback(handle, &netlib::UdpCallbacks::checkResponse, context, fn);
    });
}

// Takes the place of the fixed datagram: the engine calls it for each attempt and expects the
// number of bytes written, at least 1.
int32_t netlib_set_udp_request_generate_datagram_callback(NetLibUdpRequest* handle, void* context,
                                                          NetLibFillBufferFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return SetCallback(handle, &netlib::UdpCallbacks::generateDatagram, context, fn);
    });
}

// Sees the raw answer before the check callback does. The bytes lie in the engine's receive
// buffer, so the host must copy what it wants to keep.
int32_t netlib_set_udp_request_capture_datagram_callback(NetLibUdpRequest* handle, void* context,
                                                         NetLibCaptureDatagramFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        return SetCallback(handle, &netlib::UdpCallbacks::captureDatagram, context, fn);
    });
}

// Counts retries, not attempts: 0 after a request that succeeded at once, and -1 for a dead
// handle.
int32_t netlib_get_udp_request_retry_count(NetLibUdpRequest* handle) {
    return netlib::Guarded<int32_t>(-1, [&]() -> int32_t {
        Request* request = Request::From(handle);
        return request != nullptr ? static_cast<int32_t>(request->results.retryCount) : -1;
    });
}

const char* netlib_get_udp_request_real_url(NetLibUdpRequest* handle) {
    return netlib::Guarded<const char*>(
        nullptr, [&]() -> const char* { return Text(handle, &netlib::RequestResults::realUrl); });
}

const char* netlib_get_udp_request_channel_ip(NetLibUdpRequest* handle) {
    return netlib::Guarded<const char*>(
        nullptr, [&]() -> const char* { return Text(handle, &netlib::RequestResults::channelIp); });
}

const char* netlib_get_udp_request_error_message(NetLibUdpRequest* handle) {
    return netlib::Guarded<const char*>(
        nullptr, [&]() -> const char* { return Text(handle, &netlib::RequestResults::errorMessage); });
}

}  // extern "C"
