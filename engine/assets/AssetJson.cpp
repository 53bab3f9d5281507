/*
 * Wraps rapidjson lookups so that a value of the wrong type becomes an AssetFormatError before a
 * typed getter touches it. Parse gives a document whose root is an object; Find is the lookup
 * under Require, String and Number, and ToNumbers is the checked array read under ToVector2 and
 * ToRect. Pointers and references handed out point into the caller's document, so they are valid
 * only while it lives.
 */
#include "engine/assets/AssetJson.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/AssetFormatError.h"
#include "engine/core/JsonReader.h"

namespace Engine {

rapidjson::Document AssetJson::Parse(std::string_view text) {
    rapidjson::Document doc;
    if (const auto error = JsonReader::Parse(doc, text)) {
        throw AssetFormatError(fmt::format("JSON error at offset {}: {}", error->offset, error->reason));
    }
    if (!doc.IsObject()) throw AssetFormatError("expected a JSON object");
    return doc;
}

// The value must already be known to be an object, since rapidjson's FindMember requires one. Null
// means the key is absent; a key whose value is JSON null still gives a pointer, so String and
// Number reject it instead of using the fallback.
const AssetJson::Value* AssetJson::Find(const Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

const AssetJson::Value& AssetJson::Require(const Value& object, const char* key) {
    if (const Value* value = Find(object, key)) return *value;
    throw AssetFormatError(fmt::format("\"{}\" is missing", key));
}

std::string AssetJson::String(const Value& object, const char* key, std::string_view fallback) {
    const Value* value = Find(object, key);
    if (!value) return std::string(fallback);
    if (!value->IsString()) throw AssetFormatError(fmt::format("expected \"{}\" as a string", key));
    // The explicit length keeps text after an embedded NUL character.
    return {value->GetString(), value->GetStringLength()};
}

float AssetJson::Number(const Value& object, const char* key, float fallback) {
    const Value* value = Find(object, key);
    if (!value) return fallback;
    // Integers pass as well as fractions: 2 is read as 2.0f.
    if (!value->IsNumber()) throw AssetFormatError(fmt::format("expected \"{}\" as a number", key));
    return value->GetFloat();
}

const AssetJson::Value& AssetJson::Object(const Value& value, std::string_view what) {
    if (!value.IsObject()) throw AssetFormatError(fmt::format("expected {} as an object", what));
    return value;
}

const AssetJson::Value& AssetJson::Array(const Value& value, std::string_view what) {
    if (!value.IsArray()) throw AssetFormatError(fmt::format("expected {} as an array", what));
    return value;
}

// Missing channels are filled in one by one: {"r": 1} gives (1, 0, 0, 1), and an empty object
// gives opaque black.
Color AssetJson::ToColor(const Value& value, std::string_view what) {
    if (!value.IsObject())
        throw AssetFormatError(fmt::format("expected {} as a colour {{\"r\", \"g\", \"b\", \"a\"}}", what));
    return {Number(value, "r", 0), Number(value, "g", 0), Number(value, "b", 0), Number(value, "a", 1)};
}

std::vector<float> AssetJson::ToNumbers(const Value& value, std::size_t count, std::string_view what) {
    // The order matters: Size, Begin and End may be called only on an array. The length must match
    // exactly, so [1, 2, 3] fails for a count of 2, and callers can index the result up to count -
    // 1 without a check.
    const bool ok = value.IsArray() && value.Size() == count &&
                    std::all_of(value.Begin(), value.End(), [](const Value& v) { return v.IsNumber(); });
    if (!ok) throw AssetFormatError(fmt::format("expected {} as an array of {} numbers", what, count));
    std::vector<float> numbers;
    for (const Value& v : value.GetArray()) numbers.push_back(v.GetFloat());
    return numbers;
}

Vector2 AssetJson::ToVector2(const Value& value, std::string_view what) {
    const std::vector<float> v = ToNumbers(value, 2, what);
    return {v[0], v[1]};
}

Rect AssetJson::ToRect(const Value& value, std::string_view what) {
    const std::vector<float> v = ToNumbers(value, 4, what);
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace Engine
