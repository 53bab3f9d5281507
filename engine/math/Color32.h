#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Color.h"

namespace Engine {

// RGBA with 8 bits per channel, the layout of texture pixels.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color32&) const = default;

    // Channels are clamped to [0, 1] (NaN reads as 0) and rounded to the nearest step.
    static Color32 FromColor(const Color& c) {
        return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
    }
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

  private:
    static std::uint8_t Channel(float v) {
        const float clamped = v > 0 ? std::min(v, 1.0f) : 0.0f;
        return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
    }
};

}  // namespace Engine
