/*
 * Turns a JSON document into a list of named sprite definitions and makes sprites from it on
 * request. FromJson gets each texture through the caller's lookup, checks the definition against
 * it and stores both with Add. No Sprite exists until GetSprite or GetSprites clones an entry.
 * Names are unique within an atlas, and entries keep the order in which they were added.
 */
#include "engine/assets/SpriteAtlas.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/assets/AssetFormatError.h"
#include "engine/assets/AssetJson.h"

namespace Engine {

SpriteAtlas::SpriteAtlas(std::string name, std::string tag) : Object(std::move(name)), tag_(std::move(tag)) {}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(std::string_view json, std::string name,
                                                   const TextureLookup& textures) {
    const rapidjson::Document doc = AssetJson::Parse(json);
    auto atlas = std::make_shared<SpriteAtlas>(std::move(name), AssetJson::String(doc, "tag", ""));
    const std::string atlasTexture = AssetJson::String(doc, "texture", "");
    for (const AssetJson::Value& sprite :
         AssetJson::Array(AssetJson::Require(doc, "sprites"), "\"sprites\"").GetArray()) {
        // Checked outside the try block because there is no sprite name yet to put in front of the
        // message.
        AssetJson::Object(sprite, "a sprite");
        const std::string spriteName = AssetJson::String(sprite, "name", "");
        // Errors in here are rethrown with the sprite's name, so "is listed twice" becomes: sprite
        // "coin": is listed twice. The first bad sprite ends the load and no partial atlas is
        // returned.
        try {
            if (spriteName.empty()) throw AssetFormatError("has no \"name\"");
            if (atlas->Find(spriteName)) throw AssetFormatError("is listed twice");
            const std::string path = AssetJson::String(sprite, "texture", atlasTexture);
            // When neither the sprite nor the atlas names a texture, the lookup is skipped and the
            // same "not found" error follows.
            std::shared_ptr<Texture2D> texture = path.empty() ? nullptr : textures(path);
            if (!texture) throw AssetFormatError(fmt::format("texture \"{}\" not found", path));
            // Must come before Add, which takes the texture pointer by move.
            SpriteDefinition definition = SpriteDefinition::FromJson(sprite, *texture);
            atlas->Add(spriteName, std::move(texture), definition);
        } catch (const AssetFormatError& e) {
            throw AssetFormatError(fmt::format("sprite \"{}\": {}", spriteName, e.what()));
        }
    }
    return atlas;
}

void SpriteAtlas::Add(std::string spriteName, std::shared_ptr<Texture2D> texture,
                      SpriteDefinition definition) {
    // Repeats the fit check for callers that add entries directly; entries from FromJson have
    // already passed it.
    const std::string problem =
        Sprite::Check(texture.get(), definition.rect, definition.pixelsPerUnit, definition.border);
    if (!problem.empty()) throw std::invalid_argument("SpriteAtlas::Add: " + problem);
    if (Find(spriteName))
        throw std::invalid_argument("SpriteAtlas::Add: \"" + spriteName + "\" is already in the atlas");
    entries_.push_back({std::move(spriteName), std::move(texture), definition});
}

// Sprite::Create checks the definition against the texture's present size, so if LoadImage has
// shrunk the texture since Add, the result can be null.
std::shared_ptr<Sprite> SpriteAtlas::Clone(const Entry& entry) const {
    return entry.definition.MakeSprite(entry.texture, entry.name + "(Clone)");
}

// The pointer leads into entries_, and a later Add may reallocate that vector, so use it before
// adding anything.
const SpriteAtlas::Entry* SpriteAtlas::Find(std::string_view spriteName) const {
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == spriteName; });
    return it == entries_.end() ? nullptr : &*it;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
    const Entry* entry = Find(spriteName);
    return entry ? Clone(*entry) : nullptr;
}

std::vector<std::shared_ptr<Sprite>> SpriteAtlas::GetSprites() const {
    std::vector<std::shared_ptr<Sprite>> sprites;
    sprites.reserve(entries_.size());
    for (const Entry& entry : entries_) sprites.push_back(Clone(entry));
    return sprites;
}

}  // namespace Engine
