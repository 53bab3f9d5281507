/*
 * Tags a datagram just before the general UDP send step runs. Hash doubles as the done marker:
 * Init empties it, Signature fills it, and PrepareRequest signs only while it is empty.
 * ReqDatagram therefore has to be complete before the first PrepareRequest, because later changes
 * get no new tag.
 */
#include "shell/net/ApiServerUdpRequest.h"

#include "shell/net/NetLibManager.h"
#include "shell/net/UdpSignature.h"
#include "shell/startup/PackageSettings.h"

namespace NetLib {

void ApiServerUdpRequest::Init(std::uint64_t userid, std::uint64_t messageId, std::string_view url,
                               std::uint32_t timeout_ms, std::uint32_t retry) {
    UdpRequest::Init(messageId, url, timeout_ms, retry);
    UserId = userid;
    BodyLength = 0;
    Hash.reset();
}

void ApiServerUdpRequest::Signature(std::string_view secret) {
    Hash = UdpSignature::Sign(ReqDatagram, secret, UserId, BodyLength);
}

void ApiServerUdpRequest::PrepareRequest() {
    if (!Hash) Signature(PackageSettings::Current().net.signatureSecret);
    GeneralUdpRequest::PrepareRequest();
}

bool ApiServerUdpRequest::Recycle() {
    NetLibManager* manager = owner();
    if (manager == nullptr) return false;
    manager->ReleaseApiServerUdpRequest(this);
    return true;
}

}  // namespace NetLib
