#include "engine/core/Behaviour.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

Behaviour::Behaviour() = default;

Behaviour::~Behaviour() {
    if (Runtime* runtime = Runtime::Current()) {
        runtime->routines().StopAll(this);
        runtime->UnregisterBehaviour(this);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || !awoken_ || isDestroyPending()) return;
    if (enabled) {
        go->ActivateComponent(this);
    } else if (enabledCalled_) {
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

}  // namespace Engine
