#pragma once

#include <memory>
#include <string>

#include "engine/input/StandaloneInputModule.h"
#include "engine/math/Vector3.h"
#include "shell/sdk/ConcurrentEvent.h"
#include "shell/testing/OVInputEvent.h"

namespace TestInput {

class OVPointerEventData;

// The standard pointer module plus a recording hook: after dispatch, every press, drag and
// release becomes an OVInputEvent naming its target by hierarchy path, delivered to
// OnCaptureEvent. In Replay, OnInputEventReplayEvent is raised first in each pass so the replayer
// can set the simulated input; what that input hits is recorded the same way.
class OVInputModule : public Engine::StandaloneInputModule {
    VANTLE_TYPE(OVInputModule, "TestInput.OVInputModule")

public:
    enum class WorkType { Record = 0, Replay = 1 };

    OVInputModule();

    void SetWorkType(WorkType type) { m_workType = type; }
    WorkType workType() const { return m_workType; }
    Engine::GameObject* GetCurrentFocusedObject() const { return currentFocusedGameObject(); }
    // Same as the shared helper; kept here for the scripts.
    static std::string GetObjectPath(const Engine::GameObject* obj);

    void Process() override;
    void OnGUI() override;

    // Handlers may be added and removed from any thread.
    NimboSDK::ConcurrentEvent<> OnInputEventReplayEvent;
    NimboSDK::ConcurrentEvent<std::shared_ptr<OVInputEvent>> OnCaptureEvent;

    bool m_PressedOrHold = false;
    bool m_PressedAndRelease = false;

protected:
    std::shared_ptr<Engine::PointerEventData> CreatePointerEventData(int pointerId) override;
    // Records what the frame's events did to the pointer.
    void PointerProcessed(Engine::PointerEventData& pointer, bool pressed, bool released) override;

private:
    struct Capture {
        std::string state;
        std::string path;
        std::string camera;
        Engine::Vector3 local;
        bool tap = false;
        bool firstDrag = false;
    };

    void CaptureRelease(OVPointerEventData* record, Capture& c);
    void CapturePress(OVPointerEventData* record, Capture& c);
    // A drag frame of a pending drag record; true when it was handled (nothing more to record).
    bool UpdatePendingDrag(Engine::PointerEventData& pointer, const Capture& c, Engine::GameObject* target);
    void Deliver(const Capture& c, OVPointerEventData* record);
    void DeliverRelease(const std::shared_ptr<OVInputEvent>& release, OVPointerEventData* record);

    std::shared_ptr<OVInputEvent> pressedIE;
    std::shared_ptr<OVInputEvent> draggingIE;
    bool bFirstDragging = true;
    float draggingTime = 0;
    std::string tempDraggingCameraPath;
    bool draggingSegmentOpen_ = false;
    Engine::Vector3 tempDraggingVector2;
    Engine::Vector3 tempPressVector;
    Engine::Vector3 firstDraggingVector;
    WorkType m_workType = WorkType::Record;
};

}  // namespace TestInput
