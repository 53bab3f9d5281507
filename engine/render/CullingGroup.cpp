/*
 * Holds the visibility state of a list of spheres and reports its changes through one handler. The
 * constructor hooks Evaluate into the current runtime's late step; each pass compares
 * SphereVisible with state_, stores the result and then calls onStateChanged. Dispose unhooks it,
 * and the shared live_ flag lets a running pass notice that its handler ended the group.
 */
#include "engine/render/CullingGroup.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Engine {

CullingGroup::CullingGroup() {
    if (Runtime* runtime = Runtime::Current()) frameToken_ = runtime->lateStep().Add([this] { Evaluate(); });
}

CullingGroup::~CullingGroup() {
    Dispose();
}

void CullingGroup::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    *live_ = false;
    if (Runtime* runtime = Runtime::Current(); runtime && frameToken_)
        runtime->lateStep().Remove(frameToken_);
    onStateChanged = nullptr;
}

void CullingGroup::SetBoundingSpheres(std::vector<BoundingSphere> spheres) {
    spheres_ = std::move(spheres);
    // The count only shrinks here, and a new group starts at 0, so SetBoundingSphereCount has to
    // follow before anything is tested.
    count_ = std::min(count_, static_cast<int>(spheres_.size()));
    // Forgetting the old states makes the next evaluation report every counted sphere again, even
    // an unchanged one.
    state_.assign(spheres_.size(), -1);
}

void CullingGroup::SetBoundingSphereCount(int count) {
    count_ = std::clamp(count, 0, static_cast<int>(spheres_.size()));
}

void CullingGroup::SetSpherePosition(int index, Vector3 position) {
    if (index >= 0 && index < static_cast<int>(spheres_.size()))
        spheres_[static_cast<std::size_t>(index)].position = position;
}

bool CullingGroup::IsVisible(int index) const {
    return index >= 0 && index < static_cast<int>(state_.size()) &&
           state_[static_cast<std::size_t>(index)] == 1;
}

bool CullingGroup::SphereVisible(const Camera& camera, const BoundingSphere& sphere) {
    const Transform* t = camera.transform();
    const Vector3 local = t->rotation().inverse() * (sphere.position - t->position());
    const float r = sphere.radius;
    if (local.z + r < camera.nearClipPlane() || local.z - r > camera.farClipPlane()) return false;
    // Dividing by 360 turns the full angle into half of it in radians: 60 degrees at depth 10
    // gives tan(30°) * 10, about 5.77.
    const float halfY =
        camera.orthographic()
            ? camera.orthographicSize()
            : std::max(local.z, 0.0f) * std::tan(camera.fieldOfView() * std::numbers::pi_v<float> / 360.0f);
    const float halfX = halfY * camera.aspect();
    if (camera.orthographic()) return std::abs(local.x) <= halfX + r && std::abs(local.y) <= halfY + r;
    // A perspective side plane leans by its half angle: the sphere's reach across it grows
    // with the secant of that angle.
    const float slopeY = halfY / std::max(local.z, 1e-6f), slopeX = halfX / std::max(local.z, 1e-6f);
    const float reachY = r * std::sqrt(1 + slopeY * slopeY), reachX = r * std::sqrt(1 + slopeX * slopeX);
    return std::abs(local.x) <= halfX + reachX && std::abs(local.y) <= halfY + reachY;
}

void CullingGroup::Evaluate() {
    if (disposed_) return;
    const Camera* camera = camera_.get();
    for (int i = 0; i < count_; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const bool visible = camera && SphereVisible(*camera, spheres_[at]);
        const signed char before = state_[at];
        if (before == static_cast<signed char>(visible)) continue;
        // Stored before the handler runs, so IsVisible or a nested Evaluate inside it sees the new
        // state.
        state_[at] = static_cast<signed char>(visible);
        if (!onStateChanged) continue;
        // This copy outlives the group; once the handler has destroyed it, no member may be read.
        const std::shared_ptr<bool> live = live_;
        const auto handler = onStateChanged;  // the handler may replace itself
        handler({i, visible, before == 1});
        if (!*live) return;
    }
}

}  // namespace Engine
