/*
 * Carries HTTP requests through their attempts on the host's thread, while an I/O thread runs the
 * transfers. Perform only queues a request; Pump then delivers the I/O thread's events, polls
 * waiting lookups and begins queued attempts, which pass through StartAttempt, Route and Submit. A
 * Done event leads to Completed, and from there to Finish or, for a retry, back into the starting
 * queue. The queues hold refs stamped with the request's serial, so a request released inside a
 * callback is recognised as stale afterwards. While a request is Out, its transfer belongs to the
 * I/O thread.
 */
#include "netlib/src/HttpEngine.h"

#include "netlib/src/ChannelTable.h"
#include "netlib/src/EngineSteps.h"
#include "netlib/src/IoThread.h"
#include "netlib/src/Logger.h"
#include "netlib/src/Resolver.h"
#include "netlib/src/UrlParts.h"

namespace netlib {
namespace {

// "host:port:ip,ip" for CURLOPT_RESOLVE, from a comma-separated list.
std::string ResolveEntry(const UrlParts& parts, std::string_view ips) {
    std::string entry = parts.host + ":" + std::to_string(parts.port) + ":";
    bool first = true;
    while (!ips.empty()) {
        // With "a,b" the first pass takes "a" and leaves "b"; the second finds no comma and takes
        // the rest. A trailing comma adds no empty address.
        const size_t comma = ips.find(',');
        const std::string ip(ips.substr(0, comma));
        if (!first) entry += ',';
        entry += BracketIp(ip);
        first = false;
        ips = comma == std::string_view::npos ? std::string_view() : ips.substr(comma + 1);
    }
    return entry;
}

}  // namespace

int32_t HttpEngine::Reset(NetLibHttpRequest& request) {
    if (request.control.state != RequestState::Idle) return NETLIB_BUSY;
    request.Renew();
    return NETLIB_OK;
}

// A request that is not Out goes back to the pool at once; one that is Out can only be marked,
// since its transfer is still in use. Either way the serial moves on, which makes refs left in the
// queues stale.
void HttpEngine::Release(NetLibHttpRequest& request) {
    if (request.control.state == RequestState::Out) {
        // The I/O thread still holds the transfer: it comes back with the Done event.
        context_.io.Abort(&request.transfer, request.transfer.Attempt());
        request.magic = 0;
        ++request.control.serial;
        // The state stays Out, so the Done event still gets past Deliver to Completed, which sees
        // this flag and recycles the request without calling the host.
        request.control.released = true;
        context_.io.Wake();
        return;
    }
    request.magic = 0;
    ++request.control.serial;
    Recycle(request);
}

void HttpEngine::Recycle(NetLibHttpRequest& request) {
    active_.Remove(request);
    request.control.state = RequestState::Idle;
    request.control.released = false;
    pool_.Recycle(&request);
}

// Starts nothing itself: the attempt begins when Pump reaches ProcessStarting. A finish callback
// may perform the same request again, because Finish has already made it Idle.
int32_t HttpEngine::Perform(NetLibHttpRequest& request) {
    if (request.control.state != RequestState::Idle) return NETLIB_BUSY;
    if (context_.shuttingDown) return NETLIB_SHUTTING_DOWN;
    // Room first: a perform that cannot be recorded changes nothing.
    active_.Reserve();
    starting_.reserve(starting_.size() + 1);
    finishing_.reserve(active_.Size() + 1);
    request.results.Clear();
    request.control.StartPerform();
    active_.Add(request);
    starting_.push_back(Ref{&request, request.control.serial});
    return NETLIB_OK;
}

// Asks for the end but does not report it: Completed, Judge and ProcessLookups find the flag later
// and finish the request with this message. The first abort wins, as a second one returns before
// it can replace the text.
void HttpEngine::Abort(NetLibHttpRequest& request, std::string_view message) {
    RequestControl& control = request.control;
    if (control.state == RequestState::Idle || control.abortRequested) return;
    control.abortMessage.assign(message);
    if (control.state == RequestState::Out) context_.io.Abort(&request.transfer, request.transfer.Attempt());
    control.abortRequested = true;
    context_.io.Wake();
}

void HttpEngine::AbortAll(std::string_view message) {
    active_.Snapshot(work_);
    for (const Ref& ref : work_) {
        if (ref.Current()) Abort(*ref.request, message);
    }
    work_.clear();
}

// The order matters: events, lost Done codes and lookups can each put a failed attempt into
// starting_, so ProcessStarting comes last and finds those retries in the same pass.
void HttpEngine::Pump(Clock::time_point now) {
    if (context_.io.Running() && context_.io.Events().Take(batch_)) context_.io.Resume();
    for (const Event& event : batch_.events) {
        StepOrFail(event.transfer->Owner(), finisher(), [&] { Deliver(event); });
    }
    batch_.Clear();
    if (context_.io.Events().TakeLostDone()) DeliverLostDone();
    ProcessLookups(now);
    ProcessStarting(now);
    context_.io.Wake();
}

// Done events the I/O thread could not stage for want of memory; their transfers carry the code.
void HttpEngine::DeliverLostDone() {
    active_.Snapshot(work_);
    for (const Ref& ref : work_) {
        NetLibHttpRequest& request = *ref.request;
        // A negative code means that nothing was lost, as Prepare stores -1; zero is CURLE_OK and
        // a real ending.
        const int code = request.transfer.TakeLostDone();
        if (code < 0 || request.control.state != RequestState::Out) continue;
        StepOrFail(request, finisher(), [&] {
            if (request.control.released) {
                Recycle(request);
            } else {
                Completed(request, static_cast<CURLcode>(code));
            }
        });
    }
    work_.clear();
}

// An event counts only for the attempt that staged it: one left from attempt 1 is dropped once
// attempt 2 is prepared. Done passes even after an abort or release, since Completed must take the
// transfer back; response events are then dropped.
void HttpEngine::Deliver(const Event& event) {
    NetLibHttpRequest& request = event.transfer->Owner();
    if (request.control.state != RequestState::Out || event.attempt != request.transfer.Attempt()) return;
    if (event.kind == EventKind::Done) {
        Completed(request, static_cast<CURLcode>(event.value));
    } else if (!request.control.released && !request.control.abortRequested) {
        DeliverResponseEvent(request, event);
    }
}

void HttpEngine::DeliverResponseEvent(NetLibHttpRequest& request, const Event& event) {
    const char* data = batch_.Data(event);
    const auto length = static_cast<int32_t>(event.length);
    HttpCallbacks& callbacks = request.callbacks;
    switch (event.kind) {
        case EventKind::StartResponse:
            request.responseStarted = true;
            if (callbacks.startResponse) callbacks.startResponse(event.value, data, length);
            break;
        case EventKind::Header:
            if (callbacks.captureHeader) callbacks.captureHeader(data, length);
            break;
        case EventKind::Body:
            if (callbacks.downloadBody)
                callbacks.downloadBody(reinterpret_cast<const uint8_t*>(data), length);
            break;
        case EventKind::UploadWanted:
            FeedUpload(request);
            break;
        case EventKind::Done:
            break;
    }
}

// Answers the UploadWanted event that OnRead staged before it paused the transfer. The callback's
// count is passed on: positive adds bytes, zero ends the upload, negative fails it. Without a
// callback or any room left it stays zero, so the upload ends.
void HttpEngine::FeedUpload(NetLibHttpRequest& request) {
    HttpTransfer& transfer = request.transfer;
    std::vector<uint8_t>& scratch = transfer.UploadScratch();
    const auto room = static_cast<int32_t>(transfer.UploadRoom(static_cast<int64_t>(scratch.size())));
    int32_t written = 0;
    if (room > 0 && request.callbacks.uploadBody) {
        written = request.callbacks.uploadBody(scratch.data(), room);
        if (written > room) written = -1;  // wrote past the room it was given
    }
    // The callback may have aborted or released the request: the transfer goes on only to its end.
    transfer.FeedUpload(scratch.data(), written);
    context_.io.Resume();
}

// Takes the transfer back, copies what the handle knows, closes the response and only then settles
// the result. An abort is looked at before the code, so an aborted request is not retried, nor
// reported as succeeded.
void HttpEngine::Completed(NetLibHttpRequest& request, CURLcode code) {
    if (request.control.released) {
        Recycle(request);
        return;
    }
    // With the state no longer Out, a callback below that releases the request gets it recycled at
    // once, and one that aborts it leaves the transfer alone.
    request.control.state = RequestState::Queued;  // between attempts: the transfer is ours again
    const char* effective = request.transfer.EffectiveUrl();
    if (*effective != '\0') request.results.realUrl.assign(effective);
    request.results.channelIp.assign(request.transfer.PrimaryIp());
    const uint64_t serial = request.control.serial;
    if (request.responseStarted) {
        request.responseStarted = false;
        if (request.callbacks.finishResponse) {
            request.callbacks.finishResponse();
            if (!Ref{&request, serial}.Current()) return;
        }
    }
    if (request.control.abortRequested) {
        Finish(request, NETLIB_RESULT_ABORT, request.control.abortMessage);
    } else if (code != CURLE_OK) {
        AttemptFailed(request, ResultOf(code), request.transfer.ErrorText(code));
    } else {
        Judge(request);
    }
}

// A response came through: the host's verdict accepts or rejects it.
void HttpEngine::Judge(NetLibHttpRequest& request) {
    // The member keeps the last verdict, which would otherwise reject a response that has no
    // checkResponse callback. A null or empty verdict accepts; other text makes a failed attempt.
    // The HTTP status plays no part: a 404 the host does not object to succeeds.
    verdict_.clear();
    if (request.callbacks.checkResponse) {
        const uint64_t serial = request.control.serial;
        const char* verdict = request.callbacks.checkResponse();
        if (verdict != nullptr) verdict_.assign(verdict);
        if (!Ref{&request, serial}.Current()) return;
    }
    if (request.control.abortRequested) {
        Finish(request, NETLIB_RESULT_ABORT, request.control.abortMessage);
    } else if (verdict_.empty()) {
        context_.channels.Served(request.control.route.channelKey, request.control.route.mirror);
        Finish(request, NETLIB_RESULT_SUCCEEDED, "");
    } else {
        AttemptFailed(request, NETLIB_RESULT_EXCEPT, verdict_);
    }
}

void HttpEngine::ProcessStarting(Clock::time_point now) {
    StartQueued(starting_, work_, context_, finisher(),
                [this, now](NetLibHttpRequest& request) { StartAttempt(request, now); });
}

void HttpEngine::StartAttempt(NetLibHttpRequest& request, Clock::time_point now) {
    BeginAttempt(request, context_, now);

    HttpTransfer::Plan& plan = request.plan;
    plan.url = request.control.route.url;
    // swap gives settings the plan's old string in return, the range of an earlier attempt;
    // without the clear below it would be used again.
    plan.range.swap(request.settings.range);  // a range serves one attempt
    request.settings.range.clear();
    plan.caFile = context_.caFile;
    plan.resolve.clear();
    if (Route(request)) Submit(request);
}

// Also the poll for a lookup under way: ProcessLookups calls it in each pass until an answer is
// ready. After false the state tells the cases apart: Resolving means parked in lookups_,
// otherwise AttemptFailed has dealt with the request.
bool HttpEngine::Route(NetLibHttpRequest& request) {
    UrlParts parts;
    if (!UrlParts::Parse(request.plan.url, parts)) {
        AttemptFailed(request, NETLIB_RESULT_ERROR, "bad URL");
        return false;
    }
    // A proxy resolves for itself; a connect IP needs no lookup.
    if (parts.hostIsIp || !request.settings.proxy.empty() || !request.settings.connectIp.empty()) return true;
    const Resolver::Answer answer = context_.resolver.Lookup(parts.host, request.control.lookupSince);
    if (!answer.ready) {
        request.control.state = RequestState::Resolving;
        request.control.lookupHost = parts.host;
        lookups_.push_back(Ref{&request, request.control.serial});
        return false;
    }
    if (answer.ips.empty()) {
        AttemptFailed(request, NETLIB_RESULT_ERROR, "could not resolve host " + parts.host);
        return false;
    }
    request.plan.resolve = ResolveEntry(parts, answer.ips);
    return true;
}

void HttpEngine::ProcessLookups(Clock::time_point now) {
    if (lookups_.empty()) return;
    // Swapped out first, because Route may push the same request into lookups_ while this loop
    // runs.
    work_.swap(lookups_);
    for (const Ref& ref : work_) {
        if (!ref.Current() || ref.request->control.state != RequestState::Resolving) continue;
        NetLibHttpRequest& request = *ref.request;
        // Back to Queued, so that Resolving after Route can only mean it was parked again. Route
        // runs before the deadline check, so an answer ready on the last pass is still used.
        request.control.state = RequestState::Queued;
        StepOrFail(request, finisher(), [&] {
            if (request.control.abortRequested) {
                Finish(request, NETLIB_RESULT_ABORT, request.control.abortMessage);
            } else if (Route(request)) {
                Submit(request);
            } else if (request.control.state == RequestState::Resolving && now >= request.control.deadline) {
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

void HttpEngine::Submit(NetLibHttpRequest& request) {
    std::string error;
    const bool headers = static_cast<bool>(request.callbacks.captureHeader);
    const bool body = static_cast<bool>(request.callbacks.downloadBody);
    if (!request.transfer.Prepare(request.settings, request.plan, headers, body, context_.io.Events(),
                                  error)) {
        AttemptFailed(request, NETLIB_RESULT_ERROR, error);
        return;
    }
    context_.io.Submit(&request.transfer);  // may fail; the request is then still between attempts
    request.control.state = RequestState::Out;
    request.responseStarted = false;
}

void HttpEngine::AttemptFailed(NetLibHttpRequest& request, int32_t result, std::string_view message) {
    request.results.errorMessage.assign(message);
    // maxRetryCount counts the attempts after the first: with 2, retryCount goes 0, 1, 2 and the
    // third failure finishes the request. Shutdown ends the retries early.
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
    // Queued before the reset callback, which comes last since it may release the request; the ref
    // is then stale and nothing here touches the request again.
    starting_.push_back(Ref{&request, request.control.serial});
    if (request.callbacks.reset) request.callbacks.reset();
}

// The request is Idle and off active_ before the finish callback, so the host may perform, reset
// or release it from there. For the same reason nothing may follow the callback.
void HttpEngine::Finish(NetLibHttpRequest& request, int32_t result, std::string_view message) {
    AssignFinalText(request.results.errorMessage, message);
    request.control.state = RequestState::Idle;
    active_.Remove(request);
    Log(NetLibLogType::Request, NetLibLogLevel::Debug, "finished", [&](LogLine& line) {
        line.Add("id", static_cast<int64_t>(request.settings.messageId))
            .AddUrl("url", request.results.realUrl)
            .Add("result", result)
            .Add("retries", static_cast<int64_t>(request.results.retryCount))
            .Add("ip", request.results.channelIp);
    });
    if (request.callbacks.finish) request.callbacks.finish(result);
}

void HttpEngine::FinishAll() {
    batch_.Clear();
    starting_.clear();
    lookups_.clear();
    active_.Snapshot(finishing_);
    for (const Ref& ref : finishing_) {
        NetLibHttpRequest& request = *ref.request;
        // Checked before the ref: a release during this loop makes the ref stale, yet a request
        // marked as released still has to go back to the pool.
        if (request.control.released) {
            Recycle(request);
        } else if (ref.Current()) {
            request.responseStarted = false;
            Finish(request, NETLIB_RESULT_ABORT,
                   request.control.abortRequested ? std::string_view(request.control.abortMessage)
                                                  : kShutdownText);
        }
    }
    finishing_.clear();
}

}  // namespace netlib
