/*
 * Implements a bounded forward cursor over borrowed memory: `Set` starts a new range, and each
 * `Read` copies from the front and shrinks what is left.
 */
#include "shell/net/IntPtrReader.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace NetLib {

void IntPtrReader::Set(const std::uint8_t* ptr, std::int32_t length) {
    if (length < 0 || (ptr == nullptr && length > 0)) throw std::out_of_range("IntPtrReader.Set: bad length");
    memory_ = ptr;
    left_ = length;
}

void IntPtrReader::Read(std::span<std::uint8_t> buf, std::int32_t offset, std::int32_t copy) {
    // The offset is tested before the subtraction, which would otherwise wrap around. A failed
    // check throws before anything is copied or moved.
    if (offset < 0 || copy < 0 || static_cast<std::size_t>(offset) > buf.size() ||
        static_cast<std::size_t>(copy) > buf.size() - static_cast<std::size_t>(offset) || copy > left_) {
        throw std::out_of_range("IntPtrReader.Read: offset " + std::to_string(offset) + " and count " +
                                std::to_string(copy) + " do not fit a buffer of " +
                                std::to_string(buf.size()) + " with " + std::to_string(left_) +
                                " bytes left");
    }
    if (copy > 0) std::memcpy(buf.data() + offset, memory_, static_cast<std::size_t>(copy));
    memory_ += copy;
    left_ -= copy;
}

}  // namespace NetLib
