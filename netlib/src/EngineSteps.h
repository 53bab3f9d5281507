#pragma once

#include <vector>

#include "netlib/src/ActiveList.h"
#include "netlib/src/ChannelTable.h"
#include "netlib/src/EngineContext.h"
#include "netlib/src/IoThread.h"
#include "netlib/src/RequestCommon.h"
#include "netlib/src/Resolver.h"

// The steps the HTTP and the UDP engine take alike with a request of their own kind.
namespace netlib {

// Queued requests, in perform order: refused while the I/O thread is down, told "begin" (which may
// release or abort them), then started. `work` is scratch space, left empty.
template <class Request, class FinishFn, class StartFn>
void StartQueued(std::vector<RequestRef<Request>>& starting, std::vector<RequestRef<Request>>& work,
                 const EngineContext& context, FinishFn&& finish, StartFn&& start) {
    work.swap(starting);
    for (const RequestRef<Request>& ref : work) {
        if (!ref.Current() || ref.request->control.state != RequestState::Queued) continue;
        Request& request = *ref.request;
        if (!request.control.abortRequested && !context.io.Running()) {
            finish(request, NETLIB_RESULT_ERROR, kNotStartedText);
            continue;
        }
        if (!request.control.abortRequested && request.callbacks.begin) {
            request.callbacks.begin();
            if (!ref.Current()) continue;
        }
        if (request.control.abortRequested) {
            finish(request, NETLIB_RESULT_ABORT, request.control.abortMessage);
            continue;
        }
        start(request);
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
