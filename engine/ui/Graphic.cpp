/*
 * Builds and caches the mesh of a canvas element and answers where it is drawn and whether a point
 * may hit it. Changes only set a flag; the work happens when mesh() is next called, which runs
 * OnPopulateMesh and then the object's mesh modifiers. Canvas lookup and ray cast filtering both
 * walk from the object up through its parents.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

const std::shared_ptr<Material>& Graphic::defaultGraphicMaterial() {
    // Created on first use and shared by every graphic without a material of its own, so a change
    // to it shows on all of them.
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>(Shader::Find("UI/Default"));
        m->SetName("Default UI Material");
        return m;
    }();
    return material;
}

void Graphic::SetColor(Color color) {
    if (color == color_) return;
    color_ = color;
    SetVerticesDirty();
}

std::shared_ptr<Material> Graphic::material() const {
    return material_ ? material_ : defaultGraphicMaterial();
}

// No dirty mark is needed, as the mesh does not depend on the material. Null brings back the
// default one.
void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    for (const GameObject* go = gameObject(); go; go = go->parent()) {
        for (Canvas* c : go->GetComponents<Canvas>()) {
            if (c->isActiveAndEnabled()) return c;
        }
    }
    return nullptr;
}

// Builds the canvas's whole draw order and searches it on each call, so it is costly to use in a
// loop over graphics.
int Graphic::depth() const {
    const Canvas* c = canvas();
    if (!c || !isActiveAndEnabled()) return -1;
    const std::vector<Graphic*> order = c->GraphicsInDrawOrder();
    auto it = std::find(order.begin(), order.end(), this);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

void Graphic::SetLayoutDirty() {
    SetVerticesDirty();
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
}

void Graphic::OnEnable() {
    SetAllDirty();
}

// The layout is marked here too, so that it can be worked out again without this graphic.
void Graphic::OnDisable() {
    SetLayoutDirty();
}

Rect Graphic::GetPixelAdjustedRect() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect() : Rect();
}

Color32 Graphic::ToColor32(Color c) {
    return Color32::FromColor(c);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    const Rect r = GetPixelAdjustedRect();
    const Color32 c = ToColor32(color_);
    vh.Clear();
    vh.AddVert({r.xMin(), r.yMin(), 0}, c, {0, 0});
    vh.AddVert({r.xMin(), r.yMax(), 0}, c, {0, 1});
    vh.AddVert({r.xMax(), r.yMax(), 0}, c, {1, 1});
    vh.AddVert({r.xMax(), r.yMin(), 0}, c, {1, 0});
    // The corners run bottom left, top left, top right, bottom right; the two triangles share the
    // diagonal from corner 0 to corner 2.
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

void Graphic::RebuildMesh() {
    VertexHelper vh;
    OnPopulateMesh(vh);
    // Modifiers run in component order, each on the result of the one before, so reordering
    // components can change the mesh.
    for (const auto& c : gameObject()->components()) {
        auto* modifier = dynamic_cast<IMeshModifier*>(c.get());
        if (!modifier || !c->isAlive()) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        modifier->ModifyMesh(vh);
    }
    vh.FillMesh(mesh_);
}

const UIMesh& Graphic::mesh() {
    const Rect r = GetPixelAdjustedRect();
    if (verticesDirty_ || r != meshRect_ || MeshOutdated()) {
        meshRect_ = r;
        // Cleared before the rebuild, so a graphic marked dirty while its mesh is being built is
        // built again on the next call.
        verticesDirty_ = false;
        RebuildMesh();
    }
    return mesh_;
}

bool Graphic::Raycast(Vector2 screenPoint, Camera* eventCamera) const {
    if (!isActiveAndEnabled()) return false;
    bool ignoreParentGroups = false;
    for (const GameObject* go = gameObject(); go; go = go->parent()) {
        bool stopAfterThis = false;
        for (const auto& c : go->components()) {
            if (auto* nested = dynamic_cast<Canvas*>(c.get());
                nested && nested->isActiveAndEnabled() && nested->overrideSorting()) {
                // Only noted here: the remaining components of this object are still asked before
                // the walk ends.
                stopAfterThis = true;
            }
            auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c.get());
            if (!filter) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
            if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
                // Once an enabled group ignores its parents, later groups are skipped, but filters
                // of other kinds further up can still refuse. The group that sets the flag is
                // itself still asked below.
                if (ignoreParentGroups) continue;
                ignoreParentGroups = group->ignoreParentGroups();
            }
            if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        }
        if (stopAfterThis) break;
    }
    return true;
}

}  // namespace Engine
