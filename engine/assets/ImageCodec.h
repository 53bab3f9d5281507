#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

// RGBA8 pixels in texture order: rows from the bottom of the image to its top.
struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// PNG and JPEG decoding and PNG encoding (stb_image, stb_image_write). Only these two formats
// are accepted, so that no other decoder ever sees package or downloaded bytes.
class ImageCodec {
  public:
    // Throws AssetFormatError saying why the bytes are not a decodable PNG or JPEG.
    static ImagePixels Decode(std::span<const std::uint8_t> bytes);
    // rgba: width * height * 4 bytes in texture order; throws AssetFormatError when that does not fit.
    static std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba);
};

}  // namespace Engine
