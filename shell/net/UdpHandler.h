#pragma once

#include <functional>
#include <string>

#include "shell/foundation/SlistNode.h"
#include "shell/net/BufferBlock.h"

namespace NetLib {

// Receives the datagrams that answer no pending request, for one channel or for all. Every handler
// shares one block: the library delivers on the main thread, one datagram at a time, and the block is
// emptied right after the callback, so a callback that keeps the bytes copies them. Owned by the
// network client, which destroys its handlers at shutdown.
class UdpHandler : public Orvane::List::SlistNode<UdpHandler> {
public:
    using DatagramFn = std::function<void(BufferBlock&)>;

    UdpHandler() = default;
    explicit UdpHandler(DatagramFn cb) : Callback(std::move(cb)) {}

    DatagramFn Callback;

    void EnableChannelHandler(const std::string& channel);
    void EnableGlobalHandler();
    void Handle(BufferBlock& data);
    // Takes the registration back from the library (it keeps callbacks past shutdown), then frees the
    // handler.
    void Destroy();

    static BufferBlock& Datagram();

private:
    static void ProxyHandleGenericDatagram(void* context, const std::uint8_t* data, std::int32_t bytes,
                                           std::uint64_t id);

    enum class Scope { None, Channel, Global };
    Scope scope_ = Scope::None;
    std::string channel_;
};

}  // namespace NetLib
