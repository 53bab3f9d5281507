#pragma once

#include <string_view>
#include <vector>

namespace Engine {

// Splits a hierarchy path at "/", dropping empty segments ("/a//b" -> {"a", "b"}).
std::vector<std::string_view> SplitPath(std::string_view path);

}  // namespace Engine
