#pragma once

#include <string_view>

namespace Engine {

// Small text rules of HTTP shared by the web request classes.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Without leading and trailing spaces, tabs, CR and LF.
std::string_view TrimHttpSpace(std::string_view text);
// A token as header names and methods are made of (RFC 9110 tchar), not empty.
bool IsHttpToken(std::string_view text);

}  // namespace Engine
