#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/CullingGroup.h"

// Many spheres around its object tested against the main camera; each visibility change calls
// the callback with the sphere's index and whether it is visible now.
class MultipleCullGroupController final : public Engine::Behaviour {
    VANTLE_TYPE(MultipleCullGroupController, "MultipleCullGroupController")

public:
    using Callback = std::function<void(int, bool)>;

    static void Register();
    MultipleCullGroupController();
    ~MultipleCullGroupController() override;

    float Radius = 1;
    Engine::Vector3 Offset;

    // A sphere at the object's position + (x, y, z) + Offset.
    void AddBoundingSphere(float x, float y, float z);
    // Hands the spheres so far to the group (made on first use) and keeps the callback.
    void Apply(Callback callback);
    void Clear();
    void PublicOnDestroy() { Clear(); }
    const std::vector<Engine::BoundingSphere>& boundingSpheres() const { return m_boundingSpheres; }
    Engine::CullingGroup* cullingGroup() const { return group_.get(); }

    void OnDestroy() override { Clear(); }

private:
    std::unique_ptr<Engine::CullingGroup> group_;
    std::vector<Engine::BoundingSphere> m_boundingSpheres;
    Engine::Ref<Engine::Camera> m_cam;
    bool camLookedUp_ = false;
    Callback m_callback;
};
