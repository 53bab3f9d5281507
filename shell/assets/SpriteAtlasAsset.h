#pragma once

#include <memory>
#include <string>

#include "engine/assets/SpriteAtlas.h"

// One atlas the game may ask for by tag: configured in the boot scene (name, path), loaded once.
struct SpriteAtlasAsset {
    std::string name;  // the atlas tag
    std::string path;  // its content key
    bool loading = false;
    std::shared_ptr<Engine::SpriteAtlas> atlas;
};
