#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "netlib/src/ActiveList.h"
#include "netlib/src/EngineContext.h"
#include "netlib/src/HandlePool.h"
#include "netlib/src/NetLibUdpRequest.h"
#include "netlib/src/UdpEndpoint.h"

namespace netlib {

// UDP requests and generic datagrams, all on the thread that calls netlib_handle_response: each pass
// reads what the sockets hold, matches answers to performing requests by message id, expires
// attempts, retries on the next mirror, and sends the attempts that were begun.
class UdpEngine {
public:
    explicit UdpEngine(EngineContext& context);

    NetLibUdpRequest* Create() { return pool_.Acquire(); }
    int32_t Reset(NetLibUdpRequest& request);
    void Release(NetLibUdpRequest& request);
    int32_t Perform(NetLibUdpRequest& request);
    void Abort(NetLibUdpRequest& request, std::string_view message);
    void AbortAll(std::string_view message);

    void SetParser(NetLibParseMessageIdFunc parser) { parser_ = parser; }
    void SetChannelHandler(const std::string& channel, Callback<NetLibGenericDatagramFunc> handler);
    void SetGlobalHandler(Callback<NetLibGenericDatagramFunc> handler) { globalHandler_ = handler; }

    void Pump(Clock::time_point now);
    // At shutdown: every request still performing finishes with Abort; the sockets close.
    void FinishAll();

private:
    using Ref = RequestRef<NetLibUdpRequest>;

    void Receive();
    void Dispatch(const UdpEndpoint& endpoint, const uint8_t* data, int32_t length);
    void Answered(NetLibUdpRequest& request, const uint8_t* data, int32_t length);
    void Refused(const UdpEndpoint& endpoint);
    void Expire(Clock::time_point now);
    void ProcessStarting(Clock::time_point now);
    void ProcessLookups(Clock::time_point now);
    void StartAttempt(NetLibUdpRequest& request, Clock::time_point now);
    bool BuildDatagram(NetLibUdpRequest& request);
    void Route(NetLibUdpRequest& request);
    void Send(NetLibUdpRequest& request, const std::string& ip);
    UdpEndpoint* EndpointFor(const std::string& channelKey, const std::string& ip, int port,
                             std::string& error);
    void AttemptFailed(NetLibUdpRequest& request, int32_t result, std::string_view message);
    void Finish(NetLibUdpRequest& request, int32_t result, std::string_view message);
    auto finisher() {
        return [this](NetLibUdpRequest& request, int32_t result, std::string_view message) {
            Finish(request, result, message);
        };
    }
    void Forget(NetLibUdpRequest& request);
    void WalkPerforming();

    EngineContext& context_;
    HandlePool<NetLibUdpRequest> pool_;
    ActiveList<NetLibUdpRequest> active_;
    std::unordered_map<uint64_t, NetLibUdpRequest*> performing_;  // by message id
    std::vector<Ref> starting_;
    std::vector<Ref> lookups_;
    std::vector<Ref> work_;
    // Room for every performing request, made at perform: finishing them all at shutdown needs no memory.
    std::vector<Ref> finishing_;
    std::vector<std::unique_ptr<UdpEndpoint>> endpoints_;
    std::unordered_map<std::string, Callback<NetLibGenericDatagramFunc>> channelHandlers_;
    Callback<NetLibGenericDatagramFunc> globalHandler_;
    NetLibParseMessageIdFunc parser_ = nullptr;
    std::vector<uint8_t> receiveBuffer_;
    std::string verdict_;
};

}  // namespace netlib
