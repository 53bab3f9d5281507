/*
 * Converts points between world, viewport and screen space and turns screen points into rays, and
 * also finds and orders the scene's cameras. Viewport space is the hub: the screen conversions go
 * through it using pixelRect, and the world conversions use HalfExtentsAt for the size of the view
 * at a given depth. The z of a point is carried through as the distance in front of the camera,
 * which is what makes the way back to world space possible.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void Camera::Register() {
    ComponentRegistry::Register<Camera>()
        .Field("orthographic", &Camera::orthographic_)
        .Field("orthographicSize", &Camera::orthographicSize_)
        .Field("fieldOfView", &Camera::fieldOfView_)
        .Field("nearClipPlane", &Camera::nearClipPlane_)
        .Field("farClipPlane", &Camera::farClipPlane_)
        .Field("depth", &Camera::depth_)
        .Field("backgroundColor", &Camera::backgroundColor_)
        .Field("clearFlags", &Camera::clearFlags_)
        .Field("cullingMask", &Camera::cullingMask_);
}

// Gives null when no tagged object has an active, enabled camera, so callers must check.
Camera* Camera::main() {
    for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera")) {
        for (Camera* camera : go->GetComponents<Camera>()) {
            if (camera->isActiveAndEnabled()) return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        if (camera->enabled()) cameras.push_back(camera);
    }
    // A stable sort keeps cameras of equal depth in the order they were found.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
    return cameras;
}

Rect Camera::pixelRect() const {
    const auto w = static_cast<float>(targetTexture_ ? targetTexture_->width() : Screen::width());
    const auto h = static_cast<float>(targetTexture_ ? targetTexture_->height() : Screen::height());
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

int Camera::pixelWidth() const {
    // Rounds to nearest, since a cast alone would turn a width of 959.9 into 959.
    return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    if (aspect_) return *aspect_;
    const Rect r = pixelRect();
    // A rect without height falls back to a square view instead of dividing by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector3 Camera::forward() const {
    return transform()->rotation() * Vector3(0, 0, 1);
}

Vector2 Camera::HalfExtentsAt(float distance) const {
    // Dividing by 360 both halves the angle and turns degrees into radians: 60 degrees at distance
    // 10 gives 10 * tan(30°), about 5.77. An orthographic view has the same size at every
    // distance.
    const float halfHeight = orthographic_
                                 ? orthographicSize_
                                 : distance * std::tan(fieldOfView_ * std::numbers::pi_v<float> / 360.0f);
    return {halfHeight * aspect(), halfHeight};
}

float Camera::WorldUnitsPerPixel(float distance) const {
    const float pixels = pixelRect().height;
    // An orthographic size of 5 over 1000 pixels gives 0.01 units per pixel.
    return pixels > 0 ? 2 * HalfExtentsAt(distance).y / pixels : 0.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = transform();
    // Uses position and rotation alone rather than the full inverse transform, which would bring
    // the object's scale in.
    const Vector3 local = t->rotation().inverse() * (world - t->position());
    const Vector2 half = HalfExtentsAt(local.z);
    // In perspective the view shrinks to nothing at the camera's own plane; the centre is returned
    // there to avoid dividing by zero.
    if (half.x == 0 || half.y == 0) return {0.5f, 0.5f, local.z};
    // With a half width of 4, local x = 2 lands at 0.5 + 2 / 8 = 0.75. Behind a perspective camera
    // the extents turn negative and mirror x and y, so check that z is positive before using them.
    return {0.5f + local.x / (2 * half.x), 0.5f + local.y / (2 * half.y), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector2 half = HalfExtentsAt(viewport.z);
    // Exact reverse of the step above: 0.75 with a half width of 4 gives 0.25 * 2 * 4 = 2. In
    // perspective a z of 0 collapses every point onto the camera's position.
    const Vector3 local{(viewport.x - 0.5f) * 2 * half.x, (viewport.y - 0.5f) * 2 * half.y, viewport.z};
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect r = pixelRect();
    const float x = r.width > 0 ? (screen.x - r.x) / r.width : 0.0f;
    const float y = r.height > 0 ? (screen.y - r.y) / r.height : 0.0f;
    return {x, y, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    // The near plane's distance replaces the z passed in, so that z has no effect on the ray.
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane_});
    // Orthographic rays are parallel and differ only in origin; perspective rays fan out from the
    // camera's position through the near point.
    if (orthographic_) return {nearPoint, forward()};
    return {nearPoint, nearPoint - transform()->position()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace Engine
