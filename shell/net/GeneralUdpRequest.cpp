/*
 * Hands the request datagram to the native UDP request, copies the answer into RespDatagram, and
 * trims both blocks before the object returns to the manager's pool.
 */
#include "shell/net/GeneralUdpRequest.h"

#include "shell/net/NativeCall.h"
#include "shell/net/NetLibManager.h"

namespace NetLib {

void GeneralUdpRequest::PrepareRequest() {
    // An empty datagram is passed on too, with a length of 0.
    CheckNative(netlib_set_udp_request_datagram(Handler, ReqDatagram.content().data(), ReqDatagram.Bytes()),
                "netlib_set_udp_request_datagram");
}

void GeneralUdpRequest::FinishRequest() {
    ReqDatagram.Reset(kRetainedDatagramBytes);
    RespDatagram.Reset(kRetainedDatagramBytes);
}

void GeneralUdpRequest::CaptureDatagram(std::int32_t bytes) {
    RespDatagram.Hold(bytes);
    Reader.Read(RespDatagram.writable(), 0, bytes);
    RespDatagram.Commit(bytes);
}

bool GeneralUdpRequest::Recycle() {
    NetLibManager* manager = owner();
    if (manager == nullptr) return false;
    manager->ReleaseGeneralUdpRequest(this);
    return true;
}

}  // namespace NetLib
