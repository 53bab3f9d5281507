#pragma once

#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "netlib/src/ActiveList.h"
#include "netlib/src/ApiHelpers.h"
#include "netlib/src/ChannelTable.h"
#include "netlib/src/EngineContext.h"
#include "netlib/src/IoThread.h"
#include "netlib/src/RequestCommon.h"
#include "netlib/src/Resolver.h"

// The steps the HTTP and the UDP engine take alike with a request of their own kind.
namespace netlib {

// Ends `message` in `out`; when even that cannot be allocated, the out-of-memory text (short enough
// to need no allocation) takes its place, so that finishing a request never fails.
inline void AssignFinalText(std::string& out, std::string_view message) noexcept {
    try {
        out.assign(message);
    } catch (const std::bad_alloc&) {
        out.assign(kNoMemoryText);
    }
}

// One request's step of a pass. An allocation that fails inside ends that request, when it is between
// attempts, with an error; the pass goes on with the other requests. A request that is out (its
// transfer or datagram on the way) comes back through its answer, its Done event or its deadline.
template <class Request, class FinishFn, class Step>
void StepOrFail(Request& request, FinishFn&& finish, Step&& step) {
    const RequestRef<Request> ref{&request, request.control.serial};
    try {
        step();
    } catch (const std::bad_alloc&) {
        if (!ref.Current()) return;
        const RequestState state = request.control.state;
        if (state == RequestState::Queued || state == RequestState::Resolving)
            finish(request, NETLIB_RESULT_ERROR, kNoMemoryText);
    }
}

// Queued requests, in perform order: refused while the I/O thread is down, told "begin" (which may
// release or abort them), then started. `work` is scratch space, left empty.
template <class Request, class FinishFn, class StartFn>
void StartQueued(std::vector<RequestRef<Request>>& starting, std::vector<RequestRef<Request>>& work,
                 const EngineContext& context, FinishFn&& finish, StartFn&& start) {
    work.swap(starting);
    for (const RequestRef<Request>& ref : work) {
        if (!ref.Current() || ref.request->control.state != RequestState::Queued) continue;
        Request& request = *ref.request;
        StepOrFail(request, finish, [&] {
            if (!request.control.abortRequested && !context.io.Running()) {
                finish(request, NETLIB_RESULT_ERROR, kNotStartedText);
                return;
            }
            if (!request.control.abortRequested && request.callbacks.begin) {
                request.callbacks.begin();
                if (!ref.Current()) return;
            }
            if (request.control.abortRequested) {
                finish(request, NETLIB_RESULT_ABORT, request.control.abortMessage);
                return;
            }
            start(request);
        });
    }
    work.clear();
}

// An attempt's route (this retry's mirror), deadline and results reset.
template <class Request>
void BeginAttempt(Request& request, EngineContext& context, Clock::time_point now) {
    RequestControl& control = request.control;
    context.channels.Resolve(request.settings.url, request.results.retryCount, control.route);
    control.deadline = DeadlineAfter(now, request.settings.timeoutMs);
    control.lookupSince = context.resolver.Generation();
    request.results.realUrl = control.route.url;
    request.results.channelIp.clear();
}

}  // namespace netlib
