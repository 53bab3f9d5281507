/*
 * Parses a settings file, checks its keys against a fixed table of dotted paths, and then lays the
 * run's overrides over it in the order given. CheckKeys and CheckValue call each other to walk
 * down the sections; the kinds of leaf values are left to the code that reads them through root().
 * Problems end in Fail, which uses the list of overridden paths to tell whether the file or a
 * --set is to blame.
 */
#include "shell/startup/SettingsDocument.h"

#include <fmt/format.h>
#include <rapidjson/pointer.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/JsonReader.h"

namespace {

enum class KeyKind { Section, Text, List };

// Every key a settings file may hold. A new section adds its keys here.
const std::map<std::string, KeyKind, std::less<>>& Keys() {
    // The transparent comparator std::less<> lets FindKey search with a string_view without
    // building a string.
    static const std::map<std::string, KeyKind, std::less<>> keys = [] {
        std::map<std::string, KeyKind, std::less<>> k = {
            {"storage", KeyKind::Section},          {"storage.fileCipherKey", KeyKind::Text},
            {"storage.desKey", KeyKind::Text},      {"net", KeyKind::Section},
            {"net.testDomainSuffix", KeyKind::Text}, {"net.signatureSecret", KeyKind::Text},
            {"net.caFile", KeyKind::Text},           {"lua", KeyKind::Section},
            {"lua.cdnUrl", KeyKind::Text},           {"testing", KeyKind::Section},
            {"testing.address", KeyKind::Text},      {"testing.port", KeyKind::Text},
            {"testing.allowedOrigins", KeyKind::List},
        };
        for (const char* channel : {"business", "content", "signOn", "analytics", "control"}) {
            const std::string path = fmt::format("net.{}", channel);
            k[path] = KeyKind::Section;
            k[path + ".key"] = KeyKind::Text;
            k[path + ".testHost"] = KeyKind::Text;
            k[path + ".mirrors"] = KeyKind::List;
        }
        return k;
    }();
    return keys;
}

const KeyKind* FindKey(std::string_view path) {
    const auto it = Keys().find(path);
    return it == Keys().end() ? nullptr : &it->second;
}

// "net.content.mirrors" -> "/net/content/mirrors"; known keys hold no '/' or '~'.
rapidjson::Pointer PointerTo(std::string_view path) {
    std::string pointer = "/" + std::string(path);
    std::replace(pointer.begin(), pointer.end(), '.', '/');
    return rapidjson::Pointer(pointer.c_str());
}

}  // namespace

SettingsDocument::SettingsDocument(std::string_view json, std::string sourceName,
                                   const std::vector<SettingOverride>& overrides)
    : source_(std::move(sourceName)) {
    if (const auto error = Engine::JsonReader::Parse(doc_, json)) {
        Fail(fmt::format("offset {}", error->offset), error->reason);
    }
    if (!doc_.IsObject()) Fail("/", "expected an object");
    CheckKeys(doc_, "");
    for (const SettingOverride& change : overrides) Apply(change);
}

void SettingsDocument::Fail(std::string_view key, std::string_view problem) const {
    const bool overridden = std::any_of(overridden_.begin(), overridden_.end(), [key](const std::string& path) {
        // A key beneath an overridden section counts as overridden: after --set net.content, so
        // does net.content.key. The test for '.' keeps a path that merely begins with the same
        // letters from matching. The index is in range, because a key that starts with path but
        // differs from it is longer.
        return key == path || (key.starts_with(path) && key[path.size()] == '.');
    });
    const std::string source = overridden ? std::string("--set ") : source_ + ": ";
    throw SettingsError(fmt::format("{}{}: {}", source, key, problem), overridden);
}

void SettingsDocument::CheckKeys(const rapidjson::Value& object, const std::string& prefix) const {
    std::set<std::string_view> seen;
    for (const auto& member : object.GetObject()) {
        const std::string_view name(member.name.GetString(), member.name.GetStringLength());
        const std::string path = prefix + std::string(name);
        // RapidJSON keeps repeated members side by side and a lookup finds just one, so a
        // repetition has to be caught here.
        if (!seen.insert(name).second) Fail(path, "duplicate key");
        CheckValue(member.value, path);
    }
}

void SettingsDocument::CheckValue(const rapidjson::Value& value, const std::string& path) const {
    const KeyKind* kind = FindKey(path);
    if (kind == nullptr) Fail(path, "unknown key");
    if (*kind != KeyKind::Section) return;  // leaves are checked where they are read
    if (!value.IsObject()) Fail(path, "expected an object");
    CheckKeys(value, path + ".");
}

void SettingsDocument::Apply(const SettingOverride& change) {
    // Recorded before any check, so that Fail already blames --set for a problem found in this
    // override.
    overridden_.push_back(change.key);
    const KeyKind* kind = FindKey(change.key);
    if (kind == nullptr) Fail(change.key, "unknown key");
    rapidjson::Document value;
    const auto error = Engine::JsonReader::Parse(value, change.value);
    // A text key takes a JSON string as its content and anything else literally: 12345678 parses
    // as a number, so it is stored as the string "12345678", and quotes are needed only for text
    // that is itself a quoted string.
    if (*kind == KeyKind::Text && (error || !value.IsString())) {
        value.SetString(change.value.data(), static_cast<rapidjson::SizeType>(change.value.size()),
                        value.GetAllocator());
    } else if (error) {
        Fail(change.key, fmt::format("the value is not JSON ({} at offset {})", error->reason, error->offset));
    }
    CheckValue(value, change.key);
    // The cast picks the overload that copies into the allocator of doc_; the other would move in
    // a value whose memory ends with this function. Missing parent sections are created.
    // Overriding a whole section replaces it, dropping members the file gave, and a later override
    // of the same key wins.
    PointerTo(change.key).Set(doc_, static_cast<const rapidjson::Value&>(value), doc_.GetAllocator());
}
