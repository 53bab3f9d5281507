/*
 * Carries UDP requests to their end in passes. Perform files a request under its message id and
 * queues it; each Pump reads answers, expires attempts, looks again at parked lookups and starts
 * what is queued. An attempt builds its datagram, finds its address and goes out on a shared
 * socket, and an answer, a refusal or a time-out leads to Finish or back into the queue. The lists
 * hold refs with a serial, so an entry whose request was released or performed anew is skipped.
 * Nothing here locks the engine's state, so calls must not overlap between threads.
 */
#include "netlib/src/UdpEngine.h"

#include "netlib/src/ChannelTable.h"
#include "netlib/src/EngineSteps.h"
#include "netlib/src/IoThread.h"
#include "netlib/src/Logger.h"
#include "netlib/src/Resolver.h"
#include "netlib/src/UrlParts.h"

namespace netlib {
namespace {

// Datagrams read from one socket in one pass, so that a flood cannot hold the caller's thread.
constexpr int kReceiveBudget = 256;

// "A,B" gives "A"; without a comma find returns npos and the whole text is taken. The view points
// into the argument and must not outlive it.
std::string_view FirstIp(std::string_view ips) {
    return ips.substr(0, ips.find(','));
}

}  // namespace

UdpEngine::UdpEngine(EngineContext& context) : context_(context), receiveBuffer_(kMaxDatagram + 1) {}

int32_t UdpEngine::Reset(NetLibUdpRequest& request) {
    if (request.control.state != RequestState::Idle) return NETLIB_BUSY;
    request.Renew();
    return NETLIB_OK;
}

// No finish callback runs. The raised serial makes refs still in starting_ or lookups_ stale, and
// Renew does not reset it, so they stay stale when the object is used again. Recycling comes last,
// after performing_ has let go of the pointer.
void UdpEngine::Release(NetLibUdpRequest& request) {
    request.magic = 0;
    ++request.control.serial;
    if (request.control.state != RequestState::Idle) Forget(request);
    request.control.state = RequestState::Idle;
    pool_.Recycle(&request);
}

void UdpEngine::Forget(NetLibUdpRequest& request) {
    active_.Remove(request);
    const auto found = performing_.find(request.settings.messageId);
    if (found != performing_.end() && found->second == &request) performing_.erase(found);
}

int32_t UdpEngine::Perform(NetLibUdpRequest& request) {
    if (request.control.state != RequestState::Idle) return NETLIB_BUSY;
    if (context_.shuttingDown) return NETLIB_SHUTTING_DOWN;
    // Room first: a perform that cannot be recorded changes nothing.
    active_.Reserve();
    starting_.reserve(starting_.size() + 1);
    // FinishAll fills finishing_ from active_; with 3 active requests this keeps room for 4, the
    // new one included.
    finishing_.reserve(active_.Size() + 1);
    if (!performing_.emplace(request.settings.messageId, &request).second) return NETLIB_DUPLICATE_ID;
    request.results.Clear();
    request.control.StartPerform();
    active_.Add(request);
    starting_.push_back(Ref{&request, request.control.serial});
    return NETLIB_OK;
}

// Nothing of a UDP request is on another thread: it finishes in the next pass.
void UdpEngine::Abort(NetLibUdpRequest& request, std::string_view message) {
    RequestControl& control = request.control;
    if (control.state == RequestState::Idle || control.abortRequested) return;
    control.abortMessage.assign(message);
    // Reserved before the flag is set: if this throws, abortRequested is still false and the abort
    // can be repeated.
    starting_.reserve(starting_.size() + 1);
    control.abortRequested = true;
    // A queued request is already in line or in the middle of a step, so it gets no second ref.
    // Leaving Out or Resolving also makes Dispatch, Expire and ProcessLookups pass the request by.
    if (control.state != RequestState::Queued) {
        control.state = RequestState::Queued;
        starting_.push_back(Ref{&request, control.serial});
    }
}

void UdpEngine::AbortAll(std::string_view message) {
    active_.Snapshot(work_);
    for (const Ref& ref : work_) {
        if (ref.Current()) Abort(*ref.request, message);
    }
    work_.clear();
}

void UdpEngine::SetChannelHandler(const std::string& channel, Callback<NetLibGenericDatagramFunc> handler) {
    if (handler) {
        channelHandlers_[channel] = handler;
    } else {
        // The channel's datagrams fall back to the global handler in Dispatch.
        channelHandlers_.erase(channel);
    }
}

// The order matters. Answers already in a socket are read before deadlines are checked, so a late
// pass does not time out an answered request. Retries queued by the first three steps can start in
// the last one, while a lookup parked there is looked at in the next pass.
void UdpEngine::Pump(Clock::time_point now) {
    Receive();
    Expire(now);
    ProcessLookups(now);
    ProcessStarting(now);
}

void UdpEngine::Receive() {
    // Endpoints are only added while attempts start, never inside this walk's callbacks.
    for (const auto& endpoint : endpoints_) {
        for (int budget = kReceiveBudget; budget > 0; --budget) {
            const long received = endpoint->Receive(receiveBuffer_.data(), receiveBuffer_.size());
            if (received == -2) {
                // The read has used up the error, so the loop goes on to datagrams behind it; the
                // refusal still costs one unit of the budget.
                Refused(*endpoint);
                continue;
            }
            if (received < 0) break;
            Dispatch(*endpoint, receiveBuffer_.data(), static_cast<int32_t>(received));
        }
    }
}

void UdpEngine::Dispatch(const UdpEndpoint& endpoint, const uint8_t* data, int32_t length) {
    const uint64_t id = parser_ != nullptr ? parser_(data, length) : 0;
    if (parser_ != nullptr) {
        const auto found = performing_.find(id);
        // An answer that comes while its request waits for the next attempt no longer counts and
        // goes to the handlers.
        if (found != performing_.end() && found->second->control.state == RequestState::Out) {
            NetLibUdpRequest& request = *found->second;
            StepOrFail(request, finisher(), [&] { Answered(request, data, length); });
            return;
        }
    }
    const auto channel = channelHandlers_.find(endpoint.channelKey());
    const Callback<NetLibGenericDatagramFunc>& handler =
        channel != channelHandlers_.end() ? channel->second : globalHandler_;
    if (handler) {
        handler(data, length, id);
        return;
    }
    Log(NetLibLogType::Request, NetLibLogLevel::Debug, "datagram dropped", [&](LogLine& line) {
        line.Add("id", static_cast<int64_t>(id)).Add("ip", endpoint.ip()).Add("bytes", length);
    });
}

void UdpEngine::Answered(NetLibUdpRequest& request, const uint8_t* data, int32_t length) {
    const uint64_t serial = request.control.serial;
    // Queued while the callbacks run, so that an abort from within them only sets the flag, which
    // is tested below, and adds no ref. The serial is compared after each callback because the
    // host may have released the request in it.
    request.control.state = RequestState::Queued;
    if (request.callbacks.captureDatagram) {
        request.callbacks.captureDatagram(data, length);
        if (!Ref{&request, serial}.Current()) return;
    }
    verdict_.clear();
    if (!request.control.abortRequested && request.callbacks.checkResponse) {
        const char* verdict = request.callbacks.checkResponse();
        if (verdict != nullptr) verdict_.assign(verdict);
        if (!Ref{&request, serial}.Current()) return;
    }
    // An abort wins over the verdict, even over a good one.
    if (request.control.abortRequested) {
        Finish(request, NETLIB_RESULT_ABORT, request.control.abortMessage);
    } else if (verdict_.empty()) {
        context_.channels.Served(request.control.route.channelKey, request.control.route.mirror);
        Finish(request, NETLIB_RESULT_SUCCEEDED, "");
    } else {
        AttemptFailed(request, NETLIB_RESULT_EXCEPT, verdict_);
    }
}

// Callbacks may add to or erase from performing_ during a walk, so the walks run over this copy.
// Each ref is checked again when its turn comes.
void UdpEngine::WalkPerforming() {
    work_.clear();
    for (const auto& [id, request] : performing_) {
        if (request->control.state == RequestState::Out)
            work_.push_back(Ref{request, request->control.serial});
    }
}

// The refusal belongs to the socket and not to one datagram, so each request that is out on this
// endpoint fails its attempt.
void UdpEngine::Refused(const UdpEndpoint& endpoint) {
    WalkPerforming();
    for (const Ref& ref : work_) {
        NetLibUdpRequest& request = *ref.request;
        if (!ref.Current() || request.control.state != RequestState::Out || request.endpoint != &endpoint)
            continue;
        request.control.state = RequestState::Queued;
        StepOrFail(request, finisher(), [&] {
            AttemptFailed(request, NETLIB_RESULT_ERROR, "connection refused by " + endpoint.ip());
        });
    }
    work_.clear();
}

// Covers attempts on the network only; ProcessLookups times those that wait for a lookup. A
// deadline of max() does not pass.
void UdpEngine::Expire(Clock::time_point now) {
    WalkPerforming();
    for (const Ref& ref : work_) {
        NetLibUdpRequest& request = *ref.request;
        if (!ref.Current() || request.control.state != RequestState::Out || now < request.control.deadline)
            continue;
        request.control.state = RequestState::Queued;
        StepOrFail(request, finisher(),
                   [&] { AttemptFailed(request, NETLIB_RESULT_TIMEOUT, "no answer in time"); });
    }
    work_.clear();
}

void UdpEngine::ProcessStarting(Clock::time_point now) {
    StartQueued(starting_, work_, context_, finisher(),
                [this, now](NetLibUdpRequest& request) { StartAttempt(request, now); });
}

void UdpEngine::StartAttempt(NetLibUdpRequest& request, Clock::time_point now) {
    BeginAttempt(request, context_, now);
    if (BuildDatagram(request)) Route(request);
}

bool UdpEngine::BuildDatagram(NetLibUdpRequest& request) {
    if (!request.callbacks.generateDatagram) {
        // Copied per attempt, so a datagram set while the request waits for a retry goes out with
        // that retry. An empty one is sent as it is, while a generator that writes nothing fails
        // the attempt.
        request.outgoing = request.settings.datagram;
        return true;
    }
    request.outgoing.resize(kMaxDatagram);
    const uint64_t serial = request.control.serial;
    const int32_t written = request.callbacks.generateDatagram(
        reinterpret_cast<uint8_t*>(request.outgoing.data()), static_cast<int32_t>(kMaxDatagram));
    // The callback released the request: false keeps StartAttempt from touching it again.
    if (!Ref{&request, serial}.Current()) return false;
    if (written <= 0 || static_cast<size_t>(written) > kMaxDatagram) {
        AttemptFailed(request, NETLIB_RESULT_ERROR, "generate_datagram callback failed");
        return false;
    }
    request.outgoing.resize(static_cast<size_t>(written));
    return true;
}

void UdpEngine::Route(NetLibUdpRequest& request) {
    UrlParts parts;
    if (!UrlParts::Parse(request.results.realUrl, parts) || parts.scheme != "udp" || parts.port == 0) {
        AttemptFailed(request, NETLIB_RESULT_ERROR, "bad UDP URL");
        return;
    }
    request.port = parts.port;
    if (parts.hostIsIp) {
        Send(request, parts.host);
        return;
    }
    const Resolver::Answer answer = context_.resolver.Lookup(parts.host, request.control.lookupSince);
    if (!answer.ready) {
        // Parked: ProcessLookups calls Route again in later passes until there is an answer or the
        // deadline has passed.
        request.control.state = RequestState::Resolving;
        request.control.lookupHost = parts.host;
        lookups_.push_back(Ref{&request, request.control.serial});
    } else if (answer.ips.empty()) {
        AttemptFailed(request, NETLIB_RESULT_ERROR, "could not resolve host " + parts.host);
    } else {
        Send(request, std::string(FirstIp(answer.ips)));
    }
}

void UdpEngine::ProcessLookups(Clock::time_point now) {
    if (lookups_.empty()) return;
    // Route may park a request again during the walk, so the walk takes the old list and new refs
    // go into the emptied one.
    work_.swap(lookups_);
    for (const Ref& ref : work_) {
        if (!ref.Current() || ref.request->control.state != RequestState::Resolving) continue;
        NetLibUdpRequest& request = *ref.request;
        request.control.state = RequestState::Queued;
        StepOrFail(request, finisher(), [&] {
            if (request.control.abortRequested) {
                Finish(request, NETLIB_RESULT_ABORT, request.control.abortMessage);
                return;
            }
            Route(request);
            // Tested after Route, so an answer that is ready is used even when the deadline has
            // passed.
            if (request.control.state == RequestState::Resolving && now >= request.control.deadline) {
                // Route parked it again at the back; the attempt's time is up.
                lookups_.pop_back();
                request.control.state = RequestState::Queued;
                AttemptFailed(request, NETLIB_RESULT_TIMEOUT,
                              "lookup of " + request.control.lookupHost + " timed out");
            }
        });
    }
    work_.clear();
}

// Requests with the same channel, address and port share a socket. The same address under another
// channel gets its own, so Dispatch can tell which channel a datagram belongs to. The list owns
// the endpoints through unique_ptr, so the pointers given out stay valid as it grows.
UdpEndpoint* UdpEngine::EndpointFor(const std::string& channelKey, const std::string& ip, int port,
                                    std::string& error) {
    for (const auto& endpoint : endpoints_) {
        if (endpoint->Matches(channelKey, ip, port)) return endpoint.get();
    }
    std::unique_ptr<UdpEndpoint> opened = UdpEndpoint::Open(channelKey, ip, port, error);
    if (opened == nullptr) return nullptr;
    endpoints_.push_back(std::move(opened));
    return endpoints_.back().get();
}

void UdpEngine::Send(NetLibUdpRequest& request, const std::string& ip) {
    std::string error;
    // Set before the send, so a failed attempt reports its address too.
    request.results.channelIp = ip;
    UdpEndpoint* endpoint = EndpointFor(request.control.route.channelKey, ip, request.port, error);
    if (endpoint == nullptr || !endpoint->Send(request.outgoing.data(), request.outgoing.size(), error)) {
        AttemptFailed(request, NETLIB_RESULT_ERROR, error);
        return;
    }
    request.endpoint = endpoint;
    request.control.state = RequestState::Out;
}

// Either queues the next attempt or finishes the request; during shutdown there is no retry. The
// reset callback comes last, when the retry is already recorded, because it may release the
// request.
void UdpEngine::AttemptFailed(NetLibUdpRequest& request, int32_t result, std::string_view message) {
    request.results.errorMessage.assign(message);
    const bool retry = request.results.retryCount < request.settings.maxRetryCount && !context_.shuttingDown;
    Log(NetLibLogType::Request, retry ? NetLibLogLevel::Info : NetLibLogLevel::Warn, "attempt failed",
        [&](LogLine& line) {
            line.Add("id", static_cast<int64_t>(request.settings.messageId))
                .AddUrl("url", request.results.realUrl)
                .Add("result", result)
                .Add("error", message)
                .Add("retry", static_cast<int64_t>(request.results.retryCount));
        });
    if (!retry) {
        Finish(request, result, message);
        return;
    }
    ++request.results.retryCount;
    request.control.state = RequestState::Queued;
    starting_.push_back(Ref{&request, request.control.serial});
    if (request.callbacks.reset) request.callbacks.reset();
}

// The request gives up its id and turns idle before its callback runs, so the callback may perform
// it again under the same id or release it. For that reason the log line comes first, and nothing
// may touch the request after the call.
void UdpEngine::Finish(NetLibUdpRequest& request, int32_t result, std::string_view message) {
    AssignFinalText(request.results.errorMessage, message);
    Forget(request);
    request.control.state = RequestState::Idle;
    request.endpoint = nullptr;
    Log(NetLibLogType::Request, NetLibLogLevel::Debug, "finished", [&](LogLine& line) {
        line.Add("id", static_cast<int64_t>(request.settings.messageId))
            .AddUrl("url", request.results.realUrl)
            .Add("result", result)
            .Add("retries", static_cast<int64_t>(request.results.retryCount));
    });
    if (request.callbacks.finish) request.callbacks.finish(result);
}

void UdpEngine::FinishAll() {
    starting_.clear();
    lookups_.clear();
    active_.Snapshot(finishing_);
    for (const Ref& ref : finishing_) {
        if (!ref.Current()) continue;
        NetLibUdpRequest& request = *ref.request;
        Finish(
            request, NETLIB_RESULT_ABORT,
            request.control.abortRequested ? std::string_view(request.control.abortMessage) : kShutdownText);
    }
    finishing_.clear();
    // The sockets close only after the requests have dropped their endpoint pointers in Finish.
    endpoints_.clear();
}

}  // namespace netlib
