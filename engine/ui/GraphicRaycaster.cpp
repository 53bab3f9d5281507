/*
 * Finds the graphics of one canvas under the pointer and appends them to the results, top-most
 * first. Raycast first brings the canvas transform and pending layouts up to date, then collects
 * hits in draw order, sorts them, and turns each into a result with its world position and
 * distance. The two priority methods give an overlay canvas its own sorting values and leave other
 * modes to the base class.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {
namespace {

// The depth is the graphic's index in the draw order, so a larger one is drawn later and lies on
// top.
struct Hit {
    Graphic* graphic;
    int depth;
};

bool InsideView(const Camera* camera, Vector2 screenPoint) {
    // Without a camera there is no viewport to test against, so every point passes.
    if (!camera) return true;
    const Vector3 v = camera->ScreenToViewportPoint({screenPoint.x, screenPoint.y, 0});
    return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

}  // namespace

void GraphicRaycaster::Register() {
    ComponentRegistry::Register<GraphicRaycaster>().Field("ignoreReversedGraphics",
                                                          &GraphicRaycaster::ignoreReversedGraphics_);
}

Canvas* GraphicRaycaster::canvas() const {
    return GetComponent<Canvas>();
}

Camera* GraphicRaycaster::eventCamera() const {
    const Canvas* c = canvas();
    return c ? c->eventCamera() : nullptr;
}

int GraphicRaycaster::sortOrderPriority() const {
    const Canvas* c = canvas();
    if (c && c->effectiveRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay) return c->sortingOrder();
    return BaseRaycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() const {
    const Canvas* c = canvas();
    if (c && c->effectiveRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay)
        return c->rootCanvas()->renderOrder();
    return BaseRaycaster::renderOrderPriority();
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* own = canvas();
    if (!own || !own->isActiveAndEnabled()) return;
    own->rootCanvas()->UpdateRootTransform();  // the screen may have changed since the last frame
    // Must come before the rect tests below, which would otherwise use positions and sizes from
    // before the pending layout changes.
    LayoutRebuilder::RebuildPending();
    Camera* camera = eventCamera();
    const Vector2 point = eventData.position;
    if (!InsideView(camera, point)) return;

    std::vector<Hit> hits;
    // The list covers the whole sorting canvas, so it can hold graphics of nested canvases. They
    // are filtered out below but still count in the index, which keeps depths comparable between
    // canvases that share this order.
    const std::vector<Graphic*> order = own->sortingCanvas()->GraphicsInDrawOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        Graphic* g = order[i];
        const RectTransform* rt = g->rectTransform();
        if (!g->raycastTarget() || !rt || g->canvas() != own) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(*rt, point, camera)) continue;
        // Tests the depth of the rect's own position, not of the point that was hit.
        if (camera && camera->WorldToScreenPoint(rt->position()).z > camera->farClipPlane()) continue;
        // Last because it walks up the parents and asks every filter, while the tests above reject
        // most graphics more cheaply.
        if (!g->Raycast(point, camera)) continue;
        hits.push_back({g, static_cast<int>(i)});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.depth > b.depth; });

    const Ray ray = RectTransformUtility::ScreenPointToRay(camera, point);
    const Vector3 viewDirection = camera ? camera->forward() : Vector3(0, 0, 1);
    for (const Hit& hit : hits) {
        const RectTransform& rt = *hit.graphic->rectTransform();
        const Vector3 graphicForward = rt.rotation() * Vector3(0, 0, 1);
        // A graphic turned half way round its y axis has forward (0, 0, -1), which gives -1
        // against a view along (0, 0, 1) and is skipped. One seen exactly edge-on gives 0 and is
        // skipped too.
        if (ignoreReversedGraphics_ && Vector3::Dot(viewDirection, graphicForward) <= 0) continue;
        const auto world = RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, point, camera);
        if (!world) continue;
        RaycastResult result;
        result.gameObject = hit.graphic->gameObject();
        result.module = this;
        // Measured along the ray from its origin; without a camera all hits are at distance 0 and
        // must be ordered by other values.
        result.distance = camera ? Vector3::Dot(*world - ray.origin, ray.direction) : 0.0f;
        // Counts on from results already in the list: after two earlier ones, the next gets index
        // 2.
        result.index = static_cast<float>(results.size());
        result.depth = hit.depth;
        result.sortingLayer = own->sortingLayerID();
        result.sortingOrder = own->sortingOrder();
        result.worldPosition = *world;
        result.worldNormal = -graphicForward;
        result.screenPosition = point;
        results.push_back(result);
    }
}

}  // namespace Engine
