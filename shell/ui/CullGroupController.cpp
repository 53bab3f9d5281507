/*
 * Ties an object's active state to the visibility of one bounding sphere. Init builds the culling
 * group on the first call and only moves the sphere on later ones; both ways end in UpdateState,
 * which applies the current answer, while the group's callback applies later changes.
 * PublicOnDestroy drops the group, after which Init can build a new one.
 */
#include "shell/ui/CullGroupController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CullingGroup.h"
#include "engine/scene/ComponentRegistry.h"

namespace {

// The camera of the object tagged as the main camera; none when there is no such object or it
// has no camera.
Engine::Camera* TaggedCamera(const char* tag) {
    Engine::GameObject* holder = Engine::GameObject::FindWithTag(tag);
    return holder ? holder->GetComponent<Engine::Camera>() : nullptr;
}

}  // namespace

CullGroupController::CullGroupController() = default;
CullGroupController::~CullGroupController() = default;

void CullGroupController::Register() {
    Engine::ComponentRegistry::Register<CullGroupController>()
        .Field("Radius", &CullGroupController::Radius)
        .Field("Offset", &CullGroupController::Offset);
}

void CullGroupController::Awake() {
    mAnimator = gameObject()->GetComponent<Engine::Animator>();
}

void CullGroupController::Init() {
    if (group_) {
        UpdatePos();
    } else {
        Engine::Camera* camera = TaggedCamera(kCameraTag);
        // With no camera the object keeps its active state, and a later Init tries again.
        if (!camera) return;
        group_ = std::make_unique<Engine::CullingGroup>();
        group_->SetTargetCamera(camera);
        group_->SetBoundingSpheres({{transform()->position() + Offset, Radius}});
        group_->SetBoundingSphereCount(1);
        group_->onStateChanged = [this](const Engine::CullingGroupEvent& e) { OnVisibility(e.isVisible); };
        group_->Evaluate();
    }
    UpdateState();
}

void CullGroupController::UpdateState() {
    if (group_) OnVisibility(group_->IsVisible(0));
}

void CullGroupController::UpdatePos() {
    if (group_) group_->SetSpherePosition(0, transform()->position() + Offset);
}

void CullGroupController::OnVisibility(bool visible) {
    const Engine::Animator* animator = mAnimator.get();
    // Showing goes through in every case; hiding only when the animator is missing or disabled.
    if (visible || !animator || !animator->enabled()) gameObject()->SetActive(visible);
}

// Can run more than once: OnDestroy calls it again, and with no group left it does nothing.
void CullGroupController::PublicOnDestroy() {
    if (group_) group_->Dispose();
    group_.reset();
}

void CullGroupController::OnDestroy() {
    PublicOnDestroy();
}
