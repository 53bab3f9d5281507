#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteDefinition.h"
#include "engine/core/Object.h"

namespace Engine {

// Sprites packed into shared textures, found by name. Like the engine's atlas it hands out a
// new sprite on each request; the atlas keeps its textures alive.
class SpriteAtlas final : public Object {
    VANTLE_TYPE(SpriteAtlas, "Engine.SpriteAtlas")

  public:
    using TextureLookup = std::function<std::shared_ptr<Texture2D>(std::string_view resourcePath)>;

    SpriteAtlas(std::string name, std::string tag);

    // {"tag": "ui", "texture": "atlases/ui_0",
    //  "sprites": [{"name": "coin", "texture": "atlases/ui_1", "rect": [...], "pivot": [...], ...}]}
    // A sprite's "texture" (a path for `textures`) defaults to the atlas's; the rest is a
    // SpriteDefinition. Throws AssetFormatError for a missing texture, a duplicate name or a
    // rect outside its texture.
    static std::shared_ptr<SpriteAtlas> FromJson(std::string_view json, std::string name,
                                                 const TextureLookup& textures);

    // Throws std::invalid_argument for a null texture, a definition that does not fit it or a
    // name already in the atlas.
    void Add(std::string spriteName, std::shared_ptr<Texture2D> texture, SpriteDefinition definition);

    const std::string& tag() const { return tag_; }
    int spriteCount() const { return static_cast<int>(entries_.size()); }
    // A new sprite named "<name>(Clone)"; null when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;
    // A new sprite for every entry, in the atlas's order.
    std::vector<std::shared_ptr<Sprite>> GetSprites() const;

  private:
    struct Entry {
        std::string name;
        std::shared_ptr<Texture2D> texture;
        SpriteDefinition definition;
    };

    const Entry* Find(std::string_view spriteName) const;
    std::shared_ptr<Sprite> Clone(const Entry& entry) const;

    std::string tag_;
    std::vector<Entry> entries_;
};

}  // namespace Engine
