#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/PointerEventData.h"
#include "scripting/lua/LuaFunction.h"

// Forwards the pointer events of its UI element to Lua functions that scripts assign. It follows
// one pointer at a time, the one that pressed it: down is ignored while pressed; up, click, the
// drags and exit only count for that pointer; scroll counts for any. These handlers take the
// events over from the base trigger, whose entries for them do not fire. Main thread only.
class LuaEventTrigger final : public Engine::EventTrigger {
    VANTLE_TYPE(LuaEventTrigger, "LuaEventTrigger")

public:
    LuaEventTrigger();
    ~LuaEventTrigger() override;

    bool m_bPressed = false;
    int m_pointerId = 0;
    // Each takes the event's pointer data.
    Scripting::LuaFunction OnLuaBeginDrag;
    Scripting::LuaFunction OnLuaDrag;
    Scripting::LuaFunction OnLuaEndDrag;
    Scripting::LuaFunction OnLuaPointerClick;
    Scripting::LuaFunction OnLuaPointerDown;
    Scripting::LuaFunction OnLuaPointerExit;
    Scripting::LuaFunction OnLuaPointerUp;
    Scripting::LuaFunction OnLuaScroll;

    void ResetPressedState() { m_bPressed = false; }
    void ClearLuaEvent();

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    void OnScroll(Engine::PointerEventData& eventData) override;
    void OnCancel(Engine::BaseEventData& eventData) override;
    void OnDestroy() override;

    // Every trigger that exists now.
    static std::vector<Engine::Ref<LuaEventTrigger>> All();

private:
    bool IsPressingPointer(const Engine::PointerEventData& eventData) const {
        return eventData.pointerId == m_pointerId;
    }
    static void Forward(const Scripting::LuaFunction& handler, Engine::PointerEventData& eventData);
    static std::vector<LuaEventTrigger*>& Live();

    std::size_t liveIndex_;
};
