#pragma once

#include <array>
#include <map>
#include <memory>

#include "engine/input/BaseInputModule.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/Touch.h"

namespace Engine {

enum class FramePressState { Pressed = 0, Released = 1, PressedAndReleased = 2, NotChanged = 3 };

// The pointer half of an input module: one PointerEventData per pointer id (mouse buttons -1,
// -2, -3, touches by finger id), kept across frames, and the move and drag steps. Subclasses
// decide when presses and releases happen.
class PointerInputModule : public BaseInputModule {
    VANTLE_TYPE(PointerInputModule, "Engine.PointerInputModule")

public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;

    struct ButtonState {
        FramePressState buttonState = FramePressState::NotChanged;
        std::shared_ptr<PointerEventData> buttonData;
        bool PressedThisFrame() const {
            return buttonState == FramePressState::Pressed ||
                   buttonState == FramePressState::PressedAndReleased;
        }
        bool ReleasedThisFrame() const {
            return buttonState == FramePressState::Released ||
                   buttonState == FramePressState::PressedAndReleased;
        }
    };
    // Left, right, middle.
    using MouseState = std::array<ButtonState, 3>;

    bool IsPointerOverGameObject(int pointerId) const override;
    // The record of a pointer id, or null.
    std::shared_ptr<PointerEventData> GetLastPointerEventData(int pointerId) const;

protected:
    // The record for id; created (and *created set) when missing and create is true.
    std::shared_ptr<PointerEventData> GetPointerData(int id, bool create, bool* created = nullptr);
    void RemovePointerData(const PointerEventData& data);
    // A new record; a subclass may carry more per pointer.
    virtual std::shared_ptr<PointerEventData> CreatePointerEventData(int pointerId);

    // Fills the touch's record: position, delta (zero when pressed), button and ray cast (empty
    // for a cancelled touch). Pressed when the record is new or the touch began; released when
    // it ended or was cancelled.
    std::shared_ptr<PointerEventData> GetTouchPointerEventData(const Touch& touch, bool& pressed,
                                                               bool& released);
    // The three mouse button records for this frame; right and middle copy the left one's
    // position and ray cast.
    const MouseState& GetMousePointerEventData();
    FramePressState StateForMouseButton(int button) const;
    static void CopyFromTo(const PointerEventData& from, PointerEventData& to);

    // Enter and exit for where the pointer is now.
    void ProcessMove(PointerEventData& pointer);
    // Begin drag once beyond the threshold, then drag; a drag ends the press's claim to a click.
    virtual void ProcessDrag(PointerEventData& pointer);
    static bool ShouldStartDrag(Vector2 pressPosition, Vector2 currentPosition, float threshold,
                                bool useDragThreshold);

    // Exits every pointer and forgets them; clears the selection.
    void ClearSelection();
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& pointer);

    std::map<int, std::shared_ptr<PointerEventData>> pointerData_;

private:
    MouseState mouseState_;
};

}  // namespace Engine
