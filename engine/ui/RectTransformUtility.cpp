/*
 * Converts between screen points and positions on UI rects. A hit test runs in stages: the screen
 * point becomes a ray, the ray is cut with the rect's plane, and the cut is taken into local space
 * and compared with the rect. Each stage passes on an empty result, so a ray that misses the plane
 * counts as outside.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

// Overlay rays start at this z and run towards +z, so rects lying at a smaller z are behind the
// origin and cannot be hit.
constexpr float kOverlayRayStart = -100;

}  // namespace

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
    if (camera) return camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    return {{screenPoint.x, screenPoint.y, kOverlayRayStart}, {0, 0, 1}};
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera) return {world.x, world.y};
    const Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                const Camera* camera) {
    const Ray ray = ScreenPointToRay(camera, screenPoint);
    const Vector3 normal = rect.rotation() * Vector3(0, 0, -1);
    const float facing = Vector3::Dot(normal, ray.direction);
    // Guards the division below against a plane seen edge-on.
    if (std::abs(facing) < 1e-8f) return std::nullopt;
    // The normal's sign cancels out in the division, so a rect can be hit from either side. An
    // overlay ray starting at z = -100 meets an unrotated rect at z = 0 at distance 100.
    const float distance = Vector3::Dot(normal, rect.position() - ray.origin) / facing;
    if (distance < 0) return std::nullopt;
    return ray.GetPoint(distance);
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                const Camera* camera) {
    const auto world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
    if (!world) return std::nullopt;
    const Vector3 local = rect.InverseTransformPoint(*world);
    return Vector2(local.x, local.y);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    const auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
    // Both the point and rect() are in local space relative to the pivot, so rotation and scale
    // are already accounted for.
    return local && rect.rect().Contains(*local);
}

}  // namespace Engine
