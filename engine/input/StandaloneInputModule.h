#pragma once

#include <memory>
#include <string>

#include "engine/input/PointerInputModule.h"

namespace Engine {

// The standard module for mouse, touch and navigation input. Each frame: an update event to
// the selection; touches (each finger its own pointer) or, without touches, the mouse (left,
// right and middle buttons, then the wheel, sent up the hierarchy from what is under the
// pointer); then move, submit and cancel to the selection.
//
// Press: eligible for a click, drag threshold in use, press position and ray cast kept,
// selection dropped unless the new target is the selected one, pointer-down sent up the
// hierarchy (the click handler is the press target when nothing takes the down), the click
// count grows for a press of the same target within 0.3 s of the last one, and a potential
// drag is announced to the drag handler. Release: pointer-up to the pressed object, a click
// when the click handler under the pointer is the pressed object and the press is still
// eligible, a drop up the hierarchy when dragging, then end of drag; a finger also exits what
// it entered. Moving beyond the drag threshold begins the drag and cancels the click.
class StandaloneInputModule : public PointerInputModule {
    VANTLE_TYPE(StandaloneInputModule, "Engine.StandaloneInputModule")

public:
    static constexpr double kMultiClickSeconds = 0.3;

    static void Register();

    const std::string& horizontalAxis() const { return horizontalAxis_; }
    void SetHorizontalAxis(std::string axis) { horizontalAxis_ = std::move(axis); }
    const std::string& verticalAxis() const { return verticalAxis_; }
    void SetVerticalAxis(std::string axis) { verticalAxis_ = std::move(axis); }
    const std::string& submitButton() const { return submitButton_; }
    void SetSubmitButton(std::string button) { submitButton_ = std::move(button); }
    const std::string& cancelButton() const { return cancelButton_; }
    void SetCancelButton(std::string button) { cancelButton_ = std::move(button); }
    float inputActionsPerSecond() const { return inputActionsPerSecond_; }
    void SetInputActionsPerSecond(float rate) { inputActionsPerSecond_ = rate; }
    float repeatDelay() const { return repeatDelay_; }
    void SetRepeatDelay(float seconds) { repeatDelay_ = seconds; }
    bool forceModuleActive() const { return forceModuleActive_; }
    void SetForceModuleActive(bool force) { forceModuleActive_ = force; }

    // What the mouse was over at the last mouse pass.
    GameObject* currentFocusedGameObject() const { return currentFocused_.get(); }

    void UpdateModule() override;
    bool IsModuleSupported() const override;
    bool ShouldActivateModule() const override;
    void ActivateModule() override;
    void DeactivateModule() override;
    void Process() override;

protected:
    // Desktop builds ignore input while the application is not focused.
    virtual bool ShouldIgnoreEventsOnNoFocus() const { return true; }

    // After each touch's events of the frame, and the left mouse button's, went out: lets a module
    // that watches input (a recorder) see the pointer and its press and release of this frame.
    virtual void PointerProcessed(PointerEventData& /*pointer*/, bool /*pressed*/, bool /*released*/) {}

    // True when there were touches (which then stand in for the mouse).
    bool ProcessTouchEvents();
    void ProcessTouchPress(PointerEventData& pointer, bool pressed, bool released);
    void ProcessMouseEvent();
    void ProcessMousePress(const ButtonState& button);
    void ReleaseMouse(PointerEventData& pointer, GameObject* currentOverGo);
    // Down, click count and potential drag for a new press.
    void PressPointer(PointerEventData& pointer, GameObject* currentOverGo);
    // Up, click or drop, end of drag.
    void ReleasePointer(PointerEventData& pointer, GameObject* currentOverGo);

    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();

    Vector2 lastMousePosition_;
    Vector2 mousePosition_;
    // The last pointer record handled; kept so a drag can be released when focus goes.
    std::shared_ptr<PointerEventData> inputPointerEvent_;

private:
    Vector2 RawMoveVector() const;

    std::string horizontalAxis_ = "Horizontal";
    std::string verticalAxis_ = "Vertical";
    std::string submitButton_ = "Submit";
    std::string cancelButton_ = "Cancel";
    float inputActionsPerSecond_ = 10;
    float repeatDelay_ = 0.5f;
    bool forceModuleActive_ = false;
    Ref<GameObject> currentFocused_;
    double prevActionTime_ = 0;
    Vector2 lastMoveVector_;
    int consecutiveMoveCount_ = 0;
};

}  // namespace Engine
