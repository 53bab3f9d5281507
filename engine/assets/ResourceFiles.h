#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetTypes.h"

namespace Engine {

// One asset file of a Resources folder.
struct ResourceFile {
    std::filesystem::path path;  // full path
    std::string assetPath;       // "ui/icon": the relative path without the asset extension
    AssetKind kind = AssetKind::Text;
};

// How the files of a Resources folder map to asset paths. The asset extension is the known
// compound one (".prefab.json", ".mat.json", ".atlas.json", ".asset.json") or else the last
// one; ".png/.jpg/.jpeg" are images, ".wav/.ogg" audio, ".ttf/.otf/.ttc" fonts, anything else text.
// "<name>.sprite.json" beside an image describes its sprite and is no asset of its own; nor are
// hidden files.
class ResourceFiles {
  public:
    // "<Application.dataPath>/Resources"; empty when no engine runs.
    static std::filesystem::path Root();

    // The asset path (relative to its folder) and kind of a file name; nothing for non-assets.
    static std::optional<std::pair<std::string, AssetKind>> Classify(std::string_view fileName);

    // "a//b/" -> "a/b". Nothing when a segment is "." or ".." (a path never leaves the folder).
    static std::optional<std::string> Normalise(std::string_view assetPath);

    // The asset files with this (normalised) path, sorted by file name.
    static std::vector<ResourceFile> Find(const std::filesystem::path& root, const std::string& assetPath);
    // The asset files at this path or below it ("" is the whole folder), sorted by path.
    static std::vector<ResourceFile> List(const std::filesystem::path& root, const std::string& folder);

    // "<folder>/<name>.sprite.json" for an image "<folder>/<name>.png".
    static std::filesystem::path SpriteSidecarOf(const ResourceFile& image);
};

}  // namespace Engine
