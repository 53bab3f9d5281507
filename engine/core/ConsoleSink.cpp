/*
 * Formats a log line, picks the stream and colour by its type and writes it to the terminal.
 * Whether a stream takes colour is settled once, at construction. The text is built before the
 * lock is taken, so threads wait only for the output itself.
 */
#include "engine/core/ConsoleSink.h"

#include <unistd.h>

#include <string>

namespace Engine {

namespace {

constexpr std::string_view kReset = "\033[0m";

std::string_view ColourOf(LogType type) {
    switch (type) {
        case LogType::Log:
            return {};
        case LogType::Warning:
            return "\033[33m";
        case LogType::Error:
        case LogType::Assert:
        case LogType::Exception:
            return "\033[31m";
    }
    return {};
}

}  // namespace

ConsoleSink::ConsoleSink() : ConsoleSink(stdout, stderr) {}

ConsoleSink::ConsoleSink(std::FILE* out, std::FILE* err) : out_(MakeStream(out)), err_(MakeStream(err)) {}

ConsoleSink::Stream ConsoleSink::MakeStream(std::FILE* file) {
    const int fd = fileno(file);
    // A stream without a usable descriptor counts as no terminal and stays plain.
    return {file, fd >= 0 && isatty(fd) == 1};
}

void ConsoleSink::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    const Stream& stream = type == LogType::Log ? out_ : err_;
    std::string text = FormatLine(type, message, stackTrace);
    const std::string_view colour = ColourOf(type);
    if (stream.colour && !colour.empty()) {
        // Reset before the final newline so the colour never leaks into the next line.
        text.insert(text.size() - 1, kReset);
        text.insert(0, colour);
    }
    // One lock serves both streams, which may be the same terminal; the flush happens before
    // another line can start.
    const std::lock_guard lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), stream.file);
    std::fflush(stream.file);
}

}  // namespace Engine
