#pragma once

#include <cstdint>

#include "netlib/src/HttpSettings.h"
#include "netlib/src/HttpTransfer.h"
#include "netlib/src/RequestCommon.h"

// An HTTP request handle: what the host set, where the request stands, and its libcurl transfer.
struct NetLibHttpRequest {
    static constexpr uint32_t kLive = 0x4E4C4854U;  // "NLHT"

    // The handle behind `handle`, or null when it is no live HTTP request handle.
    static NetLibHttpRequest* From(NetLibHttpRequest* handle) {
        return handle != nullptr && handle->magic == kLive ? handle : nullptr;
    }

    void Renew() {
        magic = kLive;
        settings.Clear();
        callbacks.Clear();
        results.Clear();
        control.state = netlib::RequestState::Idle;
    }
    // Settings may change unless an attempt has gone out.
    bool Configurable() const {
        return control.state == netlib::RequestState::Idle || control.state == netlib::RequestState::Queued;
    }

    uint32_t magic = 0;
    netlib::HttpSettings settings;
    netlib::HttpCallbacks callbacks;
    netlib::RequestResults results;
    netlib::RequestControl control;
    netlib::HttpTransfer::Plan plan;
    bool responseStarted = false;
    netlib::HttpTransfer transfer{*this};
};
