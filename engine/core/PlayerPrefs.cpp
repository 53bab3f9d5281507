/*
 * Holds int, float and string settings in one in-memory map and stores them as a JSON file with
 * one section per type. Open fills the map from the file, getters and setters touch only the map,
 * and Save writes all of it back. Close saves before it empties the map, and Save fails unless
 * Open came first. A file that is not a JSON object is set aside and the map starts empty.
 */
#include "engine/core/PlayerPrefs.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <ctime>
#include <map>
#include <optional>
#include <system_error>
#include <variant>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/JsonReader.h"

namespace Engine {

namespace {

// The variant's alternatives in the order of the file's sections.
using Value = std::variant<int, float, std::string>;
// Serialise compares these positions with the variant's index() and ReadValue branches on them, so
// reordering one list alone would file values under the wrong type.
constexpr std::array<const char*, 3> kSections{"int", "float", "string"};

// NaN and infinite floats are legal prefs; the file spells them NaN / Infinity.
using Writer = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                 rapidjson::CrtAllocator, rapidjson::kWriteNanAndInfFlag>;
// Must match the writer's flag: without it, one saved NaN would make the whole file fail to parse
// at the next Open.
constexpr unsigned kParseFlags = rapidjson::kParseNanAndInfFlag;

// The transparent std::less<> lets lookups take a string_view without building a std::string.
struct PrefsState {
    std::filesystem::path folder;
    bool open = false;
    std::map<std::string, Value, std::less<>> values;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

std::filesystem::path FilePath() {
    return State().folder / PlayerPrefs::kFileName;
}

// Appends to the full name instead of replacing the extension: "a.json" becomes "a.json.tmp" in
// the same folder.
std::filesystem::path TempPath() {
    std::filesystem::path temp = FilePath();
    temp += ".tmp";
    return temp;
}

void WriteValue(Writer& writer, const Value& value) {
    if (const int* i = std::get_if<int>(&value)) {
        writer.Int(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
        // Widening to double loses nothing, and ReadValue narrows it again.
        writer.Double(static_cast<double>(*f));
    } else {
        const auto& s = std::get<std::string>(value);
        writer.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
    }
}

// Walks the whole map once per type, so empty sections are written too and keys come out sorted.
// With a = 1 and b = 2.5 the result is {"int":{"a":1},"float":{"b":2.5},"string":{}}.
std::string Serialise(const std::map<std::string, Value, std::less<>>& values) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    for (std::size_t kind = 0; kind < kSections.size(); ++kind) {
        writer.Key(kSections[kind]);
        writer.StartObject();
        for (const auto& [key, value] : values) {
            if (value.index() != kind) continue;
            writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
            WriteValue(writer, value);
        }
        writer.EndObject();
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The section decides the type: 3 under "float" becomes 3.0f, while 3.0 or 3000000000 under "int"
// is refused, as neither is held as an int.
std::optional<Value> ReadValue(std::size_t kind, const rapidjson::Value& json) {
    if (kind == 0 && json.IsInt()) return Value(json.GetInt());
    if (kind == 1 && json.IsNumber()) return Value(static_cast<float>(json.GetDouble()));
    if (kind == 2 && json.IsString()) return Value(std::string(json.GetString(), json.GetStringLength()));
    return std::nullopt;
}

// Fills `values` from the sections; returns how many entries had to be skipped.
int ReadSections(const rapidjson::Document& document, std::map<std::string, Value, std::less<>>& values) {
    int skipped = 0;
    for (std::size_t kind = 0; kind < kSections.size(); ++kind) {
        const auto section = document.FindMember(kSections[kind]);
        if (section == document.MemberEnd()) continue;
        if (!section->value.IsObject()) {
            // A section that is not an object counts as one skip, whatever it holds; a missing
            // section counts as none.
            ++skipped;
            continue;
        }
        for (const auto& entry : section->value.GetObject()) {
            std::optional<Value> value = ReadValue(kind, entry.value);
            if (!value) {
                ++skipped;
                continue;
            }
            // Sections are read in the order of kSections, so a key found under both "int" and
            // "string" ends up as the string.
            values[std::string(entry.name.GetString(), entry.name.GetStringLength())] = std::move(*value);
        }
    }
    return skipped;
}

// The file is renamed rather than left to be replaced by the next save, so that what it held can
// still be recovered by hand.
// "PlayerPrefs.unreadable-<time>.json", numbered when one of that second is already there.
std::filesystem::path AsidePath(const std::filesystem::path& path) {
    const std::string base = path.stem().string() + ".unreadable-" + std::to_string(std::time(nullptr));
    std::filesystem::path aside = path.parent_path() / (base + path.extension().string());
    std::error_code error;
    // The second file of the same second gets "-2". If the lookup itself fails, exists returns
    // false and the loop ends with the current name.
    for (int n = 2; std::filesystem::exists(aside, error); ++n) {
        aside = path.parent_path() / (base + "-" + std::to_string(n) + path.extension().string());
    }
    return aside;
}

// A failed rename only changes the message; loading still goes on with an empty map.
void KeepAside(const std::filesystem::path& path, const std::string& reason) {
    const std::filesystem::path aside = AsidePath(path);
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    const std::string kept = error ? "cannot keep it aside (" + error.message() + ")" : "kept as " + aside.string();
    Debug::LogError("[PlayerPrefs] " + path.string() + " is unreadable (" + reason + "); " + kept +
                    ", starting empty");
}

// No file means no prefs yet, so the map stays empty without a log line. Malformed entries are
// dropped one by one and the others kept.
void Load(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return;
    const std::optional<std::string> text = ReadFile(path);
    if (!text) return KeepAside(path, "cannot be read");
    rapidjson::Document document;
    const auto parseError = JsonReader::Parse<kParseFlags>(document, *text);
    // Text such as [1] parses without error, so the root is checked as well: FindMember needs an
    // object.
    if (parseError || !document.IsObject()) {
        return KeepAside(path, parseError ? parseError->reason + " at offset " + std::to_string(parseError->offset)
                                          : std::string("not a JSON object"));
    }
    if (const int skipped = ReadSections(document, State().values); skipped > 0) {
        Debug::LogWarning("[PlayerPrefs] skipped " + std::to_string(skipped) + " malformed entries in " +
                          path.string());
    }
}

// A temp file left by a save that never finished is not trusted: the main file is.
void RemoveUnfinishedSave() {
    const std::filesystem::path temp = TempPath();
    std::error_code error;
    if (!std::filesystem::exists(temp, error)) return;
    if (std::filesystem::remove(temp, error)) {
        Debug::LogWarning("[PlayerPrefs] removed an unfinished save " + temp.string());
    } else {
        Debug::LogWarning("[PlayerPrefs] cannot remove an unfinished save " + temp.string() + ": " +
                          error.message());
    }
}

// A key held under another type reads as the default: after SetInt("a", 3), GetFloat("a", 0.5f)
// returns 0.5.
template <typename T>
T GetAs(std::string_view key, T defaultValue) {
    const auto& values = State().values;
    const auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

// Replaces the type along with the value, so a key has one type at a time and moves to another
// section at the next save.
void Set(std::string_view key, Value value) {
    auto& values = State().values;
    const auto it = values.find(key);
    if (it != values.end()) {
        it->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& folder) {
    // Saves the prefs of a folder opened earlier while its path is still set.
    Close();
    PrefsState& state = State();
    // Close returns early when nothing was open, so values set before the first Open are dropped
    // here.
    state.values.clear();
    // Must be set before the two calls at the end, which build their paths from it.
    state.folder = folder;
    state.open = true;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) Debug::LogError("[PlayerPrefs] cannot create " + folder.string() + ": " + error.message());
    RemoveUnfinishedSave();
    Load(FilePath());
}

void PlayerPrefs::Close() {
    PrefsState& state = State();
    if (!state.open) return;
    // Has to come before the clearing below, since Save needs the map, the folder and the open
    // flag.
    Save();
    state.values.clear();
    state.folder.clear();
    state.open = false;
}

bool PlayerPrefs::Save() {
    const PrefsState& state = State();
    if (!state.open) {
        Debug::LogError("[PlayerPrefs] Save before Open: no folder to write to");
        return false;
    }
    std::string error;
    if (!WriteFileAtomically(FilePath(), Serialise(state.values), &error)) {
        Debug::LogError("[PlayerPrefs] save failed, the previous file is kept: " + error);
        return false;
    }
    return true;
}

bool PlayerPrefs::isOpen() {
    return State().open;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return GetAs<int>(key, defaultValue);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return GetAs<float>(key, defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    // Copied into a string because the map outlives the caller's view.
    Set(key, std::string(value));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return GetAs<std::string>(key, std::string(defaultValue));
}

// True for a key of any type, so a getter of another type may still return its default.
bool PlayerPrefs::HasKey(std::string_view key) {
    return State().values.contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& values = State().values;
    const auto it = values.find(key);
    if (it != values.end()) values.erase(it);
}

// Empties memory only; the file keeps its entries until the next Save or Close.
void PlayerPrefs::DeleteAll() {
    State().values.clear();
}

}  // namespace Engine
