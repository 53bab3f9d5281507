/*
 * Ties a component to its enable and disable callbacks and to the runtime's coroutines. Delayed
 * calls are coroutines too: Invoke starts InvokeLater and lists the handle under the member's name
 * in invokes_; after the wait, InvokeMember finds the member through ComponentRegistry.
 * CancelInvoke and IsInvoking search that list, but the runtime decides whether a handle still
 * runs.
 */
#include "engine/core/Behaviour.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

Behaviour::Behaviour() = default;

Behaviour::~Behaviour() {
    if (Runtime* runtime = Runtime::Current()) {
        // Routines started here must end with the object, or a later resume would use freed
        // memory.
        runtime->routines().StopAll(this);
        runtime->UnregisterBehaviour(this);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

bool Behaviour::receivesUpdates() const {
    return started_ && isAlive() && !isDestroyPending() && isActiveAndEnabled();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    Runtime::CallScope scope;
    // Set before the early return, so a change made while the object is inactive is still
    // remembered.
    enabled_ = enabled;
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || !awoken_ || isDestroyPending()) return;
    if (enabled) {
        go->ActivateComponent(this);
    } else if (enabledCalled_) {
        // Cleared before the callback, so code run by OnDisable finds the disable already
        // recorded.
        enabledCalled_ = false;
        Runtime::Invoke([this] { OnDisable(); });
    }
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return {};
    if (!isActiveAndEnabled() || isDestroyPending()) {
        Debug::LogError(fmt::format("Coroutine couldn't be started because the the game object '{}' is inactive!",
                                    gameObject() ? gameObject()->name() : std::string()));
        return {};
    }
    return runtime->routines().Start(std::move(routine), this, lifeToken());
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (Runtime* runtime = Runtime::Current()) runtime->routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    if (Runtime* runtime = Runtime::Current()) runtime->routines().StopAll(this);
}

void Behaviour::Invoke(std::string name, float seconds) {
    Runtime* runtime = Runtime::Current();
    // Drops finished entries, so repeated Invoke calls don't grow the list without end.
    if (runtime)
        std::erase_if(invokes_, [&](const auto& invoke) { return !runtime->routines().IsRunning(invoke.second); });
    // The coroutine gets its own copy of the name, which it needs after this call returns. A
    // refused start adds no entry.
    if (const RoutineHandle handle = StartCoroutine(InvokeLater(name, seconds)))
        invokes_.emplace_back(std::move(name), handle);
}

Routine Behaviour::InvokeLater(std::string name, float seconds) {
    co_await WaitSeconds{seconds};
    if (!InvokeMember(name))
        Debug::LogError(fmt::format("Trying to Invoke method: {}.{} couldn't be called.", GetType().shortName, name));
}

void Behaviour::CancelInvoke() {
    // The list is emptied before the first stop, so the loop walks a detached copy.
    for (const auto& [name, handle] : std::exchange(invokes_, {})) StopCoroutine(handle);
}

void Behaviour::CancelInvoke(std::string_view name) {
    std::erase_if(invokes_, [&](const auto& invoke) {
        if (invoke.first != name) return false;
        StopCoroutine(invoke.second);
        return true;
    });
}

bool Behaviour::IsInvoking(std::string_view name) const {
    Runtime* runtime = Runtime::Current();
    // Ended calls can linger in the list, so a matching name alone proves nothing.
    return runtime && std::any_of(invokes_.begin(), invokes_.end(), [&](const auto& invoke) {
               return invoke.first == name && runtime->routines().IsRunning(invoke.second);
           });
}

bool Behaviour::InvokeMember(std::string_view name) {
    const ComponentType* type = ComponentRegistry::FindFor(*this);
    // An unregistered type or name gives false, which InvokeLater logs as an error.
    const auto* member = type ? type->FindInvokable(name) : nullptr;
    if (!member) return false;
    (*member)(*this);
    return true;
}

}  // namespace Engine
