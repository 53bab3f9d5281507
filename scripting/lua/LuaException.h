#pragma once

#include <string>

#include "engine/core/Exception.h"

namespace Scripting {

// A Lua error that surfaced in C++: the error message and the Lua traceback at the point of
// the error. The engine log shows it as "LuaException: <message>" with the Lua traceback.
class LuaException : public Engine::Exception {
public:
    LuaException(std::string message, std::string traceback)
        : Engine::Exception(message), message_(std::move(message)), traceback_(std::move(traceback)) {}

    const std::string& message() const { return message_; }
    const std::string& traceback() const { return traceback_; }
    std::string stackTrace() const override {
        return traceback_.empty() ? Engine::Exception::stackTrace() : traceback_ + "\n" + Engine::Exception::stackTrace();
    }

private:
    std::string message_;
    std::string traceback_;
};

}  // namespace Scripting
