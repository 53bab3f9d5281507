/*
 * Combines the enabled groups on an object and its ancestors into one alpha and one interaction
 * answer. ForEachGroupOver does the walk upwards and each static query folds one setting along it;
 * with no group found they give 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void CanvasGroup::Register() {
    ComponentRegistry::Register<CanvasGroup>()
        .Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

bool CanvasGroup::IsRaycastLocationValid(Vector2 /*screenPoint*/, Camera* /*eventCamera*/) {
    return blocksRaycasts_;
}

template <typename F>
void CanvasGroup::ForEachGroupOver(const GameObject* go, F&& visit) {
    for (const GameObject* at = go; at; at = at->parent()) {
        bool stop = false;
        for (CanvasGroup* group : at->GetComponents<CanvasGroup>()) {
            if (!group->isActiveAndEnabled()) continue;
            visit(*group);
            stop = stop || group->ignoreParentGroups_;
        }
        // Checked after all groups of this object were visited, so the group that ignores its
        // parents still counts, as do others beside it.
        if (stop) return;
    }
}

float CanvasGroup::InheritedAlpha(const GameObject* go) {
    float alpha = 1;
    // Two nested groups with alpha 0.5 give 0.25.
    ForEachGroupOver(go, [&](const CanvasGroup& g) { alpha *= g.alpha_; });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool allowed = true;
    ForEachGroupOver(go, [&](const CanvasGroup& g) { allowed = allowed && g.interactable_; });
    return allowed;
}

}  // namespace Engine
