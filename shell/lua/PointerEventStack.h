#pragma once

#include <memory>

#include "engine/input/PointerEventData.h"
#include "scripting/lua/ObjectStack.h"

namespace Scripting {

// Pointer event data reaches a Lua handler as a copy that Lua owns: the input module keeps and
// reuses its own, so a handler that keeps the value never sees a later event or a freed one.
template <>
struct Stack<Engine::PointerEventData> {
    static void Push(lua_State* L, const Engine::PointerEventData& data) {
        Stack<std::unique_ptr<Engine::PointerEventData>>::Push(
            L, std::make_unique<Engine::PointerEventData>(data));
    }
};

}  // namespace Scripting
