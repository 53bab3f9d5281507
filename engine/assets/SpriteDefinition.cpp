/*
 * Reads a sprite's placement from JSON and makes sprites from it. FromJson starts from Whole,
 * overwrites only the keys that are present and checks the result last, so what it returns fits
 * the given texture.
 */
#include "engine/assets/SpriteDefinition.h"

#include <rapidjson/document.h>

#include "engine/assets/AssetFormatError.h"
#include "engine/assets/AssetJson.h"

namespace Engine {

SpriteDefinition SpriteDefinition::Whole(const Texture2D& texture) {
    SpriteDefinition definition;
    definition.rect = {0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())};
    return definition;
}

SpriteDefinition SpriteDefinition::FromJson(const rapidjson::Value& json, const Texture2D& texture) {
    // With only "pixelsPerUnit": 50 on a 64x32 texture, the rect stays (0, 0, 64, 32) and the
    // pivot (0.5, 0.5).
    SpriteDefinition d = Whole(texture);
    AssetJson::Object(json, "a sprite");
    if (const auto* rect = AssetJson::Find(json, "rect")) d.rect = AssetJson::ToRect(*rect, "\"rect\"");
    if (const auto* pivot = AssetJson::Find(json, "pivot"))
        d.pivot = AssetJson::ToVector2(*pivot, "\"pivot\"");
    d.pixelsPerUnit = AssetJson::Number(json, "pixelsPerUnit", d.pixelsPerUnit);
    if (const auto* border = AssetJson::Find(json, "border")) {
        const std::vector<float> b = AssetJson::ToNumbers(*border, 4, "\"border\"");
        d.border = {b[0], b[1], b[2], b[3]};
    }
    // Runs after all keys are read because the border is measured against the final rect. The
    // pivot is not checked and may lie outside it.
    if (std::string problem = Sprite::Check(&texture, d.rect, d.pixelsPerUnit, d.border); !problem.empty()) {
        throw AssetFormatError(problem);
    }
    return d;
}

std::shared_ptr<Sprite> SpriteDefinition::MakeSprite(std::shared_ptr<Texture2D> texture,
                                                     std::string name) const {
    auto sprite = Sprite::Create(std::move(texture), rect, pivot, pixelsPerUnit, border);
    // Create names the sprite after its texture, so the wanted name is set afterwards. A refused
    // sprite stays null.
    if (sprite) sprite->SetName(std::move(name));
    return sprite;
}

}  // namespace Engine
