#pragma once

#include <string_view>

namespace Engine {

// Numbering follows the engine log's usual order; the filter compares LogTypeRank, not these values.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// Severity used by the filter: Log 0 < Warning 1 < Error = Assert 2 < Exception 3.
constexpr int LogTypeRank(LogType type) {
    switch (type) {
        case LogType::Log: return 0;
        case LogType::Warning: return 1;
        case LogType::Error:
        case LogType::Assert: return 2;
        case LogType::Exception: return 3;
    }
    return 0;
}

std::string_view LogTypeName(LogType type);

}  // namespace Engine
