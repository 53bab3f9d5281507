#pragma once

#include <cstdint>
#include <vector>

// A byte array of the storage layer: blobs, raw keys, base-32 buffers. Texts that carry one byte per
// character (ciphertexts) are std::string instead, as Lua sees them.
using Bytes = std::vector<std::uint8_t>;
