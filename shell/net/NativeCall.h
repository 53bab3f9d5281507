#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "netlib.h"

namespace NetLib {

// Throws when a library call refuses its arguments, naming the call and the library's reason.
inline void CheckNative(std::int32_t code, const char* call) {
    if (code != NETLIB_OK) throw std::runtime_error(std::string(call) + ": " + netlib_code_text(code));
}

// Runs a native callback's body; nothing may unwind into the library, so errors are logged here.
template <typename F>
void RunGuarded(F&& body) noexcept {
    try {
        body();
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    } catch (...) {
        Engine::Debug::LogError("unknown exception in a network callback");
    }
}

// Copies a library text (null reads as "") into `out`, reusing its storage.
inline void AssignNative(std::string& out, const char* text) {
    out.assign(text != nullptr ? text : "");
}

}  // namespace NetLib
