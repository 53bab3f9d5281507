#pragma once

#include <cstdint>
#include <string>

#include "netlib/include/netlib.h"
#include "netlib/src/CallbackScope.h"

namespace netlib {

// What the host set on a UDP request handle.
struct UdpSettings {
    uint64_t messageId = 0;
    std::string url;
    uint32_t timeoutMs = 0;
    uint32_t maxRetryCount = 0;
    std::string datagram;

    void Clear() {
        messageId = 0;
        url.clear();
        timeoutMs = 0;
        maxRetryCount = 0;
        datagram.clear();
    }
};

struct UdpCallbacks {
    Callback<NetLibBeginFunc> begin;
    Callback<NetLibResetFunc> reset;
    Callback<NetLibFinishFunc> finish;
    Callback<NetLibCheckResponseFunc> checkResponse;
    Callback<NetLibFillBufferFunc> generateDatagram;
    Callback<NetLibCaptureDatagramFunc> captureDatagram;

    void Clear() { *this = UdpCallbacks{}; }
};

// The largest payload of a UDP datagram over IPv4.
inline constexpr size_t kMaxDatagram = 65507;

}  // namespace netlib
