/*
 * Builds sprites only from values that have passed one shared check. Create runs Check first and
 * logs its message instead of constructing, so the private constructor can rely on a non-null
 * texture. Check can also be called alone, which lets loaders report the same message as their own
 * error.
 */
#include "engine/assets/Sprite.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"

namespace Engine {

// The Object base is initialised before the members, so the texture's name is read before the
// pointer is moved into texture_.
Sprite::Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit,
               SpriteBorder border)
    : Object(texture->name()),
      texture_(std::move(texture)),
      rect_(rect),
      normalizedPivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit),
      border_(border) {}

std::string Sprite::Check(const Texture2D* texture, const Rect& rect, float pixelsPerUnit,
                          const SpriteBorder& border) {
    if (!texture) return "a sprite needs a texture";
    // Written as a negated "all hold" test so that a NaN, which fails every comparison, is refused
    // too. Touching the edge is allowed: on a 64 pixel wide texture, x 32 with width 32 fits and
    // width 33 does not.
    if (!(rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 &&
          rect.xMax() <= static_cast<float>(texture->width()) &&
          rect.yMax() <= static_cast<float>(texture->height()))) {
        return fmt::format("rect ({}, {}, {}, {}) does not fit the {}x{} texture", rect.x, rect.y, rect.width,
                           rect.height, texture->width(), texture->height());
    }
    if (!(pixelsPerUnit > 0)) return fmt::format("pixelsPerUnit {} is not positive", pixelsPerUnit);
    const bool bordersPositive =
        border.left >= 0 && border.bottom >= 0 && border.right >= 0 && border.top >= 0;
    // Opposite insets may meet but not overlap: in a rect 16 wide, 8 and 8 pass, 8 and 9 do not.
    if (!bordersPositive || border.left + border.right > rect.width ||
        border.bottom + border.top > rect.height) {
        return fmt::format("border ({}, {}, {}, {}) does not fit the rect", border.left, border.bottom,
                           border.right, border.top);
    }
    return {};
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot,
                                       float pixelsPerUnit, SpriteBorder border) {
    if (std::string problem = Check(texture.get(), rect, pixelsPerUnit, border); !problem.empty()) {
        Debug::LogError(fmt::format("Could not create sprite: {}", problem));
        return nullptr;
    }
    return std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot, pixelsPerUnit, border));
}

}  // namespace Engine
