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

// Runs `body`, logging what it throws; returns the error's text, "" when it succeeded. Used where
// nothing may unwind: into the library, or past a request's return to its pool.
template <typename F>
std::string RunCaught(F&& body) noexcept {
    try {
        body();
        return {};
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
        return e.what()[0] != '\0' ? e.what() : "unknown error";
    } catch (...) {
        Engine::Debug::LogError("unknown exception in a network callback");
        return "unknown exception";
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
