#pragma once

#include <cstdint>

namespace NetLib {

// How a file download uses range requests to resume.
enum class RangeState : std::int32_t {
    Enable = 0,       // every attempt asks for the bytes after those already on disk
    Disable = 1,      // no range
    Unavailable = 2,  // the server answered a range request with the whole body
    Error = 3,        // the server refused the range (416)
};

}  // namespace NetLib
