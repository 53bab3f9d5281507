#pragma once

#include <cstdint>
#include <span>

namespace NetLib {

// The 8-byte message id that leads every datagram: unsigned 64-bit, least significant byte first.
inline constexpr std::int32_t kMessageIdBytes = 8;

inline void EncodeMessageId(std::uint64_t id, std::span<std::uint8_t, kMessageIdBytes> out) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(id >> (8 * i));
}

inline std::uint64_t DecodeMessageId(std::span<const std::uint8_t, kMessageIdBytes> in) {
    std::uint64_t id = 0;
    for (std::size_t i = in.size(); i-- > 0;) id = (id << 8) | in[i];
    return id;
}

}  // namespace NetLib
