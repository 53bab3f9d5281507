#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/input/InputSource.h"

namespace Engine {

// The device's input as the host reports it. The host calls the feed operations whenever its
// events arrive; they take effect together in the next frame (its first query latches them),
// so that every reader of one frame sees the same state. A press and a
// release inside one frame are both seen in that frame; a touch that begins and ends inside
// one frame shows as ended. Main thread only.
class DeviceInput final : public InputSource {
public:
    static constexpr int kMouseButtons = 3;

    // The one device of the process.
    static DeviceInput& Current();

    void MoveMouse(Vector2 position);
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    void Scroll(Vector2 delta);
    void BeginTouch(int fingerId, Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    void EndTouch(int fingerId, Vector2 position);
    void CancelTouch(int fingerId);
    void SetAxisRaw(const std::string& axis, float value);
    void PressButton(const std::string& button);
    void SetMousePresent(bool present) { mousePresent_ = present; }
    void SetTouchSupported(bool supported) { touchSupported_ = supported; }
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
    Vector2 mousePosition() const override;
    Vector2 mouseScrollDelta() const override;

    bool touchSupported() const override { return touchSupported_; }
    int touchCount() const override;
    Touch GetTouch(int index) const override;

    float GetAxisRaw(std::string_view axisName) const override;
    bool GetButtonDown(std::string_view buttonName) const override;

private:
    enum class Kind {
        MouseMove,
        MouseDown,
        MouseUp,
        Scroll,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        Button
    };
    struct Pending {
        Kind kind;
        int id = 0;
        Vector2 value;
        std::string name;
        int frame = 0;  // the frame it arrived in; it counts from the next one
    };
    struct ButtonFrame {
        bool held = false, down = false, up = false;
    };
    struct FrameState {
        std::array<ButtonFrame, kMouseButtons> buttons{};
        Vector2 mousePosition;
        Vector2 scroll;
        std::vector<Touch> touches;
        std::set<std::string, std::less<>> buttonsDown;
    };

    void Feed(Kind kind, int id, Vector2 value, std::string name = {});
    void Latch() const;
    void StartFrame() const;
    void Apply(const Pending& event) const;
    void ApplyTouch(const Pending& event) const;
    static bool ValidButton(int button) { return button >= 0 && button < kMouseButtons; }

    mutable std::vector<Pending> pending_;  // drained by the first query of a frame
    mutable FrameState frame_;
    mutable int latchedFrame_ = -1;
    mutable double latchedTime_ = 0;
    std::map<std::string, float, std::less<>> axes_;
    std::string compositionString_;
    IMECompositionMode imeMode_ = IMECompositionMode::Auto;
    Vector2 compositionCursor_;
    bool mousePresent_ = true;
    bool touchSupported_ = true;
};

}  // namespace Engine
