/*
 * Implements a bounded copy into a borrowed buffer, whose start and length come from `Set`.
 */
#include "shell/net/IntPtrWriter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace NetLib {

void IntPtrWriter::Set(std::uint8_t* ptr, std::int32_t length) {
    if (length < 0 || (ptr == nullptr && length > 0)) throw std::out_of_range("IntPtrWriter.Set: bad length");
    memory_ = ptr;
    length_ = length;
}

std::int32_t IntPtrWriter::Write(std::span<const std::uint8_t> buf, std::int32_t offset,
                                 std::int32_t bytes) const {
    if (offset < 0 || bytes < offset || static_cast<std::size_t>(bytes) > buf.size()) {
        throw std::out_of_range("IntPtrWriter.Write: range " + std::to_string(offset) + ".." +
                                std::to_string(bytes) + " is outside a buffer of " +
                                std::to_string(buf.size()));
    }
    // The buffer may be smaller than the range: offset 2, end 10 and length 5 copy 5 bytes. The
    // next call writes to the same start again, so the caller advances `offset` by the result.
    const std::int32_t count = std::min(bytes - offset, length_);
    if (count > 0) std::memcpy(memory_, buf.data() + offset, static_cast<std::size_t>(count));
    return count;
}

}  // namespace NetLib
