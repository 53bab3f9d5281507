#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/AssetTypes.h"

namespace Engine {

// What a content key ("Assets/DataConfig/UIPrefabConfig.asset") names, by its extension, as
// the content build sets an asset's type: ".prefab" is a prefab, ".asset" a data asset, ".mat"
// a material, ".spriteatlas" an atlas, ".bytes" raw bytes (a TextAsset); other names follow
// the Resources rules (ResourceFiles), compound JSON extensions included.
class ContentKey {
public:
    struct Classified {
        std::string name;  // the file name without its asset extension: the asset's name
        AssetKind kind;
    };

    // Nothing for files that are no asset (hidden files, sprite sidecars).
    static std::optional<Classified> Classify(std::string_view key);
    // The type name the catalog stores for a product ("Texture2D", "Prefab", ...) and back.
    static const char* ProductName(AssetProduct product);
    static std::optional<AssetProduct> ProductNamed(std::string_view name);
};

}  // namespace Engine
