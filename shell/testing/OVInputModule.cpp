/*
 * Turns what the engine's pointer module did in a frame into press, drag and release events.
 * PointerProcessed fills a Capture from the hit, lets a press, release or drag helper adjust it,
 * drops ignored paths and hands it to Deliver. A press is sent at once, while a drag is held in
 * draggingIE, updated frame by frame and sent in parts, the last just before the release. The
 * press, drag and segment fields carry state between frames, so the order press, drags, release
 * matters.
 */
#include "shell/testing/OVInputModule.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "shell/foundation/ObjectPath.h"
#include "shell/testing/ClickMarker.h"
#include "shell/testing/OVInputManager.h"
#include "shell/testing/OVPointerEventData.h"

namespace TestInput {
namespace {

// The comparison is exact because a zero tempPressVector means that no press point is stored. A
// press exactly at the target's origin therefore counts as none, and the release keeps its own hit
// point.
bool IsZero(Engine::Vector3 v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

std::string Text(Engine::Vector3 v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

}  // namespace

OVInputModule::OVInputModule() {
    SetForceModuleActive(true);
}

std::string OVInputModule::GetObjectPath(const Engine::GameObject* obj) {
    return ::GetObjectPath(obj);
}

// Pointers must be created as this type: PointerProcessed finds the scripted target fields by
// dynamic_cast and otherwise records the plain hit.
std::shared_ptr<Engine::PointerEventData> OVInputModule::CreatePointerEventData(int pointerId) {
    auto data = std::make_shared<OVPointerEventData>(eventSystem());
    data->pointerId = pointerId;
    return data;
}

void OVInputModule::Process() {
    Engine::Runtime::CallScope scope;
    if (m_workType == WorkType::Replay) {
        OnInputEventReplayEvent.Invoke();
        if (isDestroyPending()) return;  // the replay finished and removed this module
    }
    StandaloneInputModule::Process();
}

void OVInputModule::OnGUI() {
    if (m_PressedOrHold || m_PressedAndRelease) ClickMarker::Draw(mousePosition_);
}

void OVInputModule::PointerProcessed(Engine::PointerEventData& pointer, bool pressed, bool released) {
    if (!pointer.pointerCurrentRaycast.isValid()) return;
    m_PressedAndRelease = false;
    if (!pressed && !released && !pointer.dragging) return;
    auto* record = dynamic_cast<OVPointerEventData*>(&pointer);

    Capture c;
    if (pressed) m_PressedOrHold = true;
    if (released) {
        m_PressedOrHold = false;
        // Press and release in one frame make a tap. The release branch below handles it, so
        // CapturePress doesn't run and Deliver makes both events from one capture.
        if (pressed) m_PressedAndRelease = c.tap = true;
    }
    const Engine::RaycastResult& hit = pointer.pointerCurrentRaycast;
    Engine::GameObject* target = record && record->recordTarget ? record->recordTarget.get() : hit.gameObject.get();
    if (!target) return;
    const Engine::Camera* camera = hit.eventCamera();
    c.local = target->transform()->InverseTransformPoint(hit.worldPosition);
    c.path = ::GetObjectPath(target);
    c.camera = camera ? ::GetObjectPath(camera->gameObject()) : std::string();

    if (released) {
        CaptureRelease(record, c);
    } else if (pressed) {
        CapturePress(record, c);
    } else if (draggingIE) {
        if (UpdatePendingDrag(pointer, c, target)) return;
    } else {
        c.state = "dragging";
        c.firstDrag = true;
    }
    // Checked after the helpers, so the list is matched against the path that would be recorded,
    // which may be a scripted one rather than the hit's.
    if (OVInputManager::Instance().IsIgnoredPointerEvent(c.path)) return;
    Deliver(c, record);
}

void OVInputModule::CaptureRelease(OVPointerEventData* record, Capture& c) {
    if (!IsZero(tempPressVector)) {
        c.local = tempPressVector;  // a release is recorded where its press was
        tempPressVector = {};
    }
    if (record && !record->recordTargetPath.empty() && record->recordTargetPath != c.path) {
        c.path = record->recordTargetPath;
        c.camera = record->recordCameraPath;
        c.local = record->recordPosition;
        Engine::Debug::Log("********release : recVec2:" + Text(c.local));
    }
    c.state = "released";
    // A release under another camera than its press is recorded with the press's camera and a zero
    // position. Virtual "!" paths are exempt, since their press was stored with an empty camera.
    if (pressedIE && c.camera != pressedIE->camera && !c.path.starts_with("!")) {
        c.camera = pressedIE->camera;
        c.local = {};
    }
}

void OVInputModule::CapturePress(OVPointerEventData* record, Capture& c) {
    if (record && !record->recordTargetPath.empty()) {
        c.path = record->recordTargetPath;
        c.local = record->recordPosition;
        Engine::Debug::Log("********pressed : recVec2:" + Text(c.local));
    }
    tempPressVector = c.local;
    if (c.path.starts_with("!")) {
        c.camera.clear();
        c.local = record ? record->recordPosition : Engine::Vector3{};
    }
    if (c.path == "AutoPoint") Engine::Debug::Log("********AutoPoint pressed : recVec2:" + Text(c.local));
    c.state = "pressed";
}

// Rewrites draggingIE with the movement not yet sent. The first call sends the offset from the
// press point and remembers it; later calls keep only the rest for the release. With the press at
// x = 0, a first call at 2 sends 2, and moving on to 5 leaves 3 pending, so the parts add up to 5.
bool OVInputModule::UpdatePendingDrag(Engine::PointerEventData& pointer, const Capture& c,
                                      Engine::GameObject* target) {
    const Engine::Vector3 current = pointer.pointerCurrentRaycast.worldPosition;
    const Engine::Vector3 pressPoint = pointer.pointerPressRaycast.worldPosition;
    const Engine::Vector3 difference = current - pressPoint;
    const float now = Engine::Time::unscaledTime();
    Engine::Vector3 drag;
    if (!draggingSegmentOpen_) {  // an overlay's camera path is empty too: a flag, not the path, marks it
        draggingSegmentOpen_ = true;
        tempDraggingCameraPath = c.camera;
        tempPressVector = {};
        drag = difference;
    } else if (c.camera == tempDraggingCameraPath) {
        drag = IsZero(tempPressVector) ? difference - firstDraggingVector : current - tempPressVector;
    } else {
        // The drag moved under another camera: close this segment.
        const auto* record = dynamic_cast<OVPointerEventData*>(&pointer);
        const Engine::Vector3 recordWorld =
            target->transform()->TransformPoint(record ? record->recordPosition : Engine::Vector3{});
        draggingIE->time = now;
        draggingIE->camera = tempDraggingCameraPath;
        draggingIE->position = recordWorld - pressPoint - firstDraggingVector;
        // The next segment is measured from here: if the camera changes at x = 5 and the pointer
        // reaches 7, the pending drag is 2.
        tempPressVector = current;
        OnCaptureEvent.Invoke(draggingIE);
        tempDraggingCameraPath = c.camera;
        drag = {};
    }
    draggingIE->time = now;
    draggingIE->position = drag;
    tempDraggingVector2 = drag;
    if (bFirstDragging) {
        firstDraggingVector = drag;
        OnCaptureEvent.Invoke(draggingIE);
        bFirstDragging = false;
    }
    return true;
}

void OVInputModule::Deliver(const Capture& c, OVPointerEventData* record) {
    const float now = Engine::Time::unscaledTime();
    auto event = OVInputEvent::GenPel(c.state, c.path, c.local, now, c.camera);
    // The capture arrives as "released", so the first event is relabelled and a second one built.
    // Both share path, position and time, and pressedIE and draggingIE stay untouched.
    if (c.tap) {
        event->state = "pressed";
        OnCaptureEvent.Invoke(event);
        OnCaptureEvent.Invoke(OVInputEvent::GenPel("released", c.path, c.local, now, c.camera));
        return;
    }
    if (c.state == "pressed") {
        pressedIE = event;
        draggingIE.reset();
        OnCaptureEvent.Invoke(event);
    } else if (c.firstDrag) {
        // Nothing is sent yet; the event waits for the next drag frame or the release. The start
        // time is kept because later frames overwrite the event's own time.
        draggingIE = event;
        if (draggingTime == 0) draggingTime = now;
    } else {
        DeliverRelease(event, record);
    }
}

void OVInputModule::DeliverRelease(const std::shared_ptr<OVInputEvent>& release, OVPointerEventData* record) {
    if (draggingIE) {
        if (record && record->recordTargetPath == "!StoreItem") {
            release->path = ::GetObjectPath(Engine::GameObject::Find("Inventory"));
            release->camera = "/UIRoot(Clone)/Camera";
            draggingIE->path = "!StoreItem";
        }
        if (draggingTime != 0) {
            // The last part carries the time the drag began, not that of its latest frame: a drag
            // begun at 10.0 and released at 12.0 is sent with 10.0, followed by a release at 12.0.
            draggingIE->time = draggingTime;
            draggingTime = 0;
            tempDraggingCameraPath.clear();
            draggingSegmentOpen_ = false;
            tempDraggingVector2 = {};
        }
        OnCaptureEvent.Invoke(draggingIE);
        draggingIE.reset();
        bFirstDragging = true;
        firstDraggingVector = {};
    }
    if (record) record->ClearRecordFields();
    pressedIE.reset();
    OnCaptureEvent.Invoke(release);
}

}  // namespace TestInput
