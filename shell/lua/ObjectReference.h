#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// A named reference to an engine object, as configured on Lua components and reference
// containers. Its value is held weakly: a destroyed object reads as missing.
struct ObjectReference {
    std::string name;
    Engine::Ref<Engine::Object> value;

    // "None": no name, or no live value.
    bool isNone() const { return name.empty() || !value; }
    // Equal when both refer to the same engine object.
    bool operator==(const ObjectReference& other) const { return value.get() == other.value.get(); }
};
