#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/StackTrace.h"

namespace Engine {

// An error that remembers where it was thrown: the stack is captured at construction, so
// Debug::LogException can show the throw site rather than the catch site.
class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message);
    explicit Exception(const char* message);

    // Subclasses that come from another runtime (Lua) put that runtime's trace in front.
    virtual std::string stackTrace() const { return trace_.ToString(); }

  private:
    StackTrace trace_;
};

}  // namespace Engine
