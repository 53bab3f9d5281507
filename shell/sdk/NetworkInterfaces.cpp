/*
 * Lists the machine's network interfaces by walking the linked list from getifaddrs and folding it
 * into one record per interface name. Each entry's socket address is turned into text, and
 * families other than IPv4 and IPv6 contribute no address. Failures of either system call are
 * thrown as std::system_error.
 */
#include "shell/sdk/NetworkInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <system_error>

namespace NimboSDK {

namespace {

// The address's text, or nothing for families other than IPv4 and IPv6 (link-layer entries).
std::optional<InterfaceAddress> AddressOf(const sockaddr* address) {
    // INET6_ADDRSTRLEN covers the longest IPv6 text with its terminator, so the shorter IPv4 form
    // fits as well.
    char text[INET6_ADDRSTRLEN] = {};
    const void* raw = nullptr;
    AddressFamily family = AddressFamily::IPv4;
    if (address->sa_family == AF_INET) {
        // The family decides which structure really lies behind the generic pointer, so it must be
        // checked before the cast.
        raw = &reinterpret_cast<const sockaddr_in*>(address)->sin_addr;
    } else if (address->sa_family == AF_INET6) {
        raw = &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        family = AddressFamily::IPv6;
    } else {
        return std::nullopt;
    }
    if (!inet_ntop(address->sa_family, raw, text, sizeof text)) {
        throw std::system_error(errno, std::generic_category(), "inet_ntop");
    }
    return InterfaceAddress{family, text};
}

}  // namespace

std::vector<NetworkInterface> SystemNetworkInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) throw std::system_error(errno, std::generic_category(), "getifaddrs");
    // The list is owned from here on, so it is freed even when AddressOf or a vector allocation
    // throws.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(list, &freeifaddrs);
    std::vector<NetworkInterface> interfaces;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // The system gives one entry per address, so a name can recur: two entries for "eth0", one
        // IPv4 and one IPv6, become one record with two addresses.
        auto it = std::find_if(interfaces.begin(), interfaces.end(),
                               [&](const NetworkInterface& known) { return known.name == entry->ifa_name; });
        if (it == interfaces.end())
            it = interfaces.insert(interfaces.end(), NetworkInterface{entry->ifa_name, {}});
        // An entry may carry no address at all. The interface has been recorded by then, so it
        // still appears, possibly with an empty address list.
        if (!entry->ifa_addr) continue;
        if (auto address = AddressOf(entry->ifa_addr)) it->addresses.push_back(std::move(*address));
    }
    return interfaces;
}

}  // namespace NimboSDK
