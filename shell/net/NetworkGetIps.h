#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace NetLib {

// Asks the library for the addresses of `host`: set host, Notify(), then poll isDone() once per frame
// and read ips() when it is true. The lookup's state outlives this object, so dropping it while a
// lookup runs is safe.
class NetworkGetIps {
public:
    using IpList = std::vector<std::optional<std::string>>;

    std::string host;

    void Notify();
    bool isDone() const { return state_->done.load(std::memory_order_acquire); }
    // Each entry a normalised IPv4 or IPv6 address, or empty where the answer held no address; no list
    // when nothing came back. Read it only after isDone().
    const std::optional<IpList>& ips() const { return state_->ips; }

    // "1.2.3.4,\"::1\",x" -> 1.2.3.4, ::1, (none).
    static IpList ParseIps(std::string_view text);

private:
    struct State {
        std::optional<IpList> ips;
        std::atomic<bool> done{false};
    };

    static void ProxyGetDomainIp(void* context, const char* host, const char* ips);

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace NetLib
