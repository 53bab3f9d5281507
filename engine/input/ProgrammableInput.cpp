/*
 * Answers input queries from stored values, so reads never change state. Mouse button reads share
 * one bounds-checked lookup, and names or indices that were never set read as idle rather than
 * failing.
 */
#include "engine/input/ProgrammableInput.h"

namespace Engine {

void ProgrammableInput::SetMouseButton(int button, bool held, bool down, bool up) {
    if (button < 0 || button >= kMouseButtons) return;
    // Replaces all three flags at once, so SetMouseButton(0, true) after a press also clears down
    // and up.
    buttons_[static_cast<std::size_t>(button)] = {held, down, up};
}

const ProgrammableInput::ButtonState* ProgrammableInput::Button(int button) const {
    if (button < 0 || button >= kMouseButtons) return nullptr;
    return &buttons_[static_cast<std::size_t>(button)];
}

bool ProgrammableInput::GetMouseButtonDown(int button) const {
    const ButtonState* state = Button(button);
    return state && state->down;
}

bool ProgrammableInput::GetMouseButtonUp(int button) const {
    const ButtonState* state = Button(button);
    return state && state->up;
}

bool ProgrammableInput::GetMouseButton(int button) const {
    const ButtonState* state = Button(button);
    return state && state->held;
}

Touch ProgrammableInput::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return {};
    return touches_[static_cast<std::size_t>(index)];
}

float ProgrammableInput::GetAxisRaw(std::string_view axisName) const {
    // The maps use std::less<>, so a string_view is looked up without building a std::string.
    auto it = axes_.find(axisName);
    return it == axes_.end() ? 0.0f : it->second;
}

bool ProgrammableInput::GetButtonDown(std::string_view buttonName) const {
    auto it = buttonsDown_.find(buttonName);
    return it != buttonsDown_.end() && it->second;
}

}  // namespace Engine
