#include "engine/core/Exception.h"

namespace Engine {

// Skip 1: the constructor's own frame is not part of the story.
Exception::Exception(const std::string& message)
    : std::runtime_error(message), trace_(StackTrace::Capture(1)) {}

Exception::Exception(const char* message) : std::runtime_error(message), trace_(StackTrace::Capture(1)) {}

}  // namespace Engine
