#pragma once

#include <string_view>
#include <vector>

#include "netlib/src/ActiveList.h"
#include "netlib/src/EngineContext.h"
#include "netlib/src/EventQueue.h"
#include "netlib/src/HandlePool.h"
#include "netlib/src/NetLibHttpRequest.h"

namespace netlib {

// The HTTP request state machine, on the thread that calls netlib_handle_response: begins attempts,
// hands them to the I/O thread, delivers their events, and decides retries, failover and finish.
class HttpEngine {
public:
    explicit HttpEngine(EngineContext& context) : context_(context) {}

    NetLibHttpRequest* Create() { return pool_.Acquire(); }
    int32_t Reset(NetLibHttpRequest& request);
    void Release(NetLibHttpRequest& request);
    int32_t Perform(NetLibHttpRequest& request);
    void Abort(NetLibHttpRequest& request, std::string_view message);
    void AbortAll(std::string_view message);

    // One pass of netlib_handle_response.
    void Pump(Clock::time_point now);
    // After the I/O thread stopped: every request still performing finishes with Abort.
    void FinishAll();

private:
    using Ref = RequestRef<NetLibHttpRequest>;

    void Deliver(const Event& event);
    void DeliverLostDone();
    auto finisher() {
        return [this](NetLibHttpRequest& request, int32_t result, std::string_view message) {
            Finish(request, result, message);
        };
    }
    void DeliverResponseEvent(NetLibHttpRequest& request, const Event& event);
    void FeedUpload(NetLibHttpRequest& request);
    void Completed(NetLibHttpRequest& request, CURLcode code);
    void Judge(NetLibHttpRequest& request);
    void ProcessStarting(Clock::time_point now);
    void ProcessLookups(Clock::time_point now);
    void StartAttempt(NetLibHttpRequest& request, Clock::time_point now);
    // True when the attempt may go on; false when it failed or waits for its lookup.
    bool Route(NetLibHttpRequest& request);
    void Submit(NetLibHttpRequest& request);
    void AttemptFailed(NetLibHttpRequest& request, int32_t result, std::string_view message);
    void Finish(NetLibHttpRequest& request, int32_t result, std::string_view message);
    void Recycle(NetLibHttpRequest& request);

    EngineContext& context_;
    HandlePool<NetLibHttpRequest> pool_;
    ActiveList<NetLibHttpRequest> active_;
    std::vector<Ref> starting_;
    std::vector<Ref> lookups_;
    std::vector<Ref> work_;
    // Room for every performing request, made at perform: finishing them all at shutdown needs no memory.
    std::vector<Ref> finishing_;
    EventBatch batch_;
    std::string verdict_;
};

}  // namespace netlib
