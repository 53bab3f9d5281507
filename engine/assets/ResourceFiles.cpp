/*
 * Maps files on disk to asset paths and kinds, and finds the files behind an asset path. Classify
 * judges a file by its name alone; Find and List scan directories and pass each entry through
 * MakeFile, which drops whatever Classify rejects. Both join the given path to the root as it
 * stands, so it has to go through Normalise first. A directory error ends the scan without an
 * exception and leaves what was found so far.
 */
#include "engine/assets/ResourceFiles.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/StringUtil.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSpriteSidecar = ".sprite.json";

// Suffixes must be lower case, because Classify compares them with a lowered file name.
struct Extension {
    std::string_view suffix;
    AssetKind kind;
};

// Compound extensions first: ".mat.json" is a material, not text.
constexpr Extension kExtensions[] = {
    {".prefab.json", AssetKind::Prefab}, {".mat.json", AssetKind::Material},
    {".atlas.json", AssetKind::Atlas},   {".asset.json", AssetKind::Data},
    {".png", AssetKind::Image},          {".jpg", AssetKind::Image},
    {".jpeg", AssetKind::Image},         {".wav", AssetKind::Audio},
    {".ogg", AssetKind::Audio},          {".ttf", AssetKind::Font},
    {".otf", AssetKind::Font},          {".ttc", AssetKind::Font},
};

std::string Lowercase(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values,
    // which would be undefined behaviour.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

std::optional<ResourceFile> MakeFile(const fs::directory_entry& entry, const std::string& folder) {
    std::error_code ec;
    if (!entry.is_regular_file(ec)) return std::nullopt;
    auto classified = ResourceFiles::Classify(entry.path().filename().string());
    if (!classified) return std::nullopt;
    return ResourceFile{entry.path(), JoinPath(folder, classified->first), classified->second};
}

// Directory iteration has no defined order; sorting makes the choice among files with the same
// asset path repeatable.
void SortByPath(std::vector<ResourceFile>& files) {
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
}

}  // namespace

fs::path ResourceFiles::Root() {
    const fs::path data = Application::dataPath();
    // An empty data path stays empty, since appending to it would give a "Resources" folder
    // relative to the working directory.
    return data.empty() ? fs::path() : data / "Resources";
}

std::optional<std::pair<std::string, AssetKind>> ResourceFiles::Classify(std::string_view fileName) {
    if (fileName.empty() || fileName.front() == '.') return std::nullopt;
    const std::string lower = Lowercase(fileName);
    // Has to come before the fallback at the end, which would classify the sidecar as text.
    if (lower.ends_with(kSpriteSidecar)) return std::nullopt;
    for (const Extension& extension : kExtensions) {
        if (lower.size() > extension.suffix.size() && lower.ends_with(extension.suffix)) {
            // The cut is made in the original name, so "Hero.PREFAB.json" gives "Hero" with its
            // case kept.
            return std::pair{std::string(fileName.substr(0, fileName.size() - extension.suffix.size())),
                             extension.kind};
        }
    }
    // Only the last extension goes: "notes.v2.txt" becomes "notes.v2". Without a dot, rfind gives
    // npos and substr keeps the whole name.
    const std::size_t dot = fileName.rfind('.');
    return std::pair{std::string(fileName.substr(0, dot)), AssetKind::Text};
}

std::optional<std::string> ResourceFiles::Normalise(std::string_view assetPath) {
    std::string out;
    for (std::string_view segment : SplitPath(assetPath)) {
        if (segment == "." || segment == "..") return std::nullopt;
        if (!out.empty()) out += '/';
        out += segment;
    }
    return out;
}

std::vector<ResourceFile> ResourceFiles::Find(const fs::path& root, const std::string& assetPath) {
    std::vector<ResourceFile> files;
    const fs::path target = root / assetPath;
    const std::string folder =
        assetPath.find('/') == std::string::npos ? std::string() : assetPath.substr(0, assetPath.rfind('/'));
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        // The extension is not known beforehand, so the whole parent folder is compared: "ui/icon"
        // matches both ui/icon.png and ui/icon.txt.
        if (auto file = MakeFile(*it, folder); file && file->assetPath == assetPath)
            files.push_back(std::move(*file));
    }
    SortByPath(files);
    return files;
}

std::vector<ResourceFile> ResourceFiles::List(const fs::path& root, const std::string& folder) {
    // A file may share the folder's name: for "ui", Find adds ui.txt beside the folder, and the
    // walk below adds ui/icon.png inside it.
    std::vector<ResourceFile> files = folder.empty() ? std::vector<ResourceFile>() : Find(root, folder);
    const fs::path start = root / folder;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(start, ec), end; !ec && it != end; it.increment(ec)) {
        // For entries directly in the root the relative parent is ".", which must become empty to
        // give "icon" and not "./icon".
        const std::string parent = it->path().parent_path().lexically_relative(root).generic_string();
        if (auto file = MakeFile(*it, parent == "." ? std::string() : parent))
            files.push_back(std::move(*file));
    }
    SortByPath(files);
    return files;
}

fs::path ResourceFiles::SpriteSidecarOf(const ResourceFile& image) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    const std::string name = image.assetPath.substr(image.assetPath.rfind('/') + 1);
    return image.path.parent_path() / (name + std::string(kSpriteSidecar));
}

}  // namespace Engine
