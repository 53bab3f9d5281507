/*
 * Works out which screen pixels a graphic may draw into by walking up its parents and intersecting
 * the screen boxes of the enabled masks it meets. Masks and graphics are measured by the same
 * corner projection, so a clip and a graphic's box compare directly when both use the same camera.
 * Pointer hits take another path: they are tested against the mask's rectangle in its own plane,
 * not against the screen box.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {
namespace {

// Disjoint rectangles give zero size, not a negative one: x spans 0 to 10 and 20 to 30 yield x0 =
// 20, x1 = 10 and width 0, which MayShow treats as nothing visible.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// An enabled canvas ends the climb if it overrides sorting or its object has no parent; other
// nested canvases let outer masks through.
bool StopsClipping(const GameObject* go) {
    auto* canvas = go->GetComponent<Canvas>();
    return canvas && canvas->isActiveAndEnabled() && (canvas->overrideSorting() || !go->parent());
}

}  // namespace

void RectMask2D::Register() {
    ComponentRegistry::Register<RectMask2D>();
}

RectTransform* RectMask2D::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Rect RectMask2D::ScreenRect(const Camera* camera) const {
    const RectTransform* rect = rectTransform();
    return rect ? ScreenBox(*rect, camera) : Rect{};
}

bool RectMask2D::MayShow(const Graphic& graphic, const Rect& clip, const Camera* camera) {
    if (clip.width <= 0 || clip.height <= 0) return false;
    const RectTransform* rect = graphic.rectTransform();
    if (!rect) return true;
    const Rect box = ScreenBox(*rect, camera);
    // Boxes that merely touch the clip's edge count as visible, so the test errs towards drawing.
    return box.xMax() >= clip.xMin() && box.xMin() <= clip.xMax() && box.yMax() >= clip.yMin() &&
           box.yMin() <= clip.yMax();
}

Rect RectMask2D::ScreenBox(const RectTransform& rect, const Camera* camera) {
    Vector2 lo{0, 0}, hi{0, 0};
    bool first = true;
    for (const Vector3& corner : rect.GetWorldCorners()) {
        const Vector2 p = RectTransformUtility::WorldToScreenPoint(camera, corner);
        // The first corner seeds both bounds; starting from zero would stretch each box to the
        // screen origin. Taking minima and maxima keeps the box right when rotation changes which
        // corner is leftmost.
        lo = first ? p : Vector2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = first ? p : Vector2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
        first = false;
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) {
    const RectTransform* rect = rectTransform();
    return rect && RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

std::optional<Rect> RectMask2D::ClipRectFor(const Graphic& graphic, const Camera* camera) {
    std::optional<Rect> clip;
    for (const GameObject* go = graphic.gameObject(); go; go = go->parent()) {
        for (const auto& c : go->components()) {
            auto* mask = dynamic_cast<RectMask2D*>(c.get());
            if (!mask || !mask->isActiveAndEnabled()) continue;
            const Rect r = mask->ScreenRect(camera);
            clip = clip ? Intersect(*clip, r) : r;
        }
        // Tested after the object's own components, so a mask sitting on the stopping canvas still
        // clips.
        if (StopsClipping(go)) break;
    }
    return clip;
}

}  // namespace Engine
