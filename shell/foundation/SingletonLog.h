#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace Orvane::detail {

// "creating singleton <full name>" / "destroying singleton <full name>".
void LogCreating(std::string_view fullName);
void LogDestroying(std::string_view fullName);

// The name a registered singleton's scene object gets: "[" + short type name + "]".
inline std::string RegisteredName(std::string_view shortName) { return "[" + std::string(shortName) + "]"; }

}  // namespace Orvane::detail
