/*
 * Runs a request on a native handle and counts holds so that the object can be used again. Init
 * takes a hold, and Send creates, configures and starts a handle; when the library finishes,
 * HandleFinish copies the results, releases the handle and calls Shutdown. Shutdown runs the
 * completion callback and drops one hold, then either resets the request or finishes and recycles
 * it. A non-null Handler marks a request in flight, and Send, Abort and Discard decide by it.
 */
#include "shell/net/UdpRequest.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "shell/net/NativeCall.h"
#include "shell/net/NetLibManager.h"

namespace NetLib {

namespace {

UdpRequest& Self(void* context) {
    return *static_cast<UdpRequest*>(context);
}

}  // namespace

// Clears what an earlier use left, callbacks included, so SetCallback and SetCheckResponse must
// come after it. From a count of 0 it gives the one hold that Send requires and Shutdown takes
// back.
void UdpRequest::Init(std::uint64_t messageId, std::string_view url, std::uint32_t timeout_ms,
                      std::uint32_t retry) {
    MessageId = messageId;
    Url = url;
    TimeoutMs = timeout_ms;
    MaxRetry = retry;
    Rcode = ResultCode::Unknown;
    Callback = nullptr;
    CheckResponse = nullptr;
    ErrorMsg.clear();
    RealUrl.clear();
    Host.clear();
    ++RefCount;
}

// PrepareRequest comes last, with Handler already set, so an override can call SetUploadDatagram
// or SetUploadCallback from it. CheckResponse must be set before Send, because its native callback
// is registered only if it exists by now.
void UdpRequest::Configure() {
    CheckNative(netlib_set_udp_request_message_id(Handler, MessageId), "netlib_set_udp_request_message_id");
    CheckNative(netlib_set_udp_request_url(Handler, Url.c_str()), "netlib_set_udp_request_url");
    CheckNative(netlib_set_udp_request_timeout(Handler, TimeoutMs), "netlib_set_udp_request_timeout");
    netlib_set_udp_request_max_retry_count(Handler, MaxRetry);
    netlib_set_udp_request_begin_callback(Handler, Context(), &ProxyBeginRequest);
    netlib_set_udp_request_reset_callback(Handler, Context(), &ProxyResetRequest);
    netlib_set_udp_request_finish_callback(Handler, Context(), &ProxyFinishRequest);
    netlib_set_udp_request_capture_datagram_callback(Handler, Context(), &ProxyCaptureDatagram);
    if (CheckResponse)
        netlib_set_udp_request_check_response_callback(Handler, Context(), &ProxyCheckResponse);
    PrepareRequest();
}

// Sent again from its own callback with RefCount 1, the request goes to 2; the Shutdown still
// running brings it back to 1, which is the new send's hold.
void UdpRequest::Send() {
    if (RefCount <= 0) throw std::logic_error("UdpRequest.Send: the request is not held");
    if (Handler != nullptr) throw std::logic_error("UdpRequest.Send: the request is already in flight");
    // The finishing send's hold ends when the callback returns; this send needs one of its own.
    if (completing_ && RefCount == 1) Retain();
    NetLibManager* manager = owner();
    Handler = manager != nullptr ? manager->CreateUdpRequestHandler() : nullptr;
    // Without a handle the request ends right here: the completion callback runs before Send
    // returns, and the hold is used up.
    if (Handler == nullptr) {
        Shutdown(ResultCode::Unavailable, kNoHandlerMessage);
        return;
    }
    try {
        Configure();
        CheckNative(netlib_perform_udp_request(Handler), "netlib_perform_udp_request");
    } catch (...) {
        // Shutdown does not run on this path, so the caller gets the exception, keeps the hold and
        // can send again once Handler is null.
        manager->ReleaseUdpRequestHandler(Handler);
        Handler = nullptr;
        throw;
    }
}

// In flight, this only asks the library to abort, and the handle and hold stay until HandleFinish.
// Otherwise the request ends at once, and its callback runs inside this call.
void UdpRequest::Abort(std::string_view msg) {
    if (Handler != nullptr) {
        CheckNative(netlib_abort_udp_request(Handler, std::string(msg).c_str()), "netlib_abort_udp_request");
    } else {
        Shutdown(ResultCode::Abort, msg);
    }
}

void UdpRequest::Discard(std::string_view msg) {
    if (Handler != nullptr) throw std::logic_error("UdpRequest.Discard: the request is in flight; Abort it");
    Shutdown(ResultCode::Unavailable, msg);
}

// Adds a hold to one that exists; it cannot revive a request whose count has reached 0. Read the
// texts of the last result first, since they are cleared here.
void UdpRequest::Retain() {
    if (RefCount <= 0) throw std::logic_error("UdpRequest.Retain: the request is not held");
    ErrorMsg.clear();
    RealUrl.clear();
    Host.clear();
    ++RefCount;
}

void UdpRequest::SetUploadDatagram(std::span<const std::uint8_t> data) {
    if (Handler == nullptr) throw std::logic_error("UdpRequest.SetUploadDatagram: no native request");
    CheckNative(netlib_set_udp_request_datagram(Handler, data.data(), static_cast<std::int32_t>(data.size())),
                "netlib_set_udp_request_datagram");
}

void UdpRequest::SetUploadCallback(std::int32_t /*bytes*/) {
    if (Handler == nullptr) throw std::logic_error("UdpRequest.SetUploadCallback: no native request");
    CheckNative(netlib_set_udp_request_generate_datagram_callback(Handler, Context(), &ProxyGenerateDatagram),
                "netlib_set_udp_request_generate_datagram_callback");
}

std::int32_t UdpRequest::GenerateDatagram() {
    throw std::logic_error("UdpRequest.GenerateDatagram is not implemented");
}

void UdpRequest::HandleFinish(std::int32_t code) {
    // From here on MaxRetry holds the library's retry count, with negatives raised to 0, instead
    // of the limit given to Init.
    MaxRetry = static_cast<std::uint32_t>(std::max(0, netlib_get_udp_request_retry_count(Handler)));
    AssignNative(RealUrl, netlib_get_udp_request_real_url(Handler));
    AssignNative(Host, netlib_get_udp_request_channel_ip(Handler));
    AssignNative(finishError_, netlib_get_udp_request_error_message(Handler));
    NetLibManager* manager = owner();
    if (manager != nullptr) {
        manager->ReleaseUdpRequestHandler(Handler);
    } else {
        netlib_release_udp_request(Handler);
    }
    // Cleared before Shutdown so that the completion callback can call Send, which refuses while a
    // handle is set.
    Handler = nullptr;
    Shutdown(static_cast<ResultCode>(code), finishError_);
}

void UdpRequest::Shutdown(ResultCode rcode, std::string_view msg) {
    if (RefCount <= 0) throw std::logic_error("UdpRequest is not held (finished twice?)");
    Rcode = rcode;
    ErrorMsg = msg;
    InvokeCallback();
    // The count is read after the callback, so a Retain or a new Send made there is included: 2
    // drops to 1 and resets, 1 drops to 0 and finishes.
    if (--RefCount > 0) {
        ResetRequest();
        return;
    }
    FinishRequest();
    Recycle();  // without an owner, the object stays with whoever made it
}

void UdpRequest::InvokeCallback() {
    if (!Callback) return;
    // A callback that throws, whatever it throws, must not keep the request from its pool.
    const bool outer = completing_;
    completing_ = true;
    RunGuarded([this] {
        // The copy keeps the function alive while it runs, even if it calls SetCallback or Init
        // and so replaces the member.
        const CompletionFn callback = Callback;
        callback();
    });
    completing_ = outer;
}

void UdpRequest::ProxyBeginRequest(void* context) {
    RunGuarded([&] { Self(context).BeginRequest(); });
}

void UdpRequest::ProxyResetRequest(void* context) {
    RunGuarded([&] { Self(context).ResetRequest(); });
}

void UdpRequest::ProxyFinishRequest(void* context, std::int32_t result) {
    RunGuarded([&] { Self(context).HandleFinish(result); });
}

const char* UdpRequest::ProxyCheckResponse(void* context) {
    UdpRequest& self = Self(context);
    // The verdict is kept in a member because the returned pointer must outlive this call; it
    // holds until the next check.
    self.checkVerdict_.clear();
    std::string error = RunCaught([&] {
        if (self.CheckResponse) self.checkVerdict_ = self.CheckResponse();
    });
    // A check that cannot decide rejects the answer rather than accepting it.
    if (error.empty()) return self.checkVerdict_.c_str();
    // Building the message can itself run out of memory, so it is guarded too, and the fixed text
    // below stands in if nothing was stored.
    RunGuarded([&] { self.checkVerdict_ = "CheckResponse failed: " + error; });
    return self.checkVerdict_.empty() ? "CheckResponse failed" : self.checkVerdict_.c_str();
}

std::int32_t UdpRequest::ProxyGenerateDatagram(void* context, std::uint8_t* buffer, std::int32_t room) {
    // This stays -1 when GenerateDatagram throws, as the base version does.
    std::int32_t written = -1;
    RunGuarded([&] {
        UdpRequest& self = Self(context);
        self.Writer.Set(buffer, room);
        written = self.GenerateDatagram();
    });
    return written;
}

void UdpRequest::ProxyCaptureDatagram(void* context, const std::uint8_t* data, std::int32_t length) {
    RunGuarded([&] {
        UdpRequest& self = Self(context);
        self.Reader.Set(data, length);
        self.CaptureDatagram(length);
    });
}

}  // namespace NetLib
