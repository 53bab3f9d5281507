/*
 * Replaces device input with plain public fields that are handed back through the engine's input
 * interface. The replay code sets the fields and the input module then reads them by the virtual
 * getters. There is no clock or edge detection here, so a value stays as written until it is
 * written again.
 */
#pragma once

#include <array>
#include <string>

#include "engine/input/InputSource.h"

namespace TestInput {

// The simulated input the module reads in replay. Every query answers from these fields; only
// the replayer writes them.
class OVInput final : public Engine::InputSource {
public:
    std::string CompositionString;
    Engine::IMECompositionMode m_ImeCompositionMode = Engine::IMECompositionMode::Auto;
    Engine::Vector2 m_CompositionCursorPos;
    bool MousePresent = false;
    // Down and up mark the moment of change and must be cleared by the writer on its next step,
    // while MouseButton stays true for as long as the button is held.
    std::array<bool, 3> MouseButtonDown{};
    std::array<bool, 3> MouseButtonUp{};
    std::array<bool, 3> MouseButton{};
    Engine::Vector2 MousePosition;
    Engine::Vector2 MouseScrollDelta;
    bool TouchSupported = false;
    int TouchCount = 0;
    Engine::Touch TouchData;
    float AxisRaw = 0;
    bool ButtonDown = false;

    std::string compositionString() const override { return CompositionString; }
    Engine::IMECompositionMode imeCompositionMode() const override { return m_ImeCompositionMode; }
    void SetImeCompositionMode(Engine::IMECompositionMode mode) override { m_ImeCompositionMode = mode; }
    Engine::Vector2 compositionCursorPos() const override { return m_CompositionCursorPos; }
    void SetCompositionCursorPos(Engine::Vector2 position) override { m_CompositionCursorPos = position; }
    bool mousePresent() const override { return MousePresent; }
    bool GetMouseButtonDown(int button) const override { return Flag(MouseButtonDown, button); }
    bool GetMouseButtonUp(int button) const override { return Flag(MouseButtonUp, button); }
    bool GetMouseButton(int button) const override { return Flag(MouseButton, button); }
    Engine::Vector2 mousePosition() const override { return MousePosition; }
    Engine::Vector2 mouseScrollDelta() const override { return MouseScrollDelta; }
    bool touchSupported() const override { return TouchSupported; }
    int touchCount() const override { return TouchCount; }
    // There is one touch record, returned for whatever index is asked.
    Engine::Touch GetTouch(int /*index*/) const override { return TouchData; }
    // Axis and button names are ignored, so every name gives the same value.
    float GetAxisRaw(std::string_view /*axisName*/) const override { return AxisRaw; }
    bool GetButtonDown(std::string_view /*buttonName*/) const override { return ButtonDown; }

private:
    // Buttons outside 0 to 2 read as not pressed instead of indexing past the array.
    static bool Flag(const std::array<bool, 3>& flags, int button) {
        return button >= 0 && button < 3 && flags[static_cast<std::size_t>(button)];
    }
};

}  // namespace TestInput
