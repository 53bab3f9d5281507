/*
 * Turns a content folder into a versioned folder of zip bundles plus a JSON catalog and its
 * digest. Build checks the two versions, reads the groups file and sorts the assets into groups
 * before it touches the output. WriteContent then writes the bundles, the catalog and an index
 * page into the staging folder, and Publish swaps that folder in by renaming. Failures travel as
 * exceptions, on which Build clears the staging folder. Repeatable output rests on the sorted keys
 * from AssetKeys and the fixed entry time set in AddEntry.
 */
#include "apps/content-tool/ContentBuilder.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "engine/assets/AssetTypes.h"
#include "engine/bundles/BundleArchive.h"
#include "engine/bundles/ContentDigest.h"
#include "engine/bundles/ContentKey.h"

namespace ContentTool {

namespace fs = std::filesystem;

namespace {

constexpr zip_uint16_t kEntryTime = 0;     // 00:00:00
// DOS dates hold the years since 1980 from bit 9, the month from bit 5 and the day in the low
// bits: 0 << 9 | 1 << 5 | 1 is 0x21.
constexpr zip_uint16_t kEntryDate = 0x21;  // 1980-01-01, the first DOS date
// A content folder's URL must answer 2xx to a plain GET: servers answer it with this page.
constexpr const char* kIndex = "<!DOCTYPE html>\n<title>content</title>\n";

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read " + path.string());
    std::ostringstream bytes;
    // Inserting an empty file's buffer sets the failbit on `bytes`, which goes unchecked here, so
    // an empty file gives an empty string and no error.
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
    // libzip takes the copy over and reads it only at zip_close, when `bytes` is gone; it releases
    // it with free(), hence malloc. At least one byte is asked for, since malloc(0) may return
    // null and would look like a failure.
    void* copy = std::malloc(bytes.size() ? bytes.size() : 1);
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy, bytes.data(), bytes.size());
    zip_source_t* source = zip_source_buffer(archive, copy, bytes.size(), 1);
    if (!source) {
        std::free(copy);
        ZipCheck(false, archive, "Cannot add " + key);
    }
    const zip_int64_t index = zip_file_add(archive, key.c_str(), source, ZIP_FL_ENC_UTF_8);
    // A successful zip_file_add hands the source to the archive; only after a failure is it still
    // ours to free. A key already in the archive fails too, as no overwrite flag is given.
    if (index < 0) zip_source_free(source);
    ZipCheck(index >= 0, archive, "Cannot add " + key);
    const auto entry = static_cast<zip_uint64_t>(index);
    ZipCheck(zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 9) == 0, archive,
             "Cannot compress " + key);
    // Without a set time the entry would carry the time of the build, and the bundle's bytes and
    // digest would change from run to run.
    ZipCheck(zip_file_set_dostime(archive, entry, kEntryTime, kEntryDate, 0) == 0, archive,
             "Cannot date " + key);
}

// Names a folder and a file: letters, digits and ".-_+", not "." or "..".
void CheckVersion(const char* option, const std::string& value) {
    const bool plain = !value.empty() && value.size() <= 64 && value != "." && value != ".." &&
                       std::all_of(value.begin(), value.end(), [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || std::strchr(".-_+", c);
                       });
    if (!plain)
        throw std::runtime_error(std::string(option) + " \"" + value +
                                 "\" is not a plain version (letters, digits, \".-_+\")");
}

bool Inside(const fs::path& folder, const fs::path& path) {
    // Compares whole path components, so "/a/content2/x" is not inside "/a/content" although the
    // text starts alike. Both paths must be canonical, or ".." and links would mislead it; the
    // folder counts as inside itself.
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

// Only links to files inside the content folder are taken; anything else stops the build.
void CheckLink(const fs::path& link, const fs::path& source) {
    std::error_code ec;
    const fs::path target = fs::canonical(link, ec);
    if (ec) throw std::runtime_error(link.string() + " is a dangling link");
    // The directory walk does not descend into linked folders, so accepting one would silently
    // drop its assets.
    if (fs::is_directory(target))
        throw std::runtime_error(link.string() + " links to a folder (not followed)");
    if (!Inside(source, target))
        throw std::runtime_error(link.string() + " links outside the content folder, to " + target.string());
}

}  // namespace

// options_ is declared first in the class and so is set before the two paths that read it.
ContentBuilder::ContentBuilder(BuildOptions options)
    : options_(std::move(options)),
      folder_(options_.output / options_.version),
      staging_(options_.output / ("." + options_.version + ".building")) {}

std::vector<std::string> ContentBuilder::AssetKeys() const {
    const fs::path source = fs::canonical(options_.source);
    const fs::path assets = options_.source / "Assets";
    if (!fs::is_directory(assets) || !Inside(source, fs::canonical(assets)))
        throw std::runtime_error("No Assets folder in " + options_.source.string());
    std::vector<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.is_symlink()) CheckLink(entry.path(), source);
        if (entry.is_directory()) continue;
        if (!entry.is_regular_file())
            throw std::runtime_error(entry.path().string() + " is not a regular file");
        // The key is the path as found under the source, never where a link leads.
        const std::string key = entry.path().lexically_relative(options_.source).generic_string();
        if (Engine::ContentKey::Classify(key)) keys.push_back(key);
    }
    // Directory iteration has no defined order; sorting fixes the order of the archive entries and
    // of the catalog's assets within a group.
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
    // Dereferenced unchecked below: keys come from AssetKeys, which keeps only those that Classify
    // accepts.
    const auto classified = Engine::ContentKey::Classify(key);
    if (classified->kind == Engine::AssetKind::Image && group.imagesAsSprites) return "Sprite";
    return Engine::ContentKey::ProductName(Engine::ProductsOf(classified->kind).front());
}

