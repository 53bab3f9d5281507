/*
 * Collects spheres and reports their visibility by index. AddBoundingSphere only fills the list;
 * Apply hands it to the culling group and sets who is told. Clear drops group, spheres and
 * callback, so filling can start again from index 0.
 */
#include "shell/ui/MultipleCullGroupController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/ui/CullGroupController.h"

MultipleCullGroupController::MultipleCullGroupController() = default;
MultipleCullGroupController::~MultipleCullGroupController() = default;

void MultipleCullGroupController::Register() {
    Engine::ComponentRegistry::Register<MultipleCullGroupController>()
        .Field("Radius", &MultipleCullGroupController::Radius)
        .Field("Offset", &MultipleCullGroupController::Offset);
}

void MultipleCullGroupController::AddBoundingSphere(float x, float y, float z) {
    // The position is worked out now, so a later move of the object does not carry the sphere
    // along.
    m_boundingSpheres.push_back({transform()->position() + Engine::Vector3(x, y, z) + Offset, Radius});
}

void MultipleCullGroupController::Apply(Callback callback) {
    if (!group_) {
        // One lookup per component, even if it found nothing; Clear does not reset it.
        if (!camLookedUp_) {
            camLookedUp_ = true;
            Engine::GameObject* holder = Engine::GameObject::FindWithTag(CullGroupController::kCameraTag);
            m_cam = holder ? holder->GetComponent<Engine::Camera>() : nullptr;
        }
        group_ = std::make_unique<Engine::CullingGroup>();
        group_->SetTargetCamera(m_cam.get());
        // Reads m_callback at the time of the event, so a later Apply can swap it without rewiring
        // the group.
        group_->onStateChanged = [this](const Engine::CullingGroupEvent& e) {
            if (m_callback) m_callback(e.index, e.isVisible);
        };
    }
    group_->SetBoundingSpheres(m_boundingSpheres);
    group_->SetBoundingSphereCount(static_cast<int>(m_boundingSpheres.size()));
    m_callback = std::move(callback);
}

void MultipleCullGroupController::Clear() {
    if (group_) group_->Dispose();
    group_.reset();
    m_boundingSpheres.clear();
    m_callback = nullptr;
}
