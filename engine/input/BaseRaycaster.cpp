/*
 * Keeps a process-wide list of enabled raycasters, which they join and leave through their enable
 * and disable callbacks. The list holds handles rather than owning anything, and dead ones are
 * dropped when it is read or when a raycaster is disabled.
 */
#include "engine/input/BaseRaycaster.h"

#include <algorithm>

#include "engine/render/Camera.h"

namespace Engine {
namespace {

std::vector<Ref<BaseRaycaster>>& Registered() {
    static std::vector<Ref<BaseRaycaster>> raycasters;
    return raycasters;
}

}  // namespace

bool RaycastResult::isValid() const {
    return module && gameObject;
}

Camera* RaycastResult::eventCamera() const {
    BaseRaycaster* raycaster = module.get();
    return raycaster ? raycaster->eventCamera() : nullptr;
}

std::vector<BaseRaycaster*> BaseRaycaster::All() {
    auto& registered = Registered();
    std::erase_if(registered, [](const Ref<BaseRaycaster>& r) { return !r; });
    std::vector<BaseRaycaster*> out;
    // The copy lets callers iterate while raycasters are enabled or disabled.
    for (const auto& r : registered) out.push_back(r.get());
    return out;
}

void BaseRaycaster::OnEnable() {
    auto& registered = Registered();
    // Enabling twice must not list a raycaster twice.
    if (std::find(registered.begin(), registered.end(), this) == registered.end())
        registered.emplace_back(this);
}

void BaseRaycaster::OnDisable() {
    std::erase_if(Registered(), [this](const Ref<BaseRaycaster>& r) { return !r || r.get() == this; });
}

}  // namespace Engine
