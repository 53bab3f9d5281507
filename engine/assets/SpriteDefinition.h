#pragma once

#include <rapidjson/fwd.h>

#include <memory>
#include <string>

#include "engine/assets/Sprite.h"

namespace Engine {

// Where a sprite lies in its texture and how it is anchored: the part of a sprite that a
// sidecar file or an atlas entry describes.
struct SpriteDefinition {
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    SpriteBorder border;

    // The whole texture, centred.
    static SpriteDefinition Whole(const Texture2D& texture);
    // {"rect": [x, y, w, h], "pivot": [x, y], "pixelsPerUnit": n, "border": [left, bottom, right, top]},
    // every key optional (defaults: Whole). Throws AssetFormatError when the values do not fit
    // the texture.
    static SpriteDefinition FromJson(const rapidjson::Value& json, const Texture2D& texture);

    // The definition must fit the texture (FromJson checked it).
    std::shared_ptr<Sprite> MakeSprite(std::shared_ptr<Texture2D> texture, std::string name) const;
};

}  // namespace Engine
