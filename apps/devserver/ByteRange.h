#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace DevServer {

// One satisfiable byte range of a representation, ends included.
struct ByteRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;

    std::uint64_t length() const { return last - first + 1; }
    bool operator==(const ByteRange&) const = default;
};

// What a Range header asks of a representation of `size` bytes (RFC 7233 section 2.1, 4.4).
struct RangeRequest {
    enum class Kind { Whole, Partial, Unsatisfiable };
    Kind kind = Kind::Whole;
    ByteRange range;

    // Whole for a missing or invalid header, an unknown unit and several ranges (a server may
    // ignore Range); the unit is case-insensitive, empty list elements are skipped, the end is
    // clamped to the last byte, a suffix range takes the last bytes.
    static RangeRequest Parse(std::string_view header, std::uint64_t size);
};

}  // namespace DevServer
