#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace Engine {

// An RGBA8 picture the renderer draws into. Pixel (0, 0) is the bottom-left one, as on the
// screen and in textures.
class FrameBuffer {
public:
    // The largest side the renderer and the PNG encoder hold (256 MiB at the most).
    static constexpr int kMaxSide = 8192;

    // Throws std::invalid_argument for a size below 1x1 or a side above kMaxSide.
    FrameBuffer(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    void Clear(Color32 color);
    // Outside the frame: transparent black, and writes are ignored.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    // Source-over with straight alpha.
    void Blend(int x, int y, const Color& color);
    // Fills a rect of pixels (clipped to the frame).
    void Fill(int x, int y, int width, int height, Color32 color);
    // Rows from the bottom, 4 bytes a pixel.
    std::span<const std::uint8_t> rgba() const { return rgba_; }

    std::vector<std::uint8_t> EncodeToPNG() const;
    // False (and *error says why) when the file cannot be written.
    bool WritePNG(const std::filesystem::path& path, std::string* error = nullptr) const;

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::size_t IndexOf(int x, int y) const;

    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace Engine
