#pragma once

#include <stdexcept>
#include <string>

namespace Scripting {

// A Lua error that surfaced in C++: the error message and the Lua traceback at the point of the error.
class LuaException : public std::runtime_error {
public:
    LuaException(std::string message, std::string traceback)
        : std::runtime_error(message), message_(std::move(message)), traceback_(std::move(traceback)) {}

    const std::string& message() const { return message_; }
    const std::string& traceback() const { return traceback_; }

private:
    std::string message_;
    std::string traceback_;
};

}  // namespace Scripting
