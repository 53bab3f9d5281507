/*
 * Converts the content catalog between JSON and memory, and answers which bundles and assets a
 * key, label or content id stands for. Parse validates each entry through the small readers above
 * it and adds it with AddBundle or AddAsset, which keep names unique and tie each asset to a known
 * bundle. The lookups scan the lists in catalog order and build ResourceLocation values, with the
 * asset's bundle as a dependency. LocationOf relies on the tie that AddAsset enforces.
 */
#include "engine/bundles/ContentCatalog.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include "engine/core/JsonReader.h"

namespace Engine {
namespace {

using Json = rapidjson::Value;

// The object must already be known to be a JSON object, which callers check first. The returned
// reference points into the parsed document and lasts no longer than it.
const Json& Member(const Json& object, const char* name, const std::string& where) {
    const auto it = object.FindMember(name);
    if (it == object.MemberEnd()) throw CatalogFormatError(where + ": missing \"" + name + "\"");
    return it->value;
}

std::string String(const Json& object, const char* name, const std::string& where) {
    const Json& value = Member(object, name, where);
    if (!value.IsString()) throw CatalogFormatError(where + ": \"" + name + "\" is not a string");
    // Passing the length keeps null characters inside the text, which a plain C string would cut
    // off; StaysInFolder can therefore see and refuse them.
    return {value.GetString(), value.GetStringLength()};
}

std::vector<std::string> Strings(const Json& object, const char* name, const std::string& where) {
    const Json& value = Member(object, name, where);
    if (!value.IsArray()) throw CatalogFormatError(where + ": \"" + name + "\" is not an array");
    std::vector<std::string> out;
    for (const Json& item : value.GetArray()) {
        if (!item.IsString()) throw CatalogFormatError(where + ": \"" + name + "\" holds a non-string");
        out.emplace_back(item.GetString(), item.GetStringLength());
    }
    return out;
}

const Json& Array(const Json& object, const char* name, const std::string& where) {
    const Json& value = Member(object, name, where);
    if (!value.IsArray()) throw CatalogFormatError(where + ": \"" + name + "\" is not an array");
    return value;
}

bool IsHex(std::string_view text, std::size_t digits) {
    // Upper-case digits are refused because the values are compared as text and become folder
    // names in the cache. The check also rules out separators and dots there.
    return text.size() == digits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A local bundle is read from the package's content folder: its path must stay below it.
bool StaysInFolder(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    // The bound includes path.size() so that a trailing slash is noticed: "a/" gives "a", then an
    // empty segment at position 2, and is refused. For "a/b" the segments are "a" and "b", after
    // which start is 4 and the loop ends.
    for (std::size_t start = 0; start <= path.size();) {
        const auto slash = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = slash + 1;
    }
    return true;
}

BundleInfo ReadBundle(const Json& item, std::size_t index) {
    const std::string where = "bundles[" + std::to_string(index) + "]";
    if (!item.IsObject()) throw CatalogFormatError(where + " is not an object");
    BundleInfo bundle;
    bundle.name = String(item, "name", where);
    bundle.hexName = String(item, "hexName", where);
    bundle.hash = String(item, "hash", where);
    bundle.digest = String(item, "digest", where);
    bundle.loadPath = String(item, "loadPath", where);
    const Json& size = Member(item, "size", where);
    const Json& remote = Member(item, "remote", where);
    // The types are tested before the getters run, because RapidJSON asserts on a value of another
    // type. A negative or fractional size fails this test.
    if (!size.IsUint64()) throw CatalogFormatError(where + ": \"size\" is not a byte count");
    if (!remote.IsBool()) throw CatalogFormatError(where + ": \"remote\" is not a boolean");
    bundle.size = size.GetUint64();
    bundle.remote = remote.GetBool();
    if (!IsHex(bundle.hexName, 32) || !IsHex(bundle.hash, 32))
        throw CatalogFormatError(where + ": \"hexName\" and \"hash\" must be 32 lower-case hex digits");
    if (!IsHex(bundle.digest, 64))
        throw CatalogFormatError(where + ": \"digest\" must be a SHA-256 in 64 lower-case hex digits");
    // Only local paths are held to the folder rule; a remote loadPath is the address to download
    // from.
    if (!bundle.remote && !StaysInFolder(bundle.loadPath))
        throw CatalogFormatError(where + ": the local \"loadPath\" \"" + bundle.loadPath +
                                 "\" leaves the package's content folder");
    return bundle;
}

CatalogAsset ReadAsset(const Json& item, std::size_t index) {
    const std::string where = "assets[" + std::to_string(index) + "]";
    if (!item.IsObject()) throw CatalogFormatError(where + " is not an object");
    // Braced initialisers are evaluated from left to right, so of several bad members the first in
    // this order is the one reported.
    return {String(item, "key", where), String(item, "contentId", where), String(item, "type", where),
            String(item, "bundle", where), Strings(item, "labels", where)};
}

}  // namespace

ContentCatalog ContentCatalog::Parse(std::string_view json) {
    rapidjson::Document doc;
    if (const auto error = Engine::JsonReader::Parse(doc, json))
        throw CatalogFormatError("Catalog is not JSON (offset " + std::to_string(error->offset) + ": " +
                                 error->reason + ")");
    if (!doc.IsObject()) throw CatalogFormatError("Catalog is not a JSON object");
    const Json& format = Member(doc, "format", "catalog");
    // The format is checked before the other members, so a catalog of another format is reported
    // as such and not as one with a missing member.
    if (!format.IsInt() || format.GetInt() != kFormat)
        throw CatalogFormatError("catalog: unsupported \"format\" (expected " + std::to_string(kFormat) +
                                 ")");
    ContentCatalog catalog;
    catalog.version_ = String(doc, "version", "catalog");
    catalog.remoteCatalogPath_ = String(doc, "remoteCatalog", "catalog");
    const Json& bundles = Array(doc, "bundles", "catalog");
    // Bundles are added before assets because AddAsset looks up the bundle by name. The order of
    // the two arrays in the JSON text does not matter.
    for (rapidjson::SizeType i = 0; i < bundles.Size(); ++i) catalog.AddBundle(ReadBundle(bundles[i], i));
    const Json& assets = Array(doc, "assets", "catalog");
    for (rapidjson::SizeType i = 0; i < assets.Size(); ++i) catalog.AddAsset(ReadAsset(assets[i], i));
    return catalog;
}

// The key names must match those read by Parse, ReadBundle and ReadAsset, all of which are
// mandatory there. A member added on one side only is lost or makes the written catalog
// unreadable.
std::string ContentCatalog::ToJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 1);
    w.StartObject();
    w.Key("format");
    w.Int(kFormat);
    w.Key("version");
    w.String(version_);
    w.Key("remoteCatalog");
    w.String(remoteCatalogPath_);
    w.Key("bundles");
    w.StartArray();
    for (const BundleInfo& b : bundles_) {
        w.StartObject();
        w.Key("name");
        w.String(b.name);
        w.Key("hexName");
        w.String(b.hexName);
        w.Key("hash");
        w.String(b.hash);
        w.Key("size");
        w.Uint64(b.size);
        w.Key("digest");
        w.String(b.digest);
        w.Key("remote");
        w.Bool(b.remote);
        w.Key("loadPath");
        w.String(b.loadPath);
        w.EndObject();
    }
    w.EndArray();
    w.Key("assets");
    w.StartArray();
    for (const CatalogAsset& a : assets_) {
        w.StartObject();
        w.Key("key");
        w.String(a.key);
        w.Key("contentId");
        w.String(a.contentId);
        w.Key("type");
        w.String(a.type);
        w.Key("bundle");
        w.String(a.bundle);
        w.Key("labels");
        w.StartArray();
        for (const std::string& label : a.labels) w.String(label);
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

void ContentCatalog::AddBundle(BundleInfo bundle) {
    // The name is the identity of a bundle: two entries with the same hash but different names are
    // both accepted.
    if (FindBundle(bundle.name)) throw CatalogFormatError("Bundle \"" + bundle.name + "\" is listed twice");
    bundles_.push_back(std::move(bundle));
}

void ContentCatalog::AddAsset(CatalogAsset asset) {
    if (!FindBundle(asset.bundle))
        throw CatalogFormatError("Asset \"" + asset.key + "\" is in an unknown bundle \"" + asset.bundle +
                                 "\"");
    const bool duplicate = std::any_of(assets_.begin(), assets_.end(), [&](const CatalogAsset& a) {
        // Keys are compared with keys and content ids with content ids. An asset whose key equals
        // another's content id or label is accepted, and Locate then returns both.
        return a.key == asset.key || a.contentId == asset.contentId;
    });
    if (duplicate) throw CatalogFormatError("Asset \"" + asset.key + "\" or its content id is listed twice");
    assets_.push_back(std::move(asset));
}

const BundleInfo* ContentCatalog::FindBundle(std::string_view name) const {
    const auto it =
        std::find_if(bundles_.begin(), bundles_.end(), [&](const BundleInfo& b) { return b.name == name; });
    // The pointer leads into bundles_, so a later AddBundle may invalidate it when the vector
    // grows.
    return it == bundles_.end() ? nullptr : &*it;
}

std::vector<ResourceLocation> ContentCatalog::Locate(std::string_view keyOrLabel) const {
    std::vector<ResourceLocation> out;
    for (const CatalogAsset& asset : assets_) {
        const bool labelled =
            std::find(asset.labels.begin(), asset.labels.end(), keyOrLabel) != asset.labels.end();
        // An asset that matches in several ways is still added once. A label shared by three
        // assets gives three locations, and an unknown text gives an empty list.
        if (asset.key == keyOrLabel || asset.contentId == keyOrLabel || labelled)
            out.push_back(LocationOf(asset));
    }
    return out;
}

std::optional<ResourceLocation> ContentCatalog::LocateContentId(std::string_view contentId) const {
    for (const CatalogAsset& asset : assets_)
        if (asset.contentId == contentId) return LocationOf(asset);
    return std::nullopt;
}

std::vector<const BundleInfo*> ContentCatalog::BundlesOf(
    const std::vector<ResourceLocation>& locations) const {
    std::vector<const BundleInfo*> out;
    for (const ResourceLocation& location : locations)
        for (const ResourceLocation& dependency : location.dependencies) {
            const BundleInfo* bundle = FindBundle(dependency.bundle);
            // Pointers can be compared because each name has one entry in bundles_. Assets in
            // bundles A, B and A give A and B, in order of first use; names not in this catalog
            // are skipped.
            if (bundle && std::find(out.begin(), out.end(), bundle) == out.end()) out.push_back(bundle);
        }
    return out;
}

ResourceLocation ContentCatalog::LocationOf(const CatalogAsset& asset) const {
    ResourceLocation location{asset.key, asset.key,    asset.type,      kAssetProvider,
                              {},        asset.labels, asset.contentId, asset.bundle};
    // FindBundle cannot return null for an asset of this catalog, since AddAsset refused unknown
    // bundles. The bundle's location is added as the single dependency, which is where BundlesOf
    // finds it.
    location.dependencies.push_back(LocationOf(*FindBundle(asset.bundle)));
    return location;
}

ResourceLocation ContentCatalog::LocationOf(const BundleInfo& bundle) const {
    // A bundle depends on nothing and has no labels or content id, so those fields stay empty. The
    // last field carries the catalog name, which BundlesOf uses to find the entry again.
    return {bundle.fileName(), bundle.loadPath, "AssetBundle", kBundleProvider, {}, {}, {}, bundle.name};
}

}  // namespace Engine
