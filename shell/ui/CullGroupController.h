#pragma once

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Engine {
class CullingGroup;
struct CullingGroupEvent;
}  // namespace Engine

// Switches its object off while a sphere around it is outside the main camera's view, and on
// again when it comes back. An object with an enabled animator is never switched off by this.
class CullGroupController final : public Engine::Behaviour {
    VANTLE_TYPE(CullGroupController, "CullGroupController")

public:
    static constexpr const char* kCameraTag = "MainCamera";

    static void Register();
    CullGroupController();
    ~CullGroupController() override;

    float Radius = 1;
    Engine::Vector3 Offset;

    void Init();
    // Applies the current visibility of the sphere.
    void UpdateState();
    // Moves the sphere to the object's position + Offset.
    void UpdatePos();
    void PublicOnDestroy();
    Engine::CullingGroup* cullingGroup() const { return group_.get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnVisibility(bool visible);

    std::unique_ptr<Engine::CullingGroup> group_;
    Engine::Ref<Engine::Animator> mAnimator;
};