Engine::BundleInfo ContentBuilder::WriteBundle(const ContentGroup& group,
                                               const std::vector<std::string>& keys,
                                               const ContentGroups& groups) const {
    // The final name comes from the BundleInfo, which holds the digest of the finished archive, so
    // the zip is first written under a temporary name. A group's own name may hold characters such
    // as "/", so its digest is used here.
    const fs::path temp = staging_ / (".building-" + Engine::ContentDigest::ShortOfBytes(group.name));
    fs::remove(temp);
    int error = 0;
    zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!archive)
        throw std::runtime_error("Cannot create " + temp.string() + ": " +
                                 Engine::BundleArchive::ErrorText(error));
    try {
        for (const std::string& key : keys) AddEntry(archive, key, ReadBytes(options_.source / key));
    } catch (...) {
        zip_discard(archive);
        throw;
    }
    // Compressing and writing happen here, so disk errors show up now. A failed close leaves the
    // archive open; its message is copied before zip_discard frees it.
    if (zip_close(archive) != 0) {
        const std::string why = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("Cannot write " + temp.string() + ": " + why);
    }
    const std::string bytes = ReadBytes(temp);
    Engine::BundleInfo bundle{group.name,
                              Engine::ContentDigest::ShortOfBytes(group.name),
                              Engine::ContentDigest::ShortOfBytes(bytes),
                              bytes.size(),
                              Engine::ContentDigest::OfBytes(bytes),
                              group.remote,
                              {}};
    bundle.loadPath = group.remote ? groups.RemotePath(bundle.fileName()) : bundle.fileName();
    fs::rename(temp, staging_ / bundle.fileName());
    return bundle;
}

Engine::ContentCatalog ContentBuilder::Build() {
    CheckVersion("--version", options_.version);
    CheckVersion("--inpack-version", options_.inpackVersion);
    const ContentGroups groups = ContentGroups::Load(options_.source / "groups.json");
    const auto byGroup = AssignGroups(groups);
    fs::create_directories(options_.output);
    // An interrupted run may have left files here, which would otherwise be published with this
    // build.
    fs::remove_all(staging_);
    fs::create_directories(staging_);
    try {
        Engine::ContentCatalog catalog = WriteContent(groups, byGroup);
        Publish();
        WriteBytes(options_.output / "index.html", kIndex);
        return catalog;
    } catch (...) {
        // The error_code form keeps a filesystem error in the cleanup from replacing the exception
        // being handled. After a completed Publish the staging folder is gone and this removes
        // nothing.
        std::error_code ec;
        fs::remove_all(staging_, ec);
        throw;
    }
}

// The finished build replaces the version folder only now, so a failed build leaves the old one.
void ContentBuilder::Publish() const {
    const fs::path old = options_.output / ("." + options_.version + ".old");
    fs::remove_all(old);
    const bool replacing = fs::exists(folder_);
    // A folder with files in it cannot be renamed over, so the previous build steps aside first
    // and is deleted only once the new one is in place.
    if (replacing) fs::rename(folder_, old);
    std::error_code ec;
    fs::rename(staging_, folder_, ec);
    if (ec && replacing) fs::rename(old, folder_);
    if (ec) throw fs::filesystem_error("Cannot move the build into place", staging_, folder_, ec);
    fs::remove_all(old);
}

Engine::ContentCatalog ContentBuilder::WriteContent(
    const ContentGroups& groups, const std::map<std::string, std::vector<std::string>>& byGroup) const {
    Engine::ContentCatalog catalog;
    catalog.SetVersion(options_.version);
    catalog.SetRemoteCatalogPath(groups.RemotePath("catalog_" + options_.inpackVersion));
    // Bundles enter the catalog in the order of the groups file, not in the map's name order.
    for (const ContentGroup& group : groups.groups()) {
        const auto found = byGroup.find(group.name);
        if (found == byGroup.end()) continue;  // a group with no assets makes no bundle
        catalog.AddBundle(WriteBundle(group, found->second, groups));
        for (const std::string& key : found->second)
            catalog.AddAsset({key, Engine::ContentDigest::ShortOfBytes(key), AssetType(group, key),
                              group.name, group.labels});
    }
    WriteCatalog(catalog);
    WriteBytes(staging_ / "index.html", kIndex);
    return catalog;
}

void ContentBuilder::WriteCatalog(const Engine::ContentCatalog& catalog) const {
    // The .hash file must be the digest of the exact bytes in the .json file, so both are made
    // from one string.
    const std::string json = catalog.ToJson();
    const std::string name = "catalog_" + options_.inpackVersion;
    WriteBytes(staging_ / (name + ".json"), json);
    WriteBytes(staging_ / (name + ".hash"), Engine::ContentDigest::OfBytes(json));
}

}  // namespace ContentTool
