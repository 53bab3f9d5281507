#include "engine/scene/RecordRegistry.h"

#include <deque>

namespace Engine {
namespace {

// A deque keeps references to registered types stable while more are added.
std::deque<RecordType>& Types() {
    static std::deque<RecordType> types;
    return types;
}

}  // namespace

const RecordField* RecordType::FindField(std::string_view fieldName) const {
    for (const RecordField& field : fields) {
        if (field.name == fieldName) return &field;
    }
    return nullptr;
}

RecordType& RecordRegistry::Add(RecordType type) {
    for (RecordType& existing : Types()) {
        if (existing.cppType == type.cppType) {
            existing = std::move(type);  // registering again replaces
            return existing;
        }
    }
    return Types().emplace_back(std::move(type));
}

const RecordType* RecordRegistry::Find(std::type_index cppType) {
    for (const RecordType& type : Types()) {
        if (type.cppType == cppType) return &type;
    }
    return nullptr;
}

}  // namespace Engine
