/*
 * Turns PNG or JPEG bytes into RGBA8 pixels and RGBA8 pixels back into PNG bytes, leaving the
 * compression work to stb. Both directions pass through CopyFlipped, because stb has the top row
 * first while the callers' pixels start with the bottom row. Rejected input and failed stb calls
 * surface as AssetFormatError.
 */
#include "engine/assets/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "engine/assets/AssetFormatError.h"

namespace Engine {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};
constexpr int kChannels = 4;

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& signature) {
    // The size test runs first, so std::equal never reads past the end of a short input.
    return bytes.size() >= N && std::equal(signature.begin(), signature.end(), bytes.begin());
}

std::size_t RowBytes(int width) {
    return static_cast<std::size_t>(width) * kChannels;
}

// Files store rows top to bottom, textures bottom to top.
void CopyFlipped(const std::uint8_t* from, std::uint8_t* to, int width, int height) {
    const std::size_t row = RowBytes(width);
    for (int y = 0; y < height; ++y) {
        // Row y lands at height - 1 - y: with height 3, rows 0, 1, 2 go to 2, 1, 0. The two
        // buffers must not overlap.
        std::memcpy(to + row * static_cast<std::size_t>(height - 1 - y),
                    from + row * static_cast<std::size_t>(y), row);
    }
}

// Write callback for stb. context is the vector EncodePng passes in, and appending gives the right
// result however many chunks arrive.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

ImagePixels ImageCodec::Decode(std::span<const std::uint8_t> bytes) {
    if (!StartsWith(bytes, kPngSignature) && !StartsWith(bytes, kJpegSignature)) {
        throw AssetFormatError("not a PNG or JPEG image");
    }
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw AssetFormatError("image file too large");
    int width = 0;
    int height = 0;
    int channelsInFile = 0;
    // The unique_ptr frees stb's buffer even when the resize below throws. Asking for kChannels
    // makes stb deliver RGBA whatever the file holds, so channelsInFile plays no part in the
    // sizes.
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channelsInFile,
                              kChannels),
        stbi_image_free);
    if (!decoded) throw AssetFormatError(std::string("cannot decode image: ") + stbi_failure_reason());
    ImagePixels image;
    image.width = width;
    image.height = height;
    image.rgba.resize(RowBytes(width) * static_cast<std::size_t>(height));
    CopyFlipped(decoded.get(), image.rgba.data(), width, height);
    return image;
}

std::vector<std::uint8_t> ImageCodec::EncodePng(int width, int height, std::span<const std::uint8_t> rgba) {
    // The upper limit keeps width * 4 within an int, the type in which stb takes the stride.
    if (width <= 0 || height <= 0 || width > INT_MAX / kChannels) {
        throw AssetFormatError("cannot encode an image of that size as PNG");
    }
    if (rgba.size() != RowBytes(width) * static_cast<std::size_t>(height)) {
        throw AssetFormatError("pixel data does not match the image size");
    }
    std::vector<std::uint8_t> fileOrder(rgba.size());
    CopyFlipped(rgba.data(), fileOrder.data(), width, height);
    std::vector<std::uint8_t> png;
    const int stride = static_cast<int>(RowBytes(width));
    if (!stbi_write_png_to_func(&AppendBytes, &png, width, height, kChannels, fileOrder.data(), stride)) {
        throw AssetFormatError("PNG encoding failed");
    }
    return png;
}

}  // namespace Engine
