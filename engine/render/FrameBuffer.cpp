/*
 * Keeps a picture as one flat byte array, four bytes a pixel in the order r, g, b, a. Pixel access
 * is bounds-checked before IndexOf turns coordinates into an offset, so callers may draw partly
 * outside the frame. Blend mixes in floats and stores bytes, and the PNG methods encode the same
 * array.
 */
#include "engine/render/FrameBuffer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/assets/ImageCodec.h"
#include "engine/core/FileUtil.h"

namespace Engine {
namespace {

// Clamping first keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

FrameBuffer::FrameBuffer(int width, int height) : width_(width), height_(height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        throw std::invalid_argument("frame size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " (1 to " + std::to_string(kMaxSide) + " pixels a side)");
    }
    // Widened before multiplying so the product is not computed in int. Zeros make a new frame
    // transparent black.
    rgba_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

std::size_t FrameBuffer::IndexOf(int x, int y) const {
    // Needs coordinates already checked by Inside. In a frame 10 wide, (3, 2) gives (2 * 10 + 3) *
    // 4 = 92.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
}

void FrameBuffer::Clear(Color32 color) {
    Fill(0, 0, width_, height_, color);
}

Color32 FrameBuffer::GetPixel(int x, int y) const {
    if (!Inside(x, y)) return {};
    const std::size_t i = IndexOf(x, y);
    return {rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3]};
}

void FrameBuffer::SetPixel(int x, int y, Color32 color) {
    if (!Inside(x, y)) return;
    const std::size_t i = IndexOf(x, y);
    rgba_[i] = color.r;
    rgba_[i + 1] = color.g;
    rgba_[i + 2] = color.b;
    rgba_[i + 3] = color.a;
}

void FrameBuffer::Blend(int x, int y, const Color& c) {
    if (!Inside(x, y) || c.a <= 0) return;
    const std::size_t i = IndexOf(x, y);
    const float a = std::min(c.a, 1.0f);
    const float dstA = rgba_[i + 3] / 255.0f;
    const float outA = a + dstA * (1 - a);
    auto channel = [&](float src, std::uint8_t dst) {
        if (outA <= 0) return std::uint8_t{0};
        // Stored colours are not premultiplied, so the weighted sum is divided by the resulting
        // alpha. White at alpha 0.5 over opaque black gives outA 1 and channels of 0.5, stored as
        // 128.
        return ToByte((src * a + dst / 255.0f * dstA * (1 - a)) / outA);
    };
    rgba_[i] = channel(c.r, rgba_[i]);
    rgba_[i + 1] = channel(c.g, rgba_[i + 1]);
    rgba_[i + 2] = channel(c.b, rgba_[i + 2]);
    rgba_[i + 3] = ToByte(outA);
}

void FrameBuffer::Fill(int x, int y, int width, int height, Color32 color) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    // The far edges are exclusive, and a rect wholly outside leaves an empty range.
    const int x1 = std::min(width_, x + width), y1 = std::min(height_, y + height);
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) SetPixel(px, py, color);
    }
}

std::vector<std::uint8_t> FrameBuffer::EncodeToPNG() const {
    return ImageCodec::EncodePng(width_, height_, rgba_);
}

bool FrameBuffer::WritePNG(const std::filesystem::path& path, std::string* error) const {
    const std::vector<std::uint8_t> png = EncodeToPNG();
    return WriteFileAtomically(path, {reinterpret_cast<const char*>(png.data()), png.size()}, error);
}

}  // namespace Engine
