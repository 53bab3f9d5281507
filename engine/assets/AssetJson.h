#pragma once

#include <rapidjson/document.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Engine {

// Typed reads from the JSON documents of assets (materials, atlases, sprite sidecars, data
// assets). Every failure throws AssetFormatError naming the key and what was expected; a
// missing optional key gives the fallback.
class AssetJson {
  public:
    using Value = rapidjson::Value;

    // The document must be a JSON object.
    static rapidjson::Document Parse(std::string_view text);

    static const Value* Find(const Value& object, const char* key);
    static const Value& Require(const Value& object, const char* key);
    static std::string String(const Value& object, const char* key, std::string_view fallback);
    static float Number(const Value& object, const char* key, float fallback);
    static const Value& Object(const Value& value, std::string_view what);
    static const Value& Array(const Value& value, std::string_view what);

    static Color ToColor(const Value& value, std::string_view what);      // {"r", "g", "b", "a" = 1}
    static Vector2 ToVector2(const Value& value, std::string_view what);  // [x, y]
    static Rect ToRect(const Value& value, std::string_view what);        // [x, y, width, height]
    static std::vector<float> ToNumbers(const Value& value, std::size_t count, std::string_view what);
};

}  // namespace Engine
