#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/LogType.h"

namespace Engine {

class LogSink;

// The engine log. Thread-safe: sinks are written at once from any thread, while
// logMessageReceived is raised on the main thread only (lines from other threads are
// posted to the MainThreadQueue and raised when it is drained).
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogAssertion(std::string_view message);
    // Logs "TypeName: message" with the unqualified class name of the exception and a stack trace
    // (the one captured at the throw for Engine::Exception, the current one otherwise).
    static void LogException(const std::exception& exception);
    static void Assert(bool condition, std::string_view message);

    // The one entry every line goes through; stackTrace may be empty.
    static void Write(LogType type, std::string_view message, std::string_view stackTrace);

    // Lines whose type ranks below the filter are dropped (see LogTypeRank); exceptions always pass.
    static void SetFilterLogType(LogType type);
    static LogType filterLogType();
    static bool IsLogTypeAllowed(LogType type);

    // condition, stack trace, type.
    static Event<const std::string&, const std::string&, LogType>& logMessageReceived();

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();
};

}  // namespace Engine
