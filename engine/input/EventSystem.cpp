/*
 * Keeps a list of the enabled event systems, whose front entry is the current one, and drives
 * input modules, selection and ray casting from it. Enabling a system appends it to the list and
 * hooks it into the runtime's input step; the hook runs Tick only while that system is at the
 * front. Tick then settles which module is active before letting it process, so a module change
 * and processing do not share a frame. Selection changes go through SetSelectedGameObject, which
 * refuses to be entered again from its own handlers. Disabling undoes the steps of enabling and
 * drops the active module.
 */
#include "engine/input/EventSystem.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/BaseInputModule.h"
#include "engine/input/BaseRaycaster.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {
namespace {

// Shared by all event systems. As a function-local static it is built on first use, so it does not
// depend on the initialization order of other globals.
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

// Negative when a is better (comes first).
int CompareRaycasts(const RaycastResult& a, const RaycastResult& b) {
    // Larger values win: better(2, 1) gives -1, which puts a first. Equal values give 0, so the
    // next criterion decides.
    auto better = [](auto x, auto y) { return x > y ? -1 : (x < y ? 1 : 0); };
    const BaseRaycaster* ma = a.module.get();
    const BaseRaycaster* mb = b.module.get();
    // Hits of the same raycaster skip camera and priorities, which could not tell them apart.
    if (ma != mb) {
        const Camera* ca = ma ? ma->eventCamera() : nullptr;
        const Camera* cb = mb ? mb->eventCamera() : nullptr;
        // Camera depth counts only when both raycasters have a camera and the depths differ;
        // otherwise the raycaster priorities decide.
        if (ca && cb && ca != cb && ca->depth() != cb->depth()) return better(ca->depth(), cb->depth());
        if (ma && mb) {
            if (int c = better(ma->sortOrderPriority(), mb->sortOrderPriority())) return c;
            if (int c = better(ma->renderOrderPriority(), mb->renderOrderPriority())) return c;
        }
    }
    if (int c = better(a.sortingLayer, b.sortingLayer)) return c;
    if (int c = better(a.sortingOrder, b.sortingOrder)) return c;
    if (int c = better(a.depth, b.depth)) return c;
    // The direction flips here: a hit at distance 2 comes before one at distance 5.
    if (a.distance != b.distance) return a.distance < b.distance ? -1 : 1;
    return a.index < b.index ? -1 : (a.index > b.index ? 1 : 0);
}

}  // namespace

void EventSystem::Register() {
    ComponentRegistry::Register<EventSystem>()
        .Field("firstSelected", &EventSystem::firstSelected_)
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold_)
        .Field("sendNavigationEvents", &EventSystem::sendNavigationEvents_);
}

// Drops handles that have gone null before reading the front, so a destroyed system cannot be
// returned as current. Null when no system is left.
EventSystem* EventSystem::current() {
    auto& systems = Systems();
    std::erase_if(systems, [](const Ref<EventSystem>& s) { return !s; });
    return systems.empty() ? nullptr : systems.front().get();
}

void EventSystem::SetCurrent(EventSystem* system) {
    auto& systems = Systems();
    auto it = std::find(systems.begin(), systems.end(), system);
    // A system that is not in the list, for instance a disabled one, is ignored rather than added.
    if (it == systems.end()) return;
    // Moves one entry and keeps the order of the others: [A, B, C] with C chosen becomes [C, A,
    // B].
    std::rotate(systems.begin(), it, it + 1);
}

void EventSystem::Awake() {
    // SetSelectedGameObject dereferences this record when its caller passes no event data, so it
    // has to exist before the first such call.
    dummyData_ = std::make_unique<BaseEventData>(this);
}

void EventSystem::OnEnable() {
    // Appending keeps an already enabled system current; the new one takes over when those before
    // it leave or SetCurrent moves it.
    Systems().emplace_back(this);
    if (Runtime* runtime = Runtime::Current()) {
        // The callback holds a checked handle instead of this, so it does nothing once the system
        // is destroyed. Each enabled system subscribes, and the comparison with current() lets
        // just one of them tick.
        stepToken_ = runtime->inputStep().Add([self = Ref<EventSystem>(this)] {
            if (EventSystem* system = self.get(); system && current() == system) system->Tick();
        });
    }
}

