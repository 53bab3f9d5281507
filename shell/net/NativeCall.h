#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "netlib.h"

namespace NetLib {

// Throws when a library call refuses its arguments, naming the call and the library's reason.
inline void CheckNative(std::int32_t code, const char* call) {
    if (code != NETLIB_OK) throw std::runtime_error(std::string(call) + ": " + netlib_code_text(code));
}

// Logs a caught error and returns its text. Without memory for either, the short fixed text
// (which needs none) stands in, so this cannot fail.
inline std::string LoggedError(const std::exception* error) noexcept {
    try {
        if (error == nullptr) {
            Engine::Debug::LogError("unknown exception in a network callback");
            return "unknown exception";
        }
        Engine::Debug::LogException(*error);
        return error->what()[0] != '\0' ? error->what() : "unknown error";
    } catch (...) {
        return "out of memory";
    }
}

// Runs `body`, logging what it throws; returns the error's text, "" when it succeeded. Used where
// nothing may unwind: into the library, or past a request's return to its pool.
template <typename F>
std::string RunCaught(F&& body) noexcept {
    try {
        body();
        return {};
    } catch (const std::exception& e) {
        return LoggedError(&e);
    } catch (...) {
        return LoggedError(nullptr);
    }
}

// Runs a native callback's body; nothing may unwind into the library, so errors are logged here.
template <typename F>
void RunGuarded(F&& body) noexcept {
    (void)RunCaught(std::forward<F>(body));
}

// Copies a library text (null reads as "") into `out`, reusing its storage.
inline void AssignNative(std::string& out, const char* text) {
    out.assign(text != nullptr ? text : "");
}

}  // namespace NetLib
