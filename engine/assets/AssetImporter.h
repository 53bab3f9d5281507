#pragma once

#include <memory>
#include <string>

#include "engine/assets/ResourceFiles.h"
#include "engine/assets/SpriteAtlas.h"

namespace Engine {

// Turns the bytes of a Resources file into an asset. Every failure is an AssetFormatError
// saying what is wrong with the file.
class AssetImporter {
  public:
    // Any product but Sprite, which needs the file's texture (ImportSprite). `textures` finds
    // the pages of an atlas by Resources path.
    static std::shared_ptr<Object> Import(const ResourceFile& file, AssetProduct product, std::string bytes,
                                          const SpriteAtlas::TextureLookup& textures);
    // The sprite of an image: the whole texture, or what its sidecar file says.
    static std::shared_ptr<Sprite> ImportSprite(const ResourceFile& image,
                                                std::shared_ptr<Texture2D> texture);

  private:
    static std::shared_ptr<Object> ImportTexture(std::string name, const std::string& bytes);
    static std::shared_ptr<Object> ImportPrefab(const ResourceFile& file, const std::string& bytes);
};

}  // namespace Engine
