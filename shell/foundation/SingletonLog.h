#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace Orvane::detail {

// "creating singleton <full name>" / "destroying singleton <full name>".
void LogCreating(std::string_view fullName);
void LogDestroying(std::string_view fullName);

// The name a registered singleton's scene object gets: "[" + short type name + "]".
// Built by appending: GCC 12 warns falsely (-Wrestrict) on the concatenation form at -O2.
inline std::string RegisteredName(std::string_view shortName) {
    std::string name;
    name.reserve(shortName.size() + 2);
    name.append(1, '[').append(shortName).append(1, ']');
    return name;
}

}  // namespace Orvane::detail
