/*
 * Reads the groups file that decides which bundle an asset goes in, refusing unknown keys and
 * values of the wrong type. Load passes the file's text to Parse, which reads the top-level
 * settings and has ReadGroup turn the items of "groups" into ContentGroup values. The first
 * problem found throws GroupsFileError saying where it is, so a caller gets a complete object or
 * none. Afterwards GroupOf and RemotePath only read that object.
 */
#include "apps/content-tool/ContentGroups.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "engine/core/JsonReader.h"

namespace ContentTool {
namespace {

using Json = rapidjson::Value;

// CheckKeys refuses names that are not in these lists, so a key newly read below must be added
// here as well.
constexpr std::array<std::string_view, 3> kFileKeys = {"remoteLoadPathPrefix", "remoteLoadFolder", "groups"};
constexpr std::array<std::string_view, 5> kGroupKeys = {"name", "remote", "labels", "include", "images"};

// A misspelt key would silently change the build: every key must be one we read.
template <std::size_t N>
void CheckKeys(const Json& object, const std::array<std::string_view, N>& known, const std::string& where) {
    for (const auto& member : object.GetObject()) {
        const std::string_view key(member.name.GetString(), member.name.GetStringLength());
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw GroupsFileError(where + ": unknown key \"" + std::string(key) + "\"");
    }
}

// An include is a folder prefix under Assets/: it cannot reach above it or match everything.
void CheckInclude(const std::string& prefix, const std::string& where) {
    bool plain = prefix.starts_with("Assets/") && prefix.find('\\') == std::string::npos;
    // Walks the parts between slashes. "Assets/UI/" gives "Assets" and "UI", then start is 10, the
    // length, so the closing slash adds no empty part; "Assets//UI" gives an empty part at 7 and
    // is refused. With no slash left, the part runs to the end.
    for (std::size_t start = 0; plain && start < prefix.size();) {
        const auto slash = std::min(prefix.find('/', start), prefix.size());
        const std::string_view segment = std::string_view(prefix).substr(start, slash - start);
        plain = !segment.empty() && segment != "." && segment != "..";
        start = slash + 1;
    }
    if (!plain)
        throw GroupsFileError(where + ": the include \"" + prefix +
                              "\" is not a folder path under \"Assets/\" (no \".\", \"..\" or empty parts)");
}

std::string StringOf(const Json& object, const char* name, const std::string& where, bool required = true) {
    const auto it = object.FindMember(name);
    if (it == object.MemberEnd()) {
        if (required) throw GroupsFileError(where + ": missing \"" + name + "\"");
        return {};
    }
    // A wrong type is an error even for an optional name; only a missing one falls back to the
    // empty string.
    if (!it->value.IsString()) throw GroupsFileError(where + ": \"" + name + "\" is not a string");
    return it->value.GetString();
}

bool BoolOf(const Json& object, const char* name, const std::string& where) {
    const auto it = object.FindMember(name);
    if (it == object.MemberEnd()) return false;
    if (!it->value.IsBool()) throw GroupsFileError(where + ": \"" + name + "\" is not a boolean");
    return it->value.GetBool();
}

std::vector<std::string> StringsOf(const Json& object, const char* name, const std::string& where) {
    const auto it = object.FindMember(name);
    // A missing list counts as empty: accepted for "labels", while ReadGroup refuses it for
    // "include".
    if (it == object.MemberEnd()) return {};
    if (!it->value.IsArray()) throw GroupsFileError(where + ": \"" + name + "\" is not an array");
    std::vector<std::string> out;
    for (const Json& item : it->value.GetArray()) {
        if (!item.IsString()) throw GroupsFileError(where + ": \"" + name + "\" holds a non-string");
        out.emplace_back(item.GetString());
    }
    return out;
}

ContentGroup ReadGroup(const Json& item, std::size_t index) {
    const std::string where = "groups[" + std::to_string(index) + "]";
    // rapidjson asserts on member access to a non-object, so this comes before CheckKeys and the
    // readers.
    if (!item.IsObject()) throw GroupsFileError(where + " is not an object");
    CheckKeys(item, kGroupKeys, where);
    // The values follow ContentGroup's field order. Only the exact text "Sprite" turns on
    // imagesAsSprites; a missing "images" leaves it off.
    ContentGroup group{StringOf(item, "name", where), BoolOf(item, "remote", where),
                       StringsOf(item, "labels", where), StringsOf(item, "include", where),
                       StringOf(item, "images", where, false) == "Sprite"};
    if (group.name.empty()) throw GroupsFileError(where + ": \"name\" is empty");
    if (group.include.empty()) throw GroupsFileError(where + ": \"include\" names no folder");
    for (const std::string& prefix : group.include) CheckInclude(prefix, where);
    return group;
}

}  // namespace

ContentGroups ContentGroups::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw GroupsFileError("Cannot read the groups file " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

ContentGroups ContentGroups::Parse(std::string_view json) {
    rapidjson::Document doc;
    if (const auto error = Engine::JsonReader::Parse(doc, json))
        throw GroupsFileError("The groups file is not JSON: " + error->reason + " (offset " +
                              std::to_string(error->offset) + ")");
    if (!doc.IsObject()) throw GroupsFileError("The groups file is not a JSON object");
    CheckKeys(doc, kFileKeys, "groups file");
    ContentGroups groups;
    groups.prefix_ = StringOf(doc, "remoteLoadPathPrefix", "groups file");
    // A missing and an empty folder are treated alike: folder_ keeps its default.
    if (const std::string folder = StringOf(doc, "remoteLoadFolder", "groups file", false); !folder.empty())
        groups.folder_ = folder;
    const auto list = doc.FindMember("groups");
    if (list == doc.MemberEnd() || !list->value.IsArray())
        throw GroupsFileError("groups file: \"groups\" is not an array");
    for (rapidjson::SizeType i = 0; i < list->value.Size(); ++i) {
        ContentGroup group = ReadGroup(list->value[i], i);
        // Names must be unique because the builder collects keys per group name: two groups of one
        // name would share a list, and both would bundle all of it.
        const bool taken = std::any_of(groups.groups_.begin(), groups.groups_.end(),
                                       [&](const ContentGroup& g) { return g.name == group.name; });
        if (taken) throw GroupsFileError("groups file: the group \"" + group.name + "\" is listed twice");
        groups.groups_.push_back(std::move(group));
    }
    return groups;
}

// File order decides between overlapping includes: with "Assets/UI/" in an earlier group, a later
// group's "Assets/UI/Icons/" never gets a key. The pointer refers into groups_, so it must not
// outlive this object.
const ContentGroup* ContentGroups::GroupOf(std::string_view key) const {
    for (const ContentGroup& group : groups_)
        for (const std::string& prefix : group.include)
            if (key.starts_with(prefix)) return &group;
    return nullptr;
}

std::string ContentGroups::RemotePath(std::string_view fileName) const {
    return prefix_ + "/" + folder_ + "/" + std::string(fileName);
}

}  // namespace ContentTool
