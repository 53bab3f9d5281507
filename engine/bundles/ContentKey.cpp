/*
 * Derives an asset's name and kind from the file name in its key, and translates products to and
 * from the type names in the catalog. ResourceFiles first decides whether the file is an asset at
 * all; the content extensions then override its answer where one matches.
 */
#include "engine/bundles/ContentKey.h"

#include <array>
#include <cctype>
#include <utility>

#include "engine/assets/ResourceFiles.h"

namespace Engine {
namespace {

struct Extension {
    std::string_view suffix;
    AssetKind kind;
};

constexpr Extension kContentExtensions[] = {
    {".prefab", AssetKind::Prefab},     {".asset", AssetKind::Data}, {".mat", AssetKind::Material},
    {".spriteatlas", AssetKind::Atlas}, {".bytes", AssetKind::Text},
};

// Read in both directions, so names and products must both stay unique. ProductName returns data()
// as a C string, which holds because the names are literals.
constexpr std::array<std::pair<std::string_view, AssetProduct>, 9> kProductNames{{
    {"TextAsset", AssetProduct::TextAsset},
    {"Texture2D", AssetProduct::Texture2D},
    {"Sprite", AssetProduct::Sprite},
    {"AudioClip", AssetProduct::AudioClip},
    {"Font", AssetProduct::Font},
    {"Material", AssetProduct::Material},
    {"SpriteAtlas", AssetProduct::SpriteAtlas},
    {"Prefab", AssetProduct::Prefab},
    {"Data", AssetProduct::Data},
}};

// The suffix must be given in lower case, since only the text is lowered. A text no longer than
// the suffix is refused, so a file called just ".mat" never yields an empty name here.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    if (text.size() <= suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != suffix[i]) return false;
    return true;
}

}  // namespace

std::optional<ContentKey::Classified> ContentKey::Classify(std::string_view key) {
    // "Assets/UI/Main.prefab" is cut to "Main.prefab" and classified as name "Main", kind Prefab.
    const std::size_t slash = key.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? key : key.substr(slash + 1);
    const auto resource = ResourceFiles::Classify(file);
    if (!resource) return std::nullopt;
    for (const Extension& extension : kContentExtensions)
        if (EndsWithIgnoringCase(file, extension.suffix))
            return Classified{std::string(file.substr(0, file.size() - extension.suffix.size())),
                              extension.kind};
    return Classified{resource->first, resource->second};
}

const char* ContentKey::ProductName(AssetProduct product) {
    for (const auto& [name, value] : kProductNames)
        if (value == product) return name.data();
    return "Unknown";
}

std::optional<AssetProduct> ContentKey::ProductNamed(std::string_view name) {
    for (const auto& [text, product] : kProductNames)
        if (text == name) return product;
    return std::nullopt;
}

}  // namespace Engine
