/*
 * Stores an image as one array of bytes, four per pixel in r, g, b, a order, row after row, and
 * converts it to and from colours. IndexOf gives the byte offset for single pixels, while the bulk
 * methods walk the array with pixel p at byte p * 4. They rely on the array holding width * height
 * * 4 bytes; after construction, LoadImage is the one method here that changes the size.
 */
#include "engine/assets/Texture2D.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetFormatError.h"
#include "engine/assets/ImageCodec.h"

namespace Engine {
namespace {

// Brings a coordinate into 0..size-1. With size 4, Clamp turns -1 into 0 and 5 into 3; other modes
// repeat, giving 3 and 1. The remainder of a negative number is negative in C++, so size is added
// back.
int Wrap(int v, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return v < 0 ? 0 : (v >= size ? size - 1 : v);
    const int r = v % size;
    return r < 0 ? r + size : r;
}

}  // namespace

Texture2D::Texture2D(int width, int height) : width_(width), height_(height) {
    if (width < 1 || height < 1)
        throw std::invalid_argument("Texture2D: width and height must be at least 1");
    // Widened before multiplying so that a large width times height does not overflow int. New
    // pixels are all zero, which is transparent black.
    rgba_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

// Does no range check, so callers must wrap or reject coordinates first. At width 4, pixel (1, 2)
// starts at (2 * 4 + 1) * 4 = 36.
std::size_t Texture2D::IndexOf(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
}

void Texture2D::CheckCount(std::size_t count) const {
    if (count != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
        throw std::invalid_argument("Texture2D: pixel count does not match the texture size");
    }
}

Color Texture2D::GetPixel(int x, int y) const {
    const std::size_t i = IndexOf(Wrap(x, width_, wrapMode_), Wrap(y, height_, wrapMode_));
    return Color32{rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3]}.ToColor();
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    // Writes outside the texture are dropped whatever the wrap mode, while GetPixel maps such
    // coordinates back inside.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const Color32 c = Color32::FromColor(color);
    const std::size_t i = IndexOf(x, y);
    rgba_[i] = c.r;
    rgba_[i + 1] = c.g;
    rgba_[i + 2] = c.b;
    rgba_[i + 3] = c.a;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out(rgba_.size() / 4);
    for (std::size_t p = 0; p < out.size(); ++p) {
        out[p] = {rgba_[p * 4], rgba_[p * 4 + 1], rgba_[p * 4 + 2], rgba_[p * 4 + 3]};
    }
    return out;
}

void Texture2D::LoadRawTextureData(std::span<const std::uint8_t> bytes) {
    // The length must match exactly, 16 bytes for a 2x2 texture, so the copy fills the whole array
    // and the size stays the same.
    if (bytes.size() != rgba_.size()) {
        throw std::invalid_argument("Texture2D::LoadRawTextureData: " + std::to_string(bytes.size()) +
                                    " bytes for " + std::to_string(rgba_.size()));
    }
    std::copy(bytes.begin(), bytes.end(), rgba_.begin());
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
    CheckCount(colors.size());
    for (std::size_t p = 0; p < colors.size(); ++p) {
        rgba_[p * 4] = colors[p].r;
        rgba_[p * 4 + 1] = colors[p].g;
        rgba_[p * 4 + 2] = colors[p].b;
        rgba_[p * 4 + 3] = colors[p].a;
    }
}

// Channels are stored as single bytes, so colours written with SetPixels may come back slightly
// rounded.
std::vector<Color> Texture2D::GetPixels() const {
    const std::vector<Color32> bytes = GetPixels32();
    std::vector<Color> out;
    out.reserve(bytes.size());
    for (const Color32& c : bytes) out.push_back(c.ToColor());
    return out;
}

void Texture2D::SetPixels(std::span<const Color> colors) {
    // Checked before converting, so a wrong count throws without doing that work and leaves the
    // pixels untouched.
    CheckCount(colors.size());
    std::vector<Color32> bytes;
    bytes.reserve(colors.size());
    for (const Color& c : colors) bytes.push_back(Color32::FromColor(c));
    SetPixels32(bytes);
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, std::string* error) {
    try {
        // Decoded into a local first, so a failed decode leaves the old size and pixels in place.
        // On success the texture takes the image's size, whatever it was before. Only
        // AssetFormatError becomes a false result; other exceptions reach the caller.
        ImagePixels image = ImageCodec::Decode(bytes);
        width_ = image.width;
        height_ = image.height;
        rgba_ = std::move(image.rgba);
        return true;
    } catch (const AssetFormatError& e) {
        if (error) *error = e.what();
        return false;
    }
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    return ImageCodec::EncodePng(width_, height_, rgba_);
}

}  // namespace Engine
