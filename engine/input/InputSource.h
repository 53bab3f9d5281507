#pragma once

#include <string>
#include <string_view>

#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace Engine {

// What an input module reads of the input of the current frame: the mouse (buttons 0 left,
// 1 right, 2 middle; position in screen pixels from the bottom-left), touches, named axes and
// buttons, and the IME state. "Down" and "up" hold for the one frame in which they happened.
class InputSource {
public:
    virtual ~InputSource() = default;

    virtual std::string compositionString() const = 0;
    virtual IMECompositionMode imeCompositionMode() const = 0;
    virtual void SetImeCompositionMode(IMECompositionMode mode) = 0;
    virtual Vector2 compositionCursorPos() const = 0;
    virtual void SetCompositionCursorPos(Vector2 position) = 0;

    virtual bool mousePresent() const = 0;
    virtual bool GetMouseButtonDown(int button) const = 0;
    virtual bool GetMouseButtonUp(int button) const = 0;
    virtual bool GetMouseButton(int button) const = 0;
    virtual Vector2 mousePosition() const = 0;
    virtual Vector2 mouseScrollDelta() const = 0;

    virtual bool touchSupported() const = 0;
    virtual int touchCount() const = 0;
    virtual Touch GetTouch(int index) const = 0;

    virtual float GetAxisRaw(std::string_view axisName) const = 0;
    virtual bool GetButtonDown(std::string_view buttonName) const = 0;
};

}  // namespace Engine
