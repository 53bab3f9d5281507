#pragma once

#include <string>
#include <string_view>

#include "engine/core/LogType.h"

namespace Engine {

// Where log lines end up. Write may be called from any thread; implementations serialise themselves.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(LogType type, std::string_view message, std::string_view stackTrace) = 0;

  protected:
    // The text sinks share: "[Type] message", the stack trace on the lines below; ends with a newline.
    static std::string FormatLine(LogType type, std::string_view message, std::string_view stackTrace) {
        std::string line;
        line.reserve(message.size() + stackTrace.size() + 16);
        line.append("[").append(LogTypeName(type)).append("] ").append(message).append("\n");
        line.append(stackTrace);
        if (!stackTrace.empty() && stackTrace.back() != '\n') line += '\n';
        return line;
    }
};

}  // namespace Engine
