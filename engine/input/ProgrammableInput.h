#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/input/InputSource.h"

namespace Engine {

// An input source whose every answer is a value set from outside (a test, a replay): nothing
// changes on its own from frame to frame, so the writer sets the "down" and "up" flags for the
// frame that should see them and clears them afterwards.
class ProgrammableInput final : public InputSource {
public:
    static constexpr int kMouseButtons = 3;

    void SetMousePresent(bool present) { mousePresent_ = present; }
    // held, down this frame, up this frame.
    void SetMouseButton(int button, bool held, bool down = false, bool up = false);
    void SetMousePosition(Vector2 position) { mousePosition_ = position; }
    void SetMouseScrollDelta(Vector2 delta) { scrollDelta_ = delta; }
    void SetTouchSupported(bool supported) { touchSupported_ = supported; }
    void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    void SetAxisRaw(const std::string& axis, float value) { axes_[axis] = value; }
    void SetButtonDown(const std::string& button, bool down) { buttonsDown_[button] = down; }
    void SetCompositionString(std::string text) { compositionString_ = std::move(text); }

    std::string compositionString() const override { return compositionString_; }
    IMECompositionMode imeCompositionMode() const override { return imeMode_; }
    void SetImeCompositionMode(IMECompositionMode mode) override { imeMode_ = mode; }
    Vector2 compositionCursorPos() const override { return compositionCursor_; }
    void SetCompositionCursorPos(Vector2 position) override { compositionCursor_ = position; }

    bool mousePresent() const override { return mousePresent_; }
    bool GetMouseButtonDown(int button) const override;
    bool GetMouseButtonUp(int button) const override;
    bool GetMouseButton(int button) const override;
    Vector2 mousePosition() const override { return mousePosition_; }
    Vector2 mouseScrollDelta() const override { return scrollDelta_; }

    bool touchSupported() const override { return touchSupported_; }
    int touchCount() const override { return static_cast<int>(touches_.size()); }
    // A default touch for an index out of range.
    Touch GetTouch(int index) const override;

    float GetAxisRaw(std::string_view axisName) const override;
    bool GetButtonDown(std::string_view buttonName) const override;

private:
    struct ButtonState {
        bool held = false, down = false, up = false;
    };
    const ButtonState* Button(int button) const;

    std::string compositionString_;
    IMECompositionMode imeMode_ = IMECompositionMode::Auto;
    Vector2 compositionCursor_;
    bool mousePresent_ = true;
    std::array<ButtonState, kMouseButtons> buttons_{};
    Vector2 mousePosition_;
    Vector2 scrollDelta_;
    bool touchSupported_ = false;
    std::vector<Touch> touches_;
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, bool, std::less<>> buttonsDown_;
};

}  // namespace Engine
