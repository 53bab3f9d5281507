/*
 * Signs a POST from the request's current fields, then lets GeneralHttpRequest do the sending
 * work. Init sets the user id and server time and empties Addition, so an Addition has to be
 * assigned after Init and before the send. PrepareRequest and ResetRequest both store the
 * signature before they run the base step.
 */
#include "shell/net/ApiServerHttpRequest.h"

#include "shell/net/HttpSignature.h"
#include "shell/net/NetLibManager.h"
#include "shell/startup/PackageSettings.h"

namespace NetLib {

namespace {

const std::string& Secret() {
    return PackageSettings::Current().net.signatureSecret;
}

}  // namespace

void ApiServerHttpRequest::Init(std::uint64_t userid, std::int64_t serverTime, std::uint64_t messageId,
                                std::string_view url, std::uint32_t timeout_ms, std::uint32_t retry) {
    GeneralHttpRequest::Init(messageId, url, "POST", timeout_ms, retry);
    UserId = userid;
    Addition.reset();
    ServerTime = serverTime;
}

std::string ApiServerHttpRequest::Signature(std::string_view header, std::string_view secret,
                                            bool retry) const {
    HttpSignature::Input input;
    input.headerName = header;
    input.method = Method;
    input.url = Url;
    input.headers = &Headers;
    // Null leaves the retry headers out of the signed input, as for the signature PrepareRequest
    // makes.
    input.retryHeaders = retry ? &RetryHeaders : nullptr;
    input.body = ReqBody.content();
    input.serverTime = ServerTime;
    input.addition = Addition ? std::string_view(*Addition) : std::string_view();
    input.userId = UserId;
    input.secret = secret;
    return HttpSignature::Compute(input).headerValue;
}

void ApiServerHttpRequest::PrepareRequest() {
    SetHeader(SignatureHeader, Signature(SignatureHeader, Secret(), false));
    GeneralHttpRequest::PrepareRequest();
}

void ApiServerHttpRequest::ResetRequest() {
    // With no retry headers the signature already set is kept. Otherwise the new one is stored as
    // a retry header too.
    if (!RetryHeaders.empty()) SetRetryHeader(SignatureHeader, Signature(SignatureHeader, Secret(), true));
    GeneralHttpRequest::ResetRequest();
}

bool ApiServerHttpRequest::Recycle() {
    NetLibManager* manager = owner();
    if (manager == nullptr) return false;
    manager->ReleaseApiServerHttpRequest(this);
    return true;
}

}  // namespace NetLib
