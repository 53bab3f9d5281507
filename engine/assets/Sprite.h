#pragma once

#include <memory>
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Engine {

// Insets of a sprite's nine-slice border, in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
};

// A rectangle of a texture drawn as one image. The sprite keeps its texture alive.
class Sprite final : public Object {
    VANTLE_TYPE(Sprite, "Engine.Sprite")

  public:
    // rect in texture pixels (bottom-left origin); pivot normalised to the rect ((0.5, 0.5) is
    // its centre). Returns null with an error logged when the rect does not fit the texture,
    // pixelsPerUnit is not positive or the border does not fit the rect.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot,
                                          float pixelsPerUnit = 100, SpriteBorder border = {});
    // Why Create would refuse these values; empty when it would not.
    static std::string Check(const Texture2D* texture, const Rect& rect, float pixelsPerUnit,
                             const SpriteBorder& border);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    // In pixels from the rect's bottom-left corner, as the engine reports it.
    Vector2 pivot() const { return {normalizedPivot_.x * rect_.width, normalizedPivot_.y * rect_.height}; }
    Vector2 normalizedPivot() const { return normalizedPivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const SpriteBorder& border() const { return border_; }
    // The rect's size in world units.
    Vector2 size() const { return rect_.size() / pixelsPerUnit_; }

  private:
    Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit,
           SpriteBorder border);

    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 normalizedPivot_;
    float pixelsPerUnit_;
    SpriteBorder border_;
};

}  // namespace Engine
