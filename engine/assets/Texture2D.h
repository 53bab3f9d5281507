#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace Engine {

enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

// An RGBA8 image kept in memory. Pixel (0, 0) is the bottom-left one. The software renderer
// reads the pixels directly, so a change is visible at once; Apply is the engine's upload step
// and has nothing to do here.
class Texture2D final : public Object {
    VANTLE_TYPE(Texture2D, "Engine.Texture2D")

  public:
    // Transparent black. Throws std::invalid_argument for a size below 1x1.
    Texture2D(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // How GetPixel reads coordinates outside the texture.
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }

    Color GetPixel(int x, int y) const;
    // Writes outside the texture are ignored.
    void SetPixel(int x, int y, const Color& color);
    // All pixels, row by row from the bottom. The setters throw std::invalid_argument unless
    // given exactly width * height colours.
    std::vector<Color> GetPixels() const;
    void SetPixels(std::span<const Color> colors);
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(std::span<const Color32> colors);
    // 4 bytes (R, G, B, A) per pixel in the same order.
    std::span<const std::uint8_t> GetRawTextureData() const { return rgba_; }
    // Replaces every pixel with bytes in the same layout; throws std::invalid_argument unless
    // given exactly width * height * 4 of them.
    void LoadRawTextureData(std::span<const std::uint8_t> bytes);

    // Replaces size and pixels with a decoded PNG or JPEG. On failure the texture is unchanged,
    // false is returned and *error (when given) says why.
    bool LoadImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    std::vector<std::uint8_t> EncodeToPNG() const;

    void Apply() {}

  private:
    std::size_t IndexOf(int x, int y) const;
    void CheckCount(std::size_t count) const;

    int width_;
    int height_;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace Engine
