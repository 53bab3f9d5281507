#pragma once

#include <vector>

#include "engine/input/BaseEventData.h"
#include "engine/input/RaycastResult.h"
#include "engine/math/Vector2.h"

namespace Engine {

class Camera;

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

// The state of one pointer (a mouse button or a finger) as the input module tracks it across
// frames, handed to every pointer handler. Objects are held by checked handles: one that is
// destroyed reads as null.
class PointerEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    GameObject* pointerEnter() const { return pointerEnter_.get(); }
    void SetPointerEnter(GameObject* go) { pointerEnter_ = go; }
    // The object that got the press before the current one.
    GameObject* lastPress() const { return lastPress_.get(); }
    GameObject* pointerPress() const { return pointerPress_.get(); }
    // A change remembers the previous object as lastPress.
    void SetPointerPress(GameObject* go);
    GameObject* rawPointerPress() const { return rawPointerPress_.get(); }
    void SetRawPointerPress(GameObject* go) { rawPointerPress_ = go; }
    GameObject* pointerDrag() const { return pointerDrag_.get(); }
    void SetPointerDrag(GameObject* go) { pointerDrag_ = go; }
    GameObject* pointerClick() const { return pointerClick_.get(); }
    void SetPointerClick(GameObject* go) { pointerClick_ = go; }

    // Objects the pointer is inside, innermost first as they were entered.
    std::vector<GameObject*> hovered() const;
    void AddHovered(GameObject* go) { hovered_.emplace_back(go); }
    void RemoveHovered(GameObject* go);
    void ClearHovered() { hovered_.clear(); }

    Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera(); }
    Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera(); }
    bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0; }
    bool IsScrolling() const { return scrollDelta.x * scrollDelta.x + scrollDelta.y * scrollDelta.y > 0; }

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    double clickTime = 0;  // unscaled seconds
    int clickCount = 0;
    Vector2 scrollDelta;
    bool useDragThreshold = true;
    bool dragging = false;
    InputButton button = InputButton::Left;

private:
    Ref<GameObject> pointerEnter_;
    Ref<GameObject> lastPress_;
    Ref<GameObject> pointerPress_;
    Ref<GameObject> rawPointerPress_;
    Ref<GameObject> pointerDrag_;
    Ref<GameObject> pointerClick_;
    std::vector<Ref<GameObject>> hovered_;
};

}  // namespace Engine
