#pragma once

#include <rapidjson/fwd.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/FieldValue.h"
#include "engine/scene/ObjectNode.h"

namespace Engine {

struct RecordType;

class SceneFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A scene or prefab as a JSON document:
//   {"objects": [{"id", "name", "active", "tag", "layer",
//                 "transform": {"position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z]},
//                 "components": [{"type", "id", "enabled", "fields": {...}}], "children": [...]}]}
// Field values: bool, number, string, [x,y] / [x,y,z], {"r","g","b","a"}, {"ref": id},
// {"content": "content id"}, [strings], lists of references [{"ref": id}, null, ...] and of
// content references [{"content": "id"}, ...], and lists of records [{"field": value, ...}, ...]
// (unknown record fields are logged and skipped). A prefab document has exactly one root object.
struct SceneDocument {
    std::vector<ObjectNode> roots;

    // Throws SceneFormatError naming the source and the problem. Unknown component types and
    // fields are logged and skipped, so that an old document still loads.
    static SceneDocument Parse(std::string_view json, std::string_view sourceName);
    std::string ToJson() const;

    // One field value of the given kind as the documents write it; data assets share it.
    // Throws SceneFormatError naming the source and path.
    // `record` is the element type of a RecordList field.
    static FieldValue ParseField(const rapidjson::Value& json, FieldKind kind, const RecordType* record,
                                 std::string_view sourceName, const std::string& path);
};

}  // namespace Engine
