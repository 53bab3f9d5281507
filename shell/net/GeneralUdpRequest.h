#pragma once

#include "shell/foundation/SlistNode.h"
#include "shell/net/BufferBlock.h"
#include "shell/net/UdpRequest.h"

namespace NetLib {

// A UDP request with both datagrams in blocks: scripts write ReqDatagram (message id first) and read
// RespDatagram in the callback.
class GeneralUdpRequest : public UdpRequest, public Orvane::List::SlistNode<GeneralUdpRequest> {
public:
    // Datagram storage above this is dropped when the request finishes.
    static constexpr std::int32_t kRetainedDatagramBytes = 2048;

    BufferBlock ReqDatagram;
    BufferBlock RespDatagram;

protected:
    void PrepareRequest() override;
    void BeginRequest() override {}
    void ResetRequest() override { RespDatagram.Clear(); }
    void FinishRequest() override;
    void CaptureDatagram(std::int32_t bytes) override;
    bool Recycle() override;
};

}  // namespace NetLib
