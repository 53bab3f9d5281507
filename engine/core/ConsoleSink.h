#pragma once

#include <cstdio>
#include <mutex>

#include "engine/core/LogSink.h"

namespace Engine {

// Writes log lines to the terminal: plain lines to one stream, warnings and worse to the other.
// A stream gets ANSI colours only when it is a terminal, so redirected output stays clean.
class ConsoleSink : public LogSink {
  public:
    ConsoleSink();  // stdout and stderr
    ConsoleSink(std::FILE* out, std::FILE* err);

    void Write(LogType type, std::string_view message, std::string_view stackTrace) override;

  private:
    struct Stream {
        std::FILE* file;
        bool colour;
    };
    static Stream MakeStream(std::FILE* file);

    Stream out_;
    Stream err_;
    std::mutex mutex_;
};

}  // namespace Engine
