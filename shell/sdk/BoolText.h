#pragma once

#include <string_view>

namespace NimboSDK {

// A flag in the SDK's log lines, written as the scripts' side writes it: "True" / "False".
inline std::string_view BoolText(bool flag) { return flag ? "True" : "False"; }

}  // namespace NimboSDK
