/*
 * Collects log lines in memory under a mutex so that tests can inspect them later, in full or by
 * type.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/LogSink.h"

namespace EngineRuntimeTests {

// Keeps every line it is given; safe to write from any thread.
class RecordingSink : public Engine::LogSink {
  public:
    struct Line {
        Engine::LogType type;
        std::string message;
        std::string stackTrace;
    };

    void Write(Engine::LogType type, std::string_view message, std::string_view stackTrace) override {
        const std::lock_guard lock(mutex_);
        // The views are copied into strings because the caller's text may be gone after the call.
        lines_.push_back({type, std::string(message), std::string(stackTrace)});
    }

    std::vector<Line> lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

    std::vector<Line> linesOf(Engine::LogType type) const {
        std::vector<Line> matching;
        // lines() returns a copy, so moving out of it leaves the stored lines intact.
        for (Line& line : lines()) {
            if (line.type == type) matching.push_back(std::move(line));
        }
        return matching;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace EngineRuntimeTests
