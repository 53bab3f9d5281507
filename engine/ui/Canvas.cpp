/*
 * Works out which canvas sorts, scales and places a UI tree, and in which order canvases and their
 * graphics draw. Parent, root and sorting canvas are found by walking up the hierarchy on each
 * call and are not cached, so a new parent or setting counts at once. Render mode, camera and
 * scale come from the root canvas, order and layer from the sorting canvas. UpdateRootTransform
 * writes the placement to the root's RectTransform.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

Canvas* EnabledCanvasOn(const GameObject* go) {
    for (Canvas* c : go->GetComponents<Canvas>()) {
        if (c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

// Walks depth first and adds an object's graphics before those of its children, so children come
// later in the drawing order. An inactive object, or another canvas that overrides sorting, cuts
// off its whole subtree. The check against sorting lets the walk enter the object it starts from.
void CollectGraphics(const GameObject* go, const Canvas* sorting, std::vector<Graphic*>& out) {
    if (!go->activeInHierarchy()) return;
    if (const Canvas* own = EnabledCanvasOn(go); own && own != sorting && own->overrideSorting()) return;
    for (Graphic* g : go->GetComponents<Graphic>()) {
        if (g->isActiveAndEnabled()) out.push_back(g);
    }
    for (const auto& child : go->children()) CollectGraphics(child.get(), sorting, out);
}

// Canvases seen through a camera come first, by camera depth; overlays last.
struct DrawKey {
    bool overlay;
    float cameraDepth;
    int sortingLayer;
    int sortingOrder;
};

// Without a camera the depth counts as 0. For overlays this does not matter against camera
// canvases, as DrawsBefore compares the overlay flag first.
DrawKey KeyOf(const Canvas& c) {
    const Camera* camera = c.eventCamera();
    const bool overlay = c.effectiveRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
    return {overlay, camera ? camera->depth() : 0.0f, c.sortingLayerID(), c.sortingOrder()};
}

// Each key counts only when those before it are equal: a camera canvas with sorting order 100
// still draws before an overlay with order 0.
bool DrawsBefore(const DrawKey& a, const DrawKey& b) {
    if (a.overlay != b.overlay) return !a.overlay;
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth < b.cameraDepth;
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    return a.sortingOrder < b.sortingOrder;
}

}  // namespace

void Canvas::Register() {
    ComponentRegistry::Register<Canvas>()
        .Field("renderMode", &Canvas::renderMode_)
        .Field("worldCamera", &Canvas::worldCamera_)
        .Field("planeDistance", &Canvas::planeDistance_)
        .Field("sortingOrder", &Canvas::sortingOrder_)
        .Field("sortingLayerID", &Canvas::sortingLayerID_)
        .Field("overrideSorting", &Canvas::overrideSorting_)
        .Field("scaleFactor", &Canvas::scaleFactor_)
        .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit_)
        .Field("additionalShaderChannels", &Canvas::additionalShaderChannels_);
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
}

Event<>& Canvas::willRenderCanvases() {
    // Created on the first call, so listeners can be added before a canvas exists.
    static Event<> event;
    return event;
}

void Canvas::Awake() {
    // UpdateRootTransform does nothing without a RectTransform, so one is added when the object
    // has another kind of transform.
    if (!dynamic_cast<RectTransform*>(transform())) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    UpdateRootTransform();
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Canvas::ParentCanvas() const {
    // The search starts at the parent object, so a second canvas on the same object does not
    // count. Disabled canvases are passed over, so a canvas with only disabled ones above it is a
    // root.
    for (const GameObject* go = gameObject()->parent(); go; go = go->parent()) {
        if (Canvas* c = EnabledCanvasOn(go)) return c;
    }
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas() == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* up = c->ParentCanvas()) c = up;
    return const_cast<Canvas*>(c);
}

Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    // Climbs until a canvas overrides sorting or has no canvas above it. If B overrides sorting
    // under root A, a plain canvas C under B gets B, not A.
    while (!c->overrideSorting_) {
        Canvas* up = c->ParentCanvas();
        if (!up) break;
        c = up;
    }
    return const_cast<Canvas*>(c);
}

int Canvas::sortingOrder() const {
    return sortingCanvas()->sortingOrder_;
}

int Canvas::sortingLayerID() const {
    return sortingCanvas()->sortingLayerID_;
}

CanvasScaler* Canvas::activeScaler() const {
    for (CanvasScaler* s : gameObject()->GetComponents<CanvasScaler>()) {
        if (s->isActiveAndEnabled()) return s;
    }
    return nullptr;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (const CanvasScaler* scaler = root->activeScaler()) {
        return scaler->ComputeScaleFactor(
            {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    }
    return root->scaleFactor_;
}

float Canvas::referencePixelsPerUnit() const {
    const Canvas* root = rootCanvas();
    if (const CanvasScaler* scaler = root->activeScaler()) return scaler->ComputeReferencePixelsPerUnit();
    return root->referencePixelsPerUnit_;
}

Canvas::RenderMode Canvas::effectiveRenderMode() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceCamera && !root->worldCamera_)
        return RenderMode::ScreenSpaceOverlay;
    return root->renderMode_;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    switch (effectiveRenderMode()) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return root->worldCamera_.get();
        case RenderMode::WorldSpace:
            return root->worldCamera_ ? root->worldCamera_.get() : Camera::main();
    }
    return nullptr;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    CollectGraphics(sortingCanvas()->gameObject(), sortingCanvas(), out);
    return out;
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<Canvas*> sorting;
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        // A canvas sorted by another one is left out, since its graphics are collected by that
        // canvas.
        if (c->isActiveAndEnabled() && c->sortingCanvas() == c) sorting.push_back(c);
    }
    // The sort is stable, so canvases with equal keys keep the order in which they were found.
    std::stable_sort(sorting.begin(), sorting.end(),
                     [](const Canvas* a, const Canvas* b) { return DrawsBefore(KeyOf(*a), KeyOf(*b)); });
    return sorting;
}

int Canvas::renderOrder() const {
    const std::vector<Canvas*> order = SortedCanvases();
    auto it = std::find(order.begin(), order.end(), sortingCanvas());
    // The result is -1 when the sorting canvas is not active and enabled. Each call builds and
    // sorts the whole list again.
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

void Canvas::UpdateRootTransform() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    const Camera* camera =
        effectiveRenderMode() == RenderMode::ScreenSpaceCamera ? worldCamera_.get() : nullptr;
    const Rect view =
        camera ? camera->pixelRect()
               : Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const Vector2 screen = view.size();
    // The size is divided by this scale, so a factor of zero or less is replaced by 1.
    const float scale = scaleFactor() > 0 ? scaleFactor() : 1.0f;
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    // The centre pivot fits the positions set further down, which are centres of the view.
    rt->SetPivot({0.5f, 0.5f});
    // A view of 1920 by 1080 pixels at scale 2 becomes 960 by 540 units; the local scale set below
    // stretches it back to the full view.
    rt->SetSizeDelta(screen / scale);

    // The size of one pixel in world units at planeDistance makes the canvas fill the camera's
    // view there. An overlay uses one unit per pixel.
    const float unitsPerPixel = camera ? camera->WorldUnitsPerPixel(planeDistance_) : 1.0f;
    const Transform* parent = rt->parent();
    const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
    auto div = [](float v, float d) { return d == 0 ? 0.0f : v / d; };
    const float world = scale * unitsPerPixel;
    // Divides out the parent's world scale: a wanted scale of 2 under a parent scaled by 4 gives
    // 0.5. A parent axis of 0 gives 0 instead of a division by zero.
    rt->SetLocalScale({div(world, parentScale.x), div(world, parentScale.y), div(world, parentScale.z)});
    if (camera) {
        const Transform* ct = camera->transform();
        rt->SetRotation(ct->rotation());
        rt->SetPosition(ct->position() + camera->forward() * planeDistance_);
    } else {
        rt->SetRotation(Quaternion::identity());
        // A 1920 by 1080 overlay is centred on (960, 540, 0), which puts one corner at the origin.
        rt->SetPosition({view.center().x, view.center().y, 0});
    }
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        if (c->isActiveAndEnabled() && c->isRootCanvas()) c->UpdateRootTransform();
    }
    // Runs last, so that layout works with the root sizes just set.
    LayoutRebuilder::RebuildPending();
}

}  // namespace Engine
