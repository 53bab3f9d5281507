#include "apps/content-tool/ContentBuilder.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/ResourceFiles.h"
#include "engine/bundles/ContentDigest.h"

namespace ContentTool {

namespace fs = std::filesystem;

namespace {

constexpr zip_uint16_t kEntryTime = 0;     // 00:00:00
constexpr zip_uint16_t kEntryDate = 0x21;  // 1980-01-01, the first DOS date

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("Cannot write " + path.string());
}

void ZipCheck(bool ok, zip_t* archive, const std::string& what) {
    if (!ok) throw std::runtime_error(what + ": " + zip_strerror(archive));
}

void AddEntry(zip_t* archive, const std::string& key, const std::string& bytes) {
    void* copy = std::malloc(bytes.size() ? bytes.size() : 1);
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy, bytes.data(), bytes.size());
    zip_source_t* source = zip_source_buffer(archive, copy, bytes.size(), 1);
    if (!source) {
        std::free(copy);
        ZipCheck(false, archive, "Cannot add " + key);
    }
    const zip_int64_t index = zip_file_add(archive, key.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) zip_source_free(source);
    ZipCheck(index >= 0, archive, "Cannot add " + key);
    const auto entry = static_cast<zip_uint64_t>(index);
    ZipCheck(zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 9) == 0, archive,
             "Cannot compress " + key);
    ZipCheck(zip_file_set_dostime(archive, entry, kEntryTime, kEntryDate, 0) == 0, archive,
             "Cannot date " + key);
}

}  // namespace

ContentBuilder::ContentBuilder(BuildOptions options)
    : options_(std::move(options)), folder_(options_.output / options_.version) {}

std::vector<std::string> ContentBuilder::AssetKeys() const {
    const fs::path assets = options_.source / "Assets";
    if (!fs::is_directory(assets))
        throw std::runtime_error("No Assets folder in " + options_.source.string());
    std::vector<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (!entry.is_regular_file()) continue;
        const std::string key = fs::relative(entry.path(), options_.source).generic_string();
        if (Engine::ResourceFiles::Classify(entry.path().filename().string())) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::map<std::string, std::vector<std::string>> ContentBuilder::AssignGroups(
    const ContentGroups& groups) const {
    std::map<std::string, std::vector<std::string>> byGroup;
    for (const std::string& key : AssetKeys()) {
        const ContentGroup* group = groups.GroupOf(key);
        if (!group) throw std::runtime_error("Asset " + key + " belongs to no group of the groups file");
        byGroup[group->name].push_back(key);
    }
    return byGroup;
}

std::string ContentBuilder::AssetType(const ContentGroup& group, const std::string& key) {
    static constexpr const char* kNames[] = {"TextAsset", "Texture2D",   "Sprite", "AudioClip", "Font",
                                             "Material",  "SpriteAtlas", "Prefab", "Data"};
    const auto classified = Engine::ResourceFiles::Classify(fs::path(key).filename().string());
    if (classified->second == Engine::AssetKind::Image && group.imagesAsSprites) return "Sprite";
    const Engine::AssetProduct main = Engine::ProductsOf(classified->second).front();
    return kNames[static_cast<unsigned>(main)];
}

Engine::BundleInfo ContentBuilder::WriteBundle(const ContentGroup& group,
                                               const std::vector<std::string>& keys,
                                               const ContentGroups& groups) const {
    const fs::path temp = folder_ / (".building-" + Engine::ContentDigest::ShortOfBytes(group.name));
    fs::remove(temp);
    int error = 0;
    zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!archive)
        throw std::runtime_error("Cannot create " + temp.string() + " (zip error " + std::to_string(error) +
                                 ")");
    try {
        for (const std::string& key : keys) AddEntry(archive, key, ReadBytes(options_.source / key));
    } catch (...) {
        zip_discard(archive);
        throw;
    }
    ZipCheck(zip_close(archive) == 0, archive, "Cannot write " + temp.string());
    const std::string bytes = ReadBytes(temp);
    Engine::BundleInfo bundle{group.name,
                              Engine::ContentDigest::ShortOfBytes(group.name),
                              Engine::ContentDigest::ShortOfBytes(bytes),
                              bytes.size(),
                              Engine::ContentDigest::OfBytes(bytes),
                              group.remote,
                              {}};
    bundle.loadPath = group.remote ? groups.RemotePath(bundle.fileName()) : bundle.fileName();
    fs::rename(temp, folder_ / bundle.fileName());
    return bundle;
}

Engine::ContentCatalog ContentBuilder::Build() {
    const ContentGroups groups = ContentGroups::Load(options_.source / "groups.json");
    const auto byGroup = AssignGroups(groups);
    fs::create_directories(folder_);
    Engine::ContentCatalog catalog;
    catalog.SetVersion(options_.version);
    catalog.SetRemoteCatalogPath(groups.RemotePath("catalog_" + options_.inpackVersion));
    for (const ContentGroup& group : groups.groups()) {
        const auto found = byGroup.find(group.name);
        if (found == byGroup.end()) continue;  // a group with no assets makes no bundle
        catalog.AddBundle(WriteBundle(group, found->second, groups));
        for (const std::string& key : found->second)
            catalog.AddAsset({key, Engine::ContentDigest::ShortOfBytes(key), AssetType(group, key),
                              group.name, group.labels});
    }
    WriteCatalog(catalog);
    WriteFolderIndexes();
    return catalog;
}

void ContentBuilder::WriteCatalog(const Engine::ContentCatalog& catalog) const {
    const std::string json = catalog.ToJson();
    const std::string name = "catalog_" + options_.inpackVersion;
    WriteBytes(folder_ / (name + ".json"), json);
    WriteBytes(folder_ / (name + ".hash"), Engine::ContentDigest::OfBytes(json));
}

void ContentBuilder::WriteFolderIndexes() const {
    // A content folder's URL must answer 2xx to a plain GET: servers answer it with this page.
    static constexpr const char* kIndex = "<!DOCTYPE html>\n<title>content</title>\n";
    for (const fs::path& folder : {options_.output, folder_}) WriteBytes(folder / "index.html", kIndex);
}

}  // namespace ContentTool
