/*
 * Maps each kind of file to the list of products it can be loaded as. The lists are static arrays,
 * so the returned spans stay valid for the whole run and callers need not copy them.
 */
#include "engine/assets/AssetTypes.h"

namespace Engine {

std::span<const AssetProduct> ProductsOf(AssetKind kind) {
    static constexpr AssetProduct kText[] = {AssetProduct::TextAsset};
    // Texture2D comes first because the first entry is what an untyped load of an image gives.
    static constexpr AssetProduct kImage[] = {AssetProduct::Texture2D, AssetProduct::Sprite};
    static constexpr AssetProduct kAudio[] = {AssetProduct::AudioClip};
    static constexpr AssetProduct kFont[] = {AssetProduct::Font};
    static constexpr AssetProduct kMaterial[] = {AssetProduct::Material};
    static constexpr AssetProduct kAtlas[] = {AssetProduct::SpriteAtlas};
    static constexpr AssetProduct kPrefab[] = {AssetProduct::Prefab};
    static constexpr AssetProduct kData[] = {AssetProduct::Data};
    switch (kind) {
        case AssetKind::Text:
            return kText;
        case AssetKind::Image:
            return kImage;
        case AssetKind::Audio:
            return kAudio;
        case AssetKind::Font:
            return kFont;
        case AssetKind::Material:
            return kMaterial;
        case AssetKind::Atlas:
            return kAtlas;
        case AssetKind::Prefab:
            return kPrefab;
        case AssetKind::Data:
            return kData;
    }
    // Reached only by a value outside the enum; the empty span means no products.
    return {};
}

}  // namespace Engine
