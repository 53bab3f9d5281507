#include "engine/web/DownloadHandlerTexture.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace Engine {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& signature) {
    return bytes.size() >= N && std::equal(signature.begin(), signature.end(), bytes.begin());
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::optional<DecodedImage> DownloadHandlerTexture::Decode(std::span<const std::uint8_t> bytes,
                                                           std::string* error) {
    if (!StartsWith(bytes, kPngSignature) && !StartsWith(bytes, kJpegSignature)) {
        SetError(error, "Failed to decode image: not a PNG or JPEG");
        return std::nullopt;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        SetError(error, "Failed to decode image: too large");
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels) {
        SetError(error, std::string("Failed to decode image: ") + stbi_failure_reason());
        return std::nullopt;
    }
    DecodedImage image;
    image.width = width;
    image.height = height;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    image.rgba.assign(pixels.get(), pixels.get() + size);
    return image;
}

std::string DownloadHandlerTexture::CompleteContent() {
    std::string error;
    image_ = Decode(data(), &error);
    return error;
}

}  // namespace Engine
