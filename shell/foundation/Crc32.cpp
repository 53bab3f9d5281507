/*
 * Computes the checksum a byte at a time from a 256-entry table built at compile time. The range
 * and span forms both end in the single-byte Update, so splitting the input differently does not
 * change the result.
 */
#include "shell/foundation/Crc32.h"

#include <array>
#include <stdexcept>

namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        // Low bit first, matching the reflected polynomial: entry 128 shifts down to 1 in seven
        // steps, and the eighth yields 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? kPolynomial ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

void Crc32::Update(std::uint8_t byte) {
    state_ = kTable[(state_ ^ byte) & 0xFFu] ^ (state_ >> 8);
}

void Crc32::Update(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) Update(byte);
}

void Crc32::Update(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count) {
    // Subtracting avoids the overflow that offset + count could have.
    if (offset > bytes.size() || count > bytes.size() - offset)
        throw std::out_of_range("Crc32 range past the end");
    Update(bytes.subspan(offset, count));
}
