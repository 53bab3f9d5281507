#pragma once

#include <stdexcept>

namespace Engine {

// Bad asset data (a corrupt image, a truncated audio header, a malformed document). The message
// says what is wrong; whoever knows the file adds its name.
class AssetFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace Engine
