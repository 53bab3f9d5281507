#pragma once

#include <cstdint>

namespace NetLib {

// Outcome of an HTTP or UDP request. 0-4 are the library's finish codes; the rest are set by the
// request objects themselves.
enum class ResultCode : std::int32_t {
    Succeeded = 0,
    Error = 1,
    Timeout = 2,
    Except = 3,
    Abort = 4,
    Unavailable = 100,  // never reached the network: no native handle, or discarded
    Not2xx = 101,       // transport succeeded, status outside 200-299
    Unknown = 102,
};

}  // namespace NetLib
