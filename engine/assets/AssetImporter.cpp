/*
 * Dispatches on the wanted product to the type that can read the file's bytes, and names most
 * results after the last part of the asset path. Texture and prefab bytes go through private
 * helpers, which turn a failed image load or a SceneFormatError into an AssetFormatError. Sprites
 * take a separate path, because they are cut from a texture that must already be loaded.
 */
#include "engine/assets/AssetImporter.h"

#include <fmt/format.h>

#include "engine/assets/AssetFormatError.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/ByteReader.h"
#include "engine/assets/DataAssetRegistry.h"
#include "engine/core/FileUtil.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneDocument.h"

namespace Engine {
namespace {

// The asset's name: its file name without the asset extension, as the engine names assets.
std::string NameOf(const ResourceFile& file) {
    // When the path has no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is
    // the name.
    return file.assetPath.substr(file.assetPath.rfind('/') + 1);
}

}  // namespace

std::shared_ptr<Object> AssetImporter::Import(const ResourceFile& file, AssetProduct product,
                                              std::string bytes, const SpriteAtlas::TextureLookup& textures) {
    std::string name = NameOf(file);
    switch (product) {
        case AssetProduct::TextAsset:
            return std::make_shared<TextAsset>(std::move(name), std::move(bytes));
        case AssetProduct::Texture2D:
            return ImportTexture(std::move(name), bytes);
        case AssetProduct::AudioClip:
            return AudioClip::Decode(std::move(name), std::move(bytes));
        case AssetProduct::Font:
            return Font::FromBytes(std::move(name), std::move(bytes));
        case AssetProduct::Material:
            return Material::FromJson(bytes, std::move(name));
        case AssetProduct::SpriteAtlas:
            return SpriteAtlas::FromJson(bytes, std::move(name), textures);
        case AssetProduct::Prefab:
            return ImportPrefab(file, bytes);
        case AssetProduct::Data:
            return DataAssetRegistry::Parse(bytes, std::move(name));
        // Leaves the switch for the throw below, which a value outside the enum also reaches.
        case AssetProduct::Sprite:
            break;
    }
    throw AssetFormatError("a sprite is imported from its texture");
}

std::shared_ptr<Object> AssetImporter::ImportTexture(std::string name, const std::string& bytes) {
    auto texture = std::make_shared<Texture2D>(1, 1);
    std::string error;
    // A failed load throws here, so the half-made texture is dropped before anyone can hold it.
    if (!texture->LoadImage(AsBytes(bytes), &error)) throw AssetFormatError(error);
    texture->SetName(std::move(name));
    return texture;
}

std::shared_ptr<Object> AssetImporter::ImportPrefab(const ResourceFile& file, const std::string& bytes) {
    SceneDocument document;
    try {
        // Prefabs share the scene parser, hence the translation of its exception type for callers
        // that catch AssetFormatError.
        document = SceneDocument::Parse(bytes, file.assetPath);
    } catch (const SceneFormatError& e) {
        throw AssetFormatError(e.what());
    }
    // Must come before the build below: front() takes a single root, so an empty list would have
    // no element to give and further roots would be lost.
    if (document.roots.size() != 1) {
        throw AssetFormatError(
            fmt::format("a prefab has one root object, this one has {}", document.roots.size()));
    }
    // Detached: the asset never wakes up; Instantiate copies it into a scene.
    return std::shared_ptr<GameObject>(std::move(SceneBuilder::Build(document.roots).front()));
}

std::shared_ptr<Sprite> AssetImporter::ImportSprite(const ResourceFile& image,
                                                    std::shared_ptr<Texture2D> texture) {
    const std::filesystem::path sidecar = ResourceFiles::SpriteSidecarOf(image);
    // Stays in force when ReadFile gives nothing for the sidecar.
    SpriteDefinition definition = SpriteDefinition::Whole(*texture);
    if (std::optional<std::string> json = ReadFile(sidecar)) {
        try {
            definition = SpriteDefinition::FromJson(AssetJson::Parse(*json), *texture);
        } catch (const AssetFormatError& e) {
            // The caller knows the image's name, so the sidecar's own name is added to show which
            // of the two files is wrong.
            throw AssetFormatError(fmt::format("{}: {}", sidecar.filename().string(), e.what()));
        }
    }
    return definition.MakeSprite(std::move(texture), NameOf(image));
}

}  // namespace Engine
