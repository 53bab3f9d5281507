#pragma once

#include <stdexcept>

namespace Scripting {

// Why a JSON value could not be decoded, encoded, read or written. The module's functions turn it
// into a Lua error once the C++ objects of the failed call are gone.
class JsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace Scripting