void EventSystem::OnDisable() {
    // The module is told to deactivate while it is still the current one; the handle is cleared
    // afterwards.
    if (BaseInputModule* module = currentModule_.get()) module->DeactivateModule();
    currentModule_.reset();
    std::erase_if(Systems(), [this](const Ref<EventSystem>& s) { return !s || s.get() == this; });
    if (Runtime* runtime = Runtime::Current(); runtime && stepToken_) runtime->inputStep().Remove(stepToken_);
    // Zero stands for no subscription, which is also the state when there was no runtime in
    // OnEnable.
    stepToken_ = 0;
}

bool EventSystem::isFocused() const {
    return Application::isFocused();
}

std::vector<BaseInputModule*> EventSystem::inputModules() const {
    std::vector<BaseInputModule*> modules;
    for (BaseInputModule* module : gameObject()->GetComponents<BaseInputModule>()) {
        if (module->isActiveAndEnabled()) modules.push_back(module);
    }
    return modules;
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* pointer) {
    // Set while the handlers below run. A select or deselect handler that calls back into this
    // method gets an error logged and its request dropped, not queued.
    if (selecting_) {
        Debug::LogError(fmt::format("Attempting to select {} while already selecting an object.",
                                    selected ? selected->name() : std::string("nothing")));
        return;
    }
    if (selected == currentSelected_.get()) return;
    selecting_ = true;
    BaseEventData& data = pointer ? *pointer : *dummyData_;
    ExecuteEvents::Execute(currentSelected_.get(), data, ExecuteEvents::deselectHandler);
    // Assigned between the two events: deselect handlers still read the old object as the current
    // selection, select handlers already read the new one.
    currentSelected_ = selected;
    ExecuteEvents::Execute(currentSelected_.get(), data, ExecuteEvents::selectHandler);
    selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    for (BaseRaycaster* raycaster : BaseRaycaster::All()) {
        if (raycaster->isActiveAndEnabled()) raycaster->Raycast(eventData, results);
    }
    // The stable sort leaves hits that tie on every criterion in the order in which the raycasters
    // delivered them.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        return CompareRaycasts(a, b) < 0;
    });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const BaseInputModule* module = currentModule_.get();
    return module && module->IsPointerOverGameObject(pointerId);
}

void EventSystem::ChangeEventModule(BaseInputModule* module) {
    BaseInputModule* previous = currentModule_.get();
    if (previous == module) return;
    if (previous) previous->DeactivateModule();
    // currentModule_ is stored last, so code running inside ActivateModule still sees the previous
    // module through currentInputModule(). A null module just deactivates the old one.
    if (module) module->ActivateModule();
    currentModule_ = module;
}

void EventSystem::Tick() {
    const std::vector<BaseInputModule*> modules = inputModules();
    if (currentModule_ && std::find(modules.begin(), modules.end(), currentModule_.get()) == modules.end()) {
        ChangeEventModule(nullptr);  // the active module was disabled
    }
    // Every enabled module is updated, not just the active one, before any is asked whether it
    // wants to take over.
    for (BaseInputModule* module : modules) module->UpdateModule();

    bool changed = false;
    // The first supported module that asks for activation wins, so component order is the
    // priority. If it is already active nothing changes, and later modules are not asked.
    for (BaseInputModule* module : modules) {
        if (module->IsModuleSupported() && module->ShouldActivateModule()) {
            if (currentModule_.get() != module) {
                ChangeEventModule(module);
                changed = true;
            }
            break;
        }
    }
    // Fallback when no module is active and none asked: take the first supported one, even though
    // it did not request activation.
    if (!currentModule_) {
        for (BaseInputModule* module : modules) {
            if (module->IsModuleSupported()) {
                ChangeEventModule(module);
                changed = true;
                break;
            }
        }
    }
    // A module activated in this tick starts processing in the next one. If A is active and B
    // takes over, neither processes in this frame.
    if (!changed) {
        if (BaseInputModule* module = currentModule_.get()) module->Process();
    }
}

}  // namespace Engine
