/*
 * Classifies the machine's connection from the text of the kernel's routing table. Each row is
 * split into its leading columns, and only default routes that are up count. An unreadable table
 * is treated as empty and gives not reachable.
 */
#include "engine/diagnostics/NetworkReachabilityProbe.h"

#include <charconv>
#include <sstream>
#include <string>

#include "engine/core/FileUtil.h"

namespace Engine {

namespace {

constexpr unsigned kRouteUp = 0x1;

bool IsCellular(std::string_view interface) {
    for (std::string_view prefix : {"wwan", "rmnet", "ppp", "ccmni"}) {
        if (interface.starts_with(prefix)) return true;
    }
    return false;
}

}  // namespace

NetworkReachability NetworkReachabilityProbe::FromRouteTable(std::string_view routeTable) {
    std::istringstream lines{std::string(routeTable)};
    std::string line;
    std::getline(lines, line);  // the header
    NetworkReachability best = NetworkReachability::NotReachable;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string interface, destination, gateway, flags;
        if (!(fields >> interface >> destination >> gateway >> flags)) continue;
        // The destination is a hexadecimal address; all zeros marks the default route.
        if (destination != "00000000") continue;
        unsigned bits = 0;
        // The flags are hexadecimal too: "0003" gives 3, which has the up bit 0x1 set.
        const auto parsed = std::from_chars(flags.data(), flags.data() + flags.size(), bits, 16);
        if (parsed.ec != std::errc{} || (bits & kRouteUp) == 0) continue;
        // A local network wins at once, while a cellular route is only remembered, since a later
        // row may still be a local one.
        if (!IsCellular(interface)) return NetworkReachability::ReachableViaLocalAreaNetwork;
        best = NetworkReachability::ReachableViaCarrierDataNetwork;
    }
    return best;
}

NetworkReachability NetworkReachabilityProbe::Detect() {
    return FromRouteTable(ReadFile("/proc/net/route").value_or(""));
}

}  // namespace Engine
