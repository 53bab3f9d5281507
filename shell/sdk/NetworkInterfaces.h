#pragma once

#include <functional>
#include <string>
#include <vector>

namespace NimboSDK {

enum class AddressFamily { IPv4, IPv6 };

struct InterfaceAddress {
    AddressFamily family = AddressFamily::IPv4;
    std::string text;  // "192.168.1.20", "fe80::1"
};

// One network interface with its unicast addresses, in the order the system lists them.
struct NetworkInterface {
    std::string name;
    std::vector<InterfaceAddress> addresses;
};

// Where the local address search gets the interfaces from (tests give a fixed set).
using NetworkInterfaceSource = std::function<std::vector<NetworkInterface>()>;

// This machine's interfaces (getifaddrs), grouped by interface in the order the system lists them.
// Throws std::system_error when the system cannot list them.
std::vector<NetworkInterface> SystemNetworkInterfaces();

}  // namespace NimboSDK
