#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/RaycastResult.h"

namespace Engine {

class BaseEventData;
class BaseInputModule;
class PointerEventData;

// Routes input to the UI: once per frame, in the engine's input step, it updates its input
// modules (the enabled ones on its object), picks the active one and lets it process; it keeps
// the selection and ray casts through every enabled raycaster. The first enabled event system
// is the current one and the only one that runs.
class EventSystem final : public Behaviour {
    VANTLE_TYPE(EventSystem, "Engine.EventSystem")

public:
    static void Register();

    static EventSystem* current();
    // Makes system the current one (it moves to the front of the enabled systems).
    static void SetCurrent(EventSystem* system);

    GameObject* firstSelectedGameObject() const { return firstSelected_.get(); }
    void SetFirstSelectedGameObject(GameObject* go) { firstSelected_ = go; }
    GameObject* currentSelectedGameObject() const { return currentSelected_.get(); }
    bool alreadySelecting() const { return selecting_; }
    // Sends deselect to the old selection and select to the new one.
    void SetSelectedGameObject(GameObject* selected, BaseEventData* pointer = nullptr);

    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels; }
    bool sendNavigationEvents() const { return sendNavigationEvents_; }
    void SetSendNavigationEvents(bool send) { sendNavigationEvents_ = send; }
    bool isFocused() const;

    BaseInputModule* currentInputModule() const { return currentModule_.get(); }
    // The enabled input modules on this object, in component order.
    std::vector<BaseInputModule*> inputModules() const;

    // Every hit of every enabled raycaster for the pointer, best first: by event camera depth
    // (deeper first) and raycaster priorities between raycasters, then sorting layer, sorting
    // order and depth (higher first), then distance (nearer first).
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // One frame of the event system; the engine's input step calls it for the current system.
    void Tick();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ChangeEventModule(BaseInputModule* module);

    Ref<GameObject> firstSelected_;
    Ref<GameObject> currentSelected_;
    Ref<BaseInputModule> currentModule_;
    int pixelDragThreshold_ = 10;
    bool sendNavigationEvents_ = true;
    bool selecting_ = false;
    std::unique_ptr<BaseEventData> dummyData_;
    Event<>::Token stepToken_ = 0;
};

}  // namespace Engine
