#pragma once

#include "engine/core/Exception.h"

namespace Engine {

// A malformed composite format item, an argument index out of range or a numeric format
// specifier that does not apply to the argument. The texts are the ones callers already match on.
class FormatException : public Exception {
  public:
    using Exception::Exception;

    static constexpr const char* kBadFormat = "Input string was not in a correct format.";
    static constexpr const char* kBadIndex =
        "Index (zero based) must be greater than or equal to zero and less than the size of the argument "
        "list.";
    static constexpr const char* kBadSpecifier = "Format specifier was invalid.";
};

}  // namespace Engine
