#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// Pixels decoded from a PNG or JPEG: rows top to bottom, 4 bytes (R, G, B, A) per pixel.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

}  // namespace Engine
