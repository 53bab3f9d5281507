#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Camera;

struct BoundingSphere {
    Vector3 position;
    float radius = 1;
};

struct CullingGroupEvent {
    int index = 0;
    bool isVisible = false;
    bool wasVisible = false;
    bool hasBecomeVisible() const { return isVisible && !wasVisible; }
    bool hasBecomeInvisible() const { return !isVisible && wasVisible; }
};

// Spheres tested against a camera's view once a frame (after the late updates). A sphere's
// first evaluation and every change afterwards raise onStateChanged; a sphere counts as visible
// when it reaches into the view volume (between the clip planes). Without a live camera every
// sphere is invisible. Dispose (or destruction) stops the evaluations; a handler may dispose of
// or destroy the group.
class CullingGroup {
public:
    CullingGroup();
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    Camera* targetCamera() const { return camera_.get(); }
    void SetTargetCamera(Camera* camera) { camera_ = camera; }
    // The group keeps a copy; only the first count spheres are tested.
    void SetBoundingSpheres(std::vector<BoundingSphere> spheres);
    void SetBoundingSphereCount(int count);
    const std::vector<BoundingSphere>& boundingSpheres() const { return spheres_; }
    // Moves one sphere (out-of-range indexes are ignored).
    void SetSpherePosition(int index, Vector3 position);

    std::function<void(const CullingGroupEvent&)> onStateChanged;
    // As of the last evaluation; false for an index never evaluated.
    bool IsVisible(int index) const;
    // Tests every sphere now and raises the changes.
    void Evaluate();
    void Dispose();
    bool disposed() const { return disposed_; }

    static bool SphereVisible(const Camera& camera, const BoundingSphere& sphere);

private:
    Ref<Camera> camera_;
    std::vector<BoundingSphere> spheres_;
    int count_ = 0;
    std::vector<signed char> state_;  // -1 never evaluated, else 0 or 1
    Event<>::Token frameToken_ = 0;
    bool disposed_ = false;
    // Cleared when the group ends, so an evaluation sees a handler that ended it.
    std::shared_ptr<bool> live_ = std::make_shared<bool>(true);
};

}  // namespace Engine
