#pragma once

#include <string_view>

#include "engine/core/Application.h"

namespace Engine {

// Whether this machine can reach the internet, and how: a default route (/proc/net/route) on a
// cellular interface (wwan*, rmnet*, ppp*, ccmni*) is the carrier's network, on any other
// interface the local area network; no default route is not reachable.
class NetworkReachabilityProbe {
public:
    static NetworkReachability Detect();
    static NetworkReachability FromRouteTable(std::string_view routeTable);
};

}  // namespace Engine
