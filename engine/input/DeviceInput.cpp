/*
 * Turns input reported at arbitrary moments into one steady state per frame. Feed calls queue
 * events stamped with the current frame; the first mouse, touch or button query of a later frame
 * latches them: it clears the old edges, applies the waiting events in order of arrival, and then
 * answers from the frame state. Further queries in that frame find the latch done and read the
 * same state. Axes, composition data and the presence flags bypass the queue and change at once.
 */
#include "engine/input/DeviceInput.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Engine {

DeviceInput& DeviceInput::Current() {
    static DeviceInput device;
    return device;
}

void DeviceInput::Feed(Kind kind, int id, Vector2 value, std::string name) {
    pending_.push_back({kind, id, value, std::move(name), Time::frameCount()});
}

void DeviceInput::MoveMouse(Vector2 position) {
    Feed(Kind::MouseMove, 0, position);
}

void DeviceInput::PressMouseButton(int button) {
    // The button later indexes a fixed array without another check, so invalid numbers must be
    // stopped here.
    if (ValidButton(button)) Feed(Kind::MouseDown, button, {});
}

void DeviceInput::ReleaseMouseButton(int button) {
    if (ValidButton(button)) Feed(Kind::MouseUp, button, {});
}

void DeviceInput::Scroll(Vector2 delta) {
    Feed(Kind::Scroll, 0, delta);
}

void DeviceInput::BeginTouch(int fingerId, Vector2 position) {
    Feed(Kind::TouchBegin, fingerId, position);
}

void DeviceInput::MoveTouch(int fingerId, Vector2 position) {
    Feed(Kind::TouchMove, fingerId, position);
}

void DeviceInput::EndTouch(int fingerId, Vector2 position) {
    Feed(Kind::TouchEnd, fingerId, position);
}

void DeviceInput::CancelTouch(int fingerId) {
    Feed(Kind::TouchCancel, fingerId, {});
}

void DeviceInput::SetAxisRaw(const std::string& axis, float value) {
    // The value stays until it is set again; it is not reset between frames.
    axes_[axis] = value;
}

void DeviceInput::PressButton(const std::string& button) {
    Feed(Kind::Button, 0, {}, button);
}

void DeviceInput::Latch() const {
    const int frame = Time::frameCount();
    // One latch per frame: an event fed in frame 10 is first seen by a query in frame 11, however
    // often frame 10 is queried.
    if (frame == latchedFrame_) return;
    latchedFrame_ = frame;
    // Last frame's edges go before the new events are applied; the other way round, the new ones
    // would be wiped.
    StartFrame();
    // The stable partition keeps arrival order, without which a press and its release could swap.
    // Frames without a query leave their events waiting, and the next latch applies them all.
    auto due = std::stable_partition(pending_.begin(), pending_.end(),
                                     [frame](const Pending& e) { return e.frame < frame; });
    for (auto it = pending_.begin(); it != due; ++it) Apply(*it);
    pending_.erase(pending_.begin(), due);
    // Set last because StartFrame measures the time since the previous latch from it.
    latchedTime_ = Time::unscaledTime();
}

// Edges and finished touches belong to the frame that saw them only.
void DeviceInput::StartFrame() const {
    for (ButtonFrame& b : frame_.buttons) b.down = b.up = false;
    frame_.scroll = {};
    frame_.buttonsDown.clear();
    // Ended and canceled touches were visible for the frame that latched them and are removed now.
    std::erase_if(frame_.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    const auto dt = static_cast<float>(Time::unscaledTime() - latchedTime_);
    for (Touch& t : frame_.touches) {
        // A finger that is still down counts as stationary until a move arrives in this frame.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        t.deltaTime = dt;
    }
}

void DeviceInput::Apply(const Pending& event) const {
    switch (event.kind) {
        case Kind::MouseMove:
            frame_.mousePosition = event.value;
            break;
        case Kind::MouseDown: {
            ButtonFrame& b = frame_.buttons[static_cast<std::size_t>(event.id)];
            b.held = b.down = true;
            break;
        }
        case Kind::MouseUp: {
            ButtonFrame& b = frame_.buttons[static_cast<std::size_t>(event.id)];
            // A release counts only if the button was held, so a stray one reports nothing. After
            // a press and release in the same frame, down and up are set and held is not.
            if (b.held) b.up = true;
            b.held = false;
            break;
        }
        case Kind::Scroll:
            // Several scroll events in one frame add up.
            frame_.scroll = frame_.scroll + event.value;
            break;
        case Kind::Button:
            frame_.buttonsDown.insert(event.name);
            break;
        default:
            ApplyTouch(event);
            break;
    }
}

void DeviceInput::ApplyTouch(const Pending& event) const {
    auto it = std::find_if(frame_.touches.begin(), frame_.touches.end(),
                           [&](const Touch& t) { return t.fingerId == event.id; });
    if (event.kind == Kind::TouchBegin) {
        // The touch already listed keeps its position and phase.
        if (it != frame_.touches.end()) return;  // a second begin of a finger that is down
        Touch touch;
        touch.fingerId = event.id;
        touch.position = touch.rawPosition = event.value;
        touch.phase = TouchPhase::Began;
        frame_.touches.push_back(touch);
        return;
    }
    // Moves, ends and cancels of an unknown finger are ignored.
    if (it == frame_.touches.end()) return;
    Touch& touch = *it;
    // A cancel carries no position, so the touch keeps its last one.
    if (event.kind == Kind::TouchCancel) {
        touch.phase = TouchPhase::Canceled;
        return;
    }
    // The moves of one frame add up: from x = 10 to 14 and then 20 gives 4 + 6 = 10.
    touch.deltaPosition = touch.deltaPosition + (event.value - touch.position);
    touch.position = event.value;
    // An end overrides the phase, but a move changes only a stationary touch, so one that began in
    // this frame still shows as begun.
    if (event.kind == Kind::TouchEnd)
        touch.phase = TouchPhase::Ended;
    else if (touch.phase == TouchPhase::Stationary)
        touch.phase = TouchPhase::Moved;
}

bool DeviceInput::GetMouseButtonDown(int button) const {
    Latch();
    // The range check comes first, so an invalid button reads as false instead of indexing outside
    // the array.
    return ValidButton(button) && frame_.buttons[static_cast<std::size_t>(button)].down;
}

bool DeviceInput::GetMouseButtonUp(int button) const {
    Latch();
    return ValidButton(button) && frame_.buttons[static_cast<std::size_t>(button)].up;
}

bool DeviceInput::GetMouseButton(int button) const {
    Latch();
    return ValidButton(button) && frame_.buttons[static_cast<std::size_t>(button)].held;
}

Vector2 DeviceInput::mousePosition() const {
    Latch();
    return frame_.mousePosition;
}

Vector2 DeviceInput::mouseScrollDelta() const {
    Latch();
    return frame_.scroll;
}

int DeviceInput::touchCount() const {
    Latch();
    return static_cast<int>(frame_.touches.size());
}

Touch DeviceInput::GetTouch(int index) const {
    Latch();
    // An index out of range gives a default touch.
    if (index < 0 || index >= static_cast<int>(frame_.touches.size())) return {};
    return frame_.touches[static_cast<std::size_t>(index)];
}

float DeviceInput::GetAxisRaw(std::string_view axisName) const {
    // Read without a latch because axes are not queued; an axis that was never set reads 0.
    auto it = axes_.find(axisName);
    return it == axes_.end() ? 0.0f : it->second;
}

bool DeviceInput::GetButtonDown(std::string_view buttonName) const {
    Latch();
    return frame_.buttonsDown.contains(buttonName);
}

}  // namespace Engine
