/*
 * Passes datagrams from the library to a C++ callback. Enabling a handler registers its raw
 * pointer as the context; the static proxy gets it back, copies the bytes into the shared block
 * and calls Handle. The library holds that pointer until Destroy clears the registration.
 */
#include "shell/net/UdpHandler.h"

#include "shell/net/NativeCall.h"

namespace NetLib {

BufferBlock& UdpHandler::Datagram() {
    static BufferBlock datagram;
    return datagram;
}

void UdpHandler::EnableChannelHandler(const std::string& channel) {
    CheckNative(netlib_set_channel_handle_generic_datagram_callback(channel.c_str(), this,
                                                                    &ProxyHandleGenericDatagram),
                "netlib_set_channel_handle_generic_datagram_callback");
    // The scope is recorded after the check, so if CheckNative throws, Destroy will not undo a
    // registration that was never made.
    scope_ = Scope::Channel;
    channel_ = channel;
}

void UdpHandler::EnableGlobalHandler() {
    CheckNative(netlib_set_global_handle_generic_datagram_callback(this, &ProxyHandleGenericDatagram),
                "netlib_set_global_handle_generic_datagram_callback");
    scope_ = Scope::Global;
}

// The handler must have been made with new, and nobody may use it after this call.
void UdpHandler::Destroy() {
    if (scope_ == Scope::Channel)
        netlib_set_channel_handle_generic_datagram_callback(channel_.c_str(), nullptr, nullptr);
    if (scope_ == Scope::Global) netlib_set_global_handle_generic_datagram_callback(nullptr, nullptr);
    delete this;
}

void UdpHandler::Handle(BufferBlock& data) {
    // Emptied even when the callback throws, so the next datagram starts clean.
    struct Emptied {
        BufferBlock& block;
        ~Emptied() { block.Clear(); }
    } emptied{data};
    if (Callback) Callback(data);
}

void UdpHandler::ProxyHandleGenericDatagram(void* context, const std::uint8_t* data, std::int32_t bytes,
                                            std::uint64_t /*id*/) {
    // The guard keeps an exception from unwinding into the library that made the call.
    RunGuarded([&] {
        BufferBlock& datagram = Datagram();
        datagram.Clear();
        datagram.AppendData(std::span<const std::uint8_t>(data, static_cast<std::size_t>(bytes)));
        static_cast<UdpHandler*>(context)->Handle(datagram);
    });
}

}  // namespace NetLib
