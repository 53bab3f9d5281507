#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace Engine {

class GameObject;

// Alpha, interactability and ray cast blocking for a subtree. Groups combine with the groups
// above them up to (and including) one that ignores its parents.
class CanvasGroup final : public Behaviour, public ICanvasRaycastFilter {
    VANTLE_TYPE(CanvasGroup, "Engine.CanvasGroup")

public:
    static void Register();

    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override;

    // The product of the alphas of the enabled groups over go.
    static float InheritedAlpha(const GameObject* go);
    // False when an enabled group over go is not interactable.
    static bool AllowsInteraction(const GameObject* go);

private:
    template <typename F>
    static void ForEachGroupOver(const GameObject* go, F&& visit);

    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Engine
