#pragma once

#include <cstdint>
#include <string>

#include "netlib/src/RequestCommon.h"
#include "netlib/src/UdpSettings.h"

namespace netlib {
class UdpEndpoint;
}

// A UDP request handle: what the host set, where the request stands, and its current datagram.
struct NetLibUdpRequest {
    static constexpr uint32_t kLive = 0x4E4C5544U;  // "NLUD"

    static NetLibUdpRequest* From(NetLibUdpRequest* handle) {
        return handle != nullptr && handle->magic == kLive ? handle : nullptr;
    }

    void Renew() {
        magic = kLive;
        settings.Clear();
        callbacks.Clear();
        results.Clear();
        control.state = netlib::RequestState::Idle;
    }
    bool Configurable() const {
        return control.state == netlib::RequestState::Idle || control.state == netlib::RequestState::Queued;
    }

    uint32_t magic = 0;
    netlib::UdpSettings settings;
    netlib::UdpCallbacks callbacks;
    netlib::RequestResults results;
    netlib::RequestControl control;
    std::string outgoing;  // the datagram of the current attempt
    netlib::UdpEndpoint* endpoint = nullptr;
    int port = 0;
};
