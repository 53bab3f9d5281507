#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/ScriptableData.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"

namespace Engine {

// What a file of the Resources folder holds, by its name (see ResourceFiles).
enum class AssetKind { Text, Image, Audio, Font, Material, Atlas, Prefab, Data };

// The objects a file can be loaded as; an image is both a Texture2D and a Sprite.
enum class AssetProduct : std::uint8_t {
    TextAsset,
    Texture2D,
    Sprite,
    AudioClip,
    Font,
    Material,
    SpriteAtlas,
    Prefab,
    Data
};

using ProductMask = std::uint32_t;

constexpr ProductMask Bit(AssetProduct product) {
    return ProductMask{1} << static_cast<unsigned>(product);
}

// The products of a kind, its main one (what an untyped load gives) first.
std::span<const AssetProduct> ProductsOf(AssetKind kind);

namespace detail {

template <typename T, typename P>
constexpr ProductMask BitIfRelated(AssetProduct product) {
    return std::is_base_of_v<T, P> || std::is_base_of_v<P, T> ? Bit(product) : 0;
}

// The products a load of type T may give. A component type stands for a prefab whose root has
// such a component, as the engine's typed loads allow.
template <typename T>
constexpr ProductMask ProductsFor() {
    if constexpr (std::is_base_of_v<Component, T>) {
        return Bit(AssetProduct::Prefab);
    } else {
        return BitIfRelated<T, TextAsset>(AssetProduct::TextAsset) |
               BitIfRelated<T, Texture2D>(AssetProduct::Texture2D) |
               BitIfRelated<T, Sprite>(AssetProduct::Sprite) |
               BitIfRelated<T, AudioClip>(AssetProduct::AudioClip) |
               BitIfRelated<T, Font>(AssetProduct::Font) | BitIfRelated<T, Material>(AssetProduct::Material) |
               BitIfRelated<T, SpriteAtlas>(AssetProduct::SpriteAtlas) |
               BitIfRelated<T, GameObject>(AssetProduct::Prefab) |
               BitIfRelated<T, ScriptableData>(AssetProduct::Data);
    }
}

template <typename T>
bool Accepts(const Object& asset) {
    if constexpr (std::is_base_of_v<Component, T>) {
        const auto* go = dynamic_cast<const GameObject*>(&asset);
        return go && go->GetComponent<T>();
    } else if constexpr (std::is_base_of_v<T, std::remove_cvref_t<decltype(asset)>>) {
        return true;
    } else {
        return dynamic_cast<const T*>(&asset) != nullptr;
    }
}

// The asset as a T; a component shares the ownership of its prefab.
template <typename T>
std::shared_ptr<T> AssetAs(const std::shared_ptr<Object>& asset) {
    if constexpr (std::is_base_of_v<Component, T>) {
        auto go = std::dynamic_pointer_cast<GameObject>(asset);
        T* component = go ? go->GetComponent<T>() : nullptr;
        return component ? std::shared_ptr<T>(go, component) : nullptr;
    } else {
        return std::dynamic_pointer_cast<T>(asset);
    }
}

}  // namespace detail
}  // namespace Engine
