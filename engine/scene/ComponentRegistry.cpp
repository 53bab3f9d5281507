/*
 * Keeps the one list of component types, keyed by full name: Add fills it, and Find scans it for a
 * name or, through FindFor, for the type of a live component.
 */
#include "engine/scene/ComponentRegistry.h"

#include <deque>

namespace Engine {
namespace {

// A deque keeps references to registered types stable while more are added.
std::deque<ComponentType>& Types() {
    static std::deque<ComponentType> types;
    return types;
}

}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view name) const {
    for (const FieldInfo& field : fields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

const std::function<void(Component&)>* ComponentType::FindInvokable(std::string_view name) const {
    for (const auto& [invokableName, call] : invokables) {
        if (invokableName == name) return &call;
    }
    return nullptr;
}

ComponentType& ComponentRegistry::Add(ComponentType type) {
    for (ComponentType& existing : Types()) {
        if (existing.type->fullName == type.type->fullName) {
            // The slot is reused, so ComponentType pointers stay valid, but FieldInfo pointers
            // into the old fields do not.
            existing = std::move(type);  // registering again replaces (tests re-register freely)
            return existing;
        }
    }
    return Types().emplace_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    const ComponentType* byShortName = nullptr;
    int shortMatches = 0;
    for (const ComponentType& type : Types()) {
        if (type.type->fullName == name) return &type;
        if (type.type->shortName == name) {
            byShortName = &type;
            ++shortMatches;
        }
    }
    // A shared short name is ambiguous: with A.Door and B.Door registered, "Door" counts two
    // matches and gives null, while "A.Door" returns from inside the loop.
    return shortMatches == 1 ? byShortName : nullptr;
}

const ComponentType* ComponentRegistry::FindFor(const Component& component) {
    return Find(component.GetType().fullName);
}

}  // namespace Engine
