#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <new>
#include <string_view>

#include "netlib/include/netlib.h"

namespace netlib {

inline constexpr const char* kNoMemoryText = "out of memory";

// The body of a C entry point: an allocation that fails inside must not unwind into the host, so the
// call ends with `onNoMemory` (its result code, NULL, false, -1).
template <class Result, class Body>
Result Guarded(Result onNoMemory, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return onNoMemory;
    }
}

template <class Body>
void Guarded(Body&& body) noexcept {
    try {
        body();
    } catch (const std::bad_alloc&) {
    }
}

// Runs `change` on a live handle that may still be configured.
template <class Request, class Change>
int32_t Configure(Request* handle, Change&& change) {
    Request* request = Request::From(handle);
    if (request == nullptr) return NETLIB_BAD_HANDLE;
    if (!request->Configurable()) return NETLIB_BUSY;
    return change(*request);
}

// A text the host may leave NULL.
inline std::string_view TextOrEmpty(const char* text) {
    return text != nullptr ? std::string_view(text) : "";
}

inline bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

inline bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The name of a header line "Name:value" or "Name;", "" when it has none.
inline std::string_view HeaderName(std::string_view line) {
    const size_t end = line.find_first_of(":;");
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end);
}

}  // namespace netlib
