// Crc32 against zlib's crc32.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "shell/foundation/Crc32.h"

namespace {

// Compares Crc32 with zlib's crc32 over seeded random buffers, fed whole and then in three pieces,
// with a Reset before each run.
std::uint32_t Zlib(const std::vector<std::uint8_t>& bytes) {
    return static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

TEST(Crc32Test, MatchesZlibInOnePieceOrMany) {
    Crc32 crc;
    EXPECT_EQ(crc.Value(), 0u);
    const std::string check = "123456789";
    crc.Update(std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()));
    EXPECT_EQ(crc.Value(), 0xCBF43926u);

    std::mt19937 random(7);
    for (const std::size_t length : {1u, 3u, 64u, 1000u, 4099u}) {
        std::vector<std::uint8_t> bytes(length);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        crc.Reset();
        crc.Update(bytes);
        EXPECT_EQ(crc.Value(), Zlib(bytes)) << length;

        crc.Reset();
        const std::size_t half = length / 2;
        crc.Update(bytes[0]);
        // For 64 bytes the pieces are byte 0, 31 bytes from index 1, and the rest from 32. For 1
        // byte half is 0, so this count is zero and the last span starts at 1, empty.
        crc.Update(bytes, 1, half > 0 ? half - 1 : 0);
        crc.Update(std::span(bytes).subspan(std::max<std::size_t>(half, 1)));
        EXPECT_EQ(crc.Value(), Zlib(bytes)) << "in pieces, " << length;
    }
    // Offset 3 plus count 2 reaches 5, past the 4 bytes.
    EXPECT_THROW(crc.Update(std::vector<std::uint8_t>(4), 3, 2), std::out_of_range);
}

}  // namespace
