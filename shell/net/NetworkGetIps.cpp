/*
 * Looks up a host's addresses through the library and normalises its comma-separated answer.
 * Notify makes a fresh State and gives the library its own share of it, which ProxyGetDomainIp
 * fills and then releases. The release store to done pairs with the acquire load in isDone, so a
 * poller that sees true also sees the finished list.
 */
#include "shell/net/NetworkGetIps.h"

#include <arpa/inet.h>

#include "netlib.h"
#include "shell/net/NativeCall.h"
#include "shell/net/NetLibManager.h"

namespace NetLib {

namespace {

// One pair of surrounding quotes is dropped, then inet_pton and inet_ntop rewrite the text, so
// "0:0:0:0:0:0:0:1" comes out as "::1".
std::optional<std::string> NormalisedAddress(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    const std::string part(text);
    char out[INET6_ADDRSTRLEN] = {};
    in_addr v4{};
    if (inet_pton(AF_INET, part.c_str(), &v4) == 1)
        return std::string(inet_ntop(AF_INET, &v4, out, sizeof out));
    in6_addr v6{};
    if (inet_pton(AF_INET6, part.c_str(), &v6) == 1)
        return std::string(inet_ntop(AF_INET6, &v6, out, sizeof out));
    return std::nullopt;
}

}  // namespace

NetworkGetIps::IpList NetworkGetIps::ParseIps(std::string_view text) {
    IpList ips;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        ips.push_back(
            NormalisedAddress(text.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos) return ips;
        start = comma + 1;
    }
}

void NetworkGetIps::Notify() {
    state_ = std::make_shared<State>();
    NetLibManager* manager = NetLibManager::Instance();
    if (manager == nullptr || !manager->Working()) {
        state_->done.store(true, std::memory_order_release);
        return;
    }
    // The pin: a share of the state that the callback gives back.
    auto* pin = new std::shared_ptr<State>(state_);
    const std::int32_t code = netlib_get_domain_ip_async(pin, host.c_str(), &ProxyGetDomainIp);
    if (code != NETLIB_OK) {
        // The call was refused, so the pin is freed here; done is set before CheckNative, which
        // may throw, so that pollers stop waiting.
        delete pin;
        state_->done.store(true, std::memory_order_release);
        CheckNative(code, "netlib_get_domain_ip_async");
    }
}

void NetworkGetIps::ProxyGetDomainIp(void* context, const char* /*host*/, const char* ips) {
    std::unique_ptr<std::shared_ptr<State>> pin(static_cast<std::shared_ptr<State>*>(context));
    State& state = **pin;
    try {
        if (ips != nullptr && *ips != '\0') state.ips = ParseIps(ips);
    } catch (...) {
        state.ips.reset();  // out of memory on a library thread: report no addresses
    }
    state.done.store(true, std::memory_order_release);
}

}  // namespace NetLib
