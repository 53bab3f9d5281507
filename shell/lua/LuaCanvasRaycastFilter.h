#pragma once

#include "engine/ui/ICanvasRaycastFilter.h"
#include "scripting/lua/LuaFunction.h"
#include "shell/lua/DisposableBehaviour.h"

// Lets Lua decide whether a point of the screen hits its UI element: the assigned Lua function
// gets the point as two numbers and the event camera and answers by truthiness; without one the
// answer is defaultValid.
class LuaCanvasRaycastFilter final : public DisposableBehaviour, public Engine::ICanvasRaycastFilter {
    VANTLE_TYPE(LuaCanvasRaycastFilter, "LuaCanvasRaycastFilter")

public:
    bool defaultValid = true;
    Scripting::LuaFunction OnLuaIsRaycastLocationValid;

    bool IsRaycastLocationValid(Engine::Vector2 screenPoint, Engine::Camera* eventCamera) override;
    void LuaDispose() override { OnLuaIsRaycastLocationValid = {}; }
};
