#pragma once

#include <optional>
#include <string>

namespace NimboSDK {

// An ad closed: Reward is the furthest RVShowStatus reached, or -2 when it failed to show.
struct AdCloseEventArgs {
    int Reward = 0;
    std::optional<std::string> Message;
};

}  // namespace NimboSDK
