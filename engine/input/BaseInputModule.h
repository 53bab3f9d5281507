#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/AxisEventData.h"
#include "engine/input/BaseEventData.h"
#include "engine/input/RaycastResult.h"

namespace Engine {

class EventSystem;
class InputSource;
class PointerEventData;

// An input module turns one kind of input into events, for the event system on its object.
// The event system calls UpdateModule every frame for every enabled module, asks which one
// should be active, and calls Process on the active one.
class BaseInputModule : public Behaviour {
    VANTLE_TYPE(BaseInputModule, "Engine.BaseInputModule")

public:
    BaseInputModule();
    ~BaseInputModule() override;

    // The source the module reads: the override when set, else the device.
    InputSource& input() const;
    const std::shared_ptr<InputSource>& inputOverride() const { return inputOverride_; }
    void SetInputOverride(std::shared_ptr<InputSource> source) { inputOverride_ = std::move(source); }

    EventSystem* eventSystem() const;

    virtual void Process() = 0;
    virtual bool IsModuleSupported() const { return true; }
    virtual bool ShouldActivateModule() const { return isActiveAndEnabled(); }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    virtual void UpdateModule() {}
    virtual bool IsPointerOverGameObject(int /*pointerId*/) const { return false; }

    // The best valid hit of a sorted list; an empty result when there is none.
    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& candidates);
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone = 0.6f);
    // The deepest object that has both a and b in its subtree (or is one of them).
    static GameObject* FindCommonRoot(GameObject* a, GameObject* b);

    // Sends exit to the objects the pointer leaves and enter to those it now is inside, from
    // the innermost up to (not including) the common root.
    void HandlePointerExitAndEnter(PointerEventData& pointer, GameObject* newEnterTarget);

protected:
    BaseEventData& GetBaseEventData();
    AxisEventData& GetAxisEventData(float x, float y, float deadZone);

    std::vector<RaycastResult> raycastResultCache_;

private:
    std::shared_ptr<InputSource> inputOverride_;
    std::unique_ptr<BaseEventData> baseEventData_;
    std::unique_ptr<AxisEventData> axisEventData_;
};

}  // namespace Engine
