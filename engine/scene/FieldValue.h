#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/ContentRef.h"

namespace Engine {

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Color,
    ObjectRef,
    ContentRef,
    StringList,
    ObjectRefList,
    ContentRefList,
    RecordList
};

// A reference field's value inside a document: an id of an object or component of the same
// document, or (for copies of live objects) an object outside the copied tree.
struct ObjectRefValue {
    int localId = -1;
    Ref<Object> external;

    bool isNull() const { return localId < 0 && !external; }
};

struct RecordValue;
// The elements of a list of records (a list field whose element type declares its own fields).
using RecordList = std::vector<RecordValue>;

using FieldValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, Vector2, Vector3, Color,
                                ObjectRefValue, ContentRef, std::vector<std::string>, std::vector<ObjectRefValue>,
                                std::vector<ContentRef>, RecordList>;

// One record of a list: its fields by name, as a component's fields are.
struct RecordValue {
    std::vector<std::pair<std::string, FieldValue>> fields;
};

}  // namespace Engine
