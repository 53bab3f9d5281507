#pragma once

#include <optional>
#include <string>

namespace NimboSDK {

// Revenue an ad earned, as its network reported it; unset fields hold no value.
struct AdEarnedEventArgs {
    std::optional<std::string> currency;
    double revenue = 0.0;
    std::optional<std::string> network;
    std::optional<std::string> country;
    double ltv = 0.0;
    std::optional<std::string> data;
};

}  // namespace NimboSDK
