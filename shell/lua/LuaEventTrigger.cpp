/*
 * Passes pointer events to Lua after checking them against the pressing pointer, and keeps a
 * static list of the existing triggers. OnPointerDown records the pointer's id, which the up,
 * click, drag and exit handlers compare before they call Forward. The constructor and destructor
 * maintain the list, and each trigger stores its own position there.
 */
#include "shell/lua/LuaEventTrigger.h"

#include "engine/core/Debug.h"
#include "engine/input/PointerEventData.h"
#include "scripting/lua/Lent.h"
#include "scripting/lua/LuaCallback.h"

LuaEventTrigger::LuaEventTrigger() : liveIndex_(Live().size()) {
    Live().push_back(this);
}

LuaEventTrigger::~LuaEventTrigger() {
    std::vector<LuaEventTrigger*>& live = Live();
    // Removal without a search: the last trigger moves into the freed slot. With A, B, C at 0, 1,
    // 2, destroying A puts C at 0 and leaves C, B, so the order is not kept.
    LuaEventTrigger* last = live.back();
    live[liveIndex_] = last;
    last->liveIndex_ = liveIndex_;
    live.pop_back();
}

std::vector<LuaEventTrigger*>& LuaEventTrigger::Live() {
    static std::vector<LuaEventTrigger*> live;
    return live;
}

std::vector<Engine::Ref<LuaEventTrigger>> LuaEventTrigger::All() {
    // A separate list, so triggers created or destroyed while the caller walks it do not shift its
    // elements.
    return {Live().begin(), Live().end()};
}

void LuaEventTrigger::ClearLuaEvent() {
    // A new handler field must be listed here too, or its Lua function stays referenced after
    // OnDestroy.
    for (Scripting::LuaFunction* handler :
         {&OnLuaBeginDrag, &OnLuaDrag, &OnLuaEndDrag, &OnLuaPointerClick, &OnLuaPointerDown,
          &OnLuaPointerExit, &OnLuaPointerUp, &OnLuaScroll}) {
        *handler = {};
    }
}

// The handler gets the engine's own event data (a write such as eligibleForClick = false takes
// effect), lent for the length of the call. A copy of the handler: it may replace or clear
// itself while it runs.
void LuaEventTrigger::Forward(const Scripting::LuaFunction& handler, Engine::PointerEventData& eventData) {
    const Scripting::LuaFunction fn = handler;
    if (!fn.ref().isValid()) return;
    const Scripting::Lent<Engine::PointerEventData> live(eventData);
    fn.Call(live);
}

void LuaEventTrigger::OnPointerDown(Engine::PointerEventData& eventData) {
    // Returns before m_pointerId changes: if pointer 1 is pressing and pointer 2 goes down, 1 is
    // still the one followed.
    if (m_bPressed) return;
    m_bPressed = true;
    m_pointerId = eventData.pointerId;
    Forward(OnLuaPointerDown, eventData);
}

void LuaEventTrigger::OnPointerUp(Engine::PointerEventData& eventData) {
    if (!IsPressingPointer(eventData)) return;
    if (!m_bPressed) Engine::Debug::LogError("should not happen");
    // Only the flag is cleared; m_pointerId stays, so a click or end of drag that arrives after
    // the up still matches.
    m_bPressed = false;
    Forward(OnLuaPointerUp, eventData);
}

void LuaEventTrigger::OnPointerClick(Engine::PointerEventData& eventData) {
    if (IsPressingPointer(eventData)) Forward(OnLuaPointerClick, eventData);
}

void LuaEventTrigger::OnBeginDrag(Engine::PointerEventData& eventData) {
    if (IsPressingPointer(eventData)) Forward(OnLuaBeginDrag, eventData);
}

void LuaEventTrigger::OnDrag(Engine::PointerEventData& eventData) {
    if (IsPressingPointer(eventData)) Forward(OnLuaDrag, eventData);
}

void LuaEventTrigger::OnEndDrag(Engine::PointerEventData& eventData) {
    if (IsPressingPointer(eventData)) Forward(OnLuaEndDrag, eventData);
}

void LuaEventTrigger::OnPointerExit(Engine::PointerEventData& eventData) {
    const std::string id = std::to_string(eventData.pointerId);
    Engine::Debug::Log("LuaEventTrigger OnPointerExit " + id);
    if (!IsPressingPointer(eventData)) {
        Engine::Debug::Log("LuaEventTrigger OnPointerExit returned " + id);
        return;
    }
    Forward(OnLuaPointerExit, eventData);
}

void LuaEventTrigger::OnScroll(Engine::PointerEventData& eventData) {
    Forward(OnLuaScroll, eventData);
}

void LuaEventTrigger::OnCancel(Engine::BaseEventData&) {
    Engine::Debug::Log("LuaEventTrigger OnCancel ");
}

void LuaEventTrigger::OnDestroy() {
    ClearLuaEvent();
}
