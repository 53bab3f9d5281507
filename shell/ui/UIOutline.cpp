/*
 * Makes room for an outline around a graphic and sets up the material that draws it. SetUp gives
 * the graphic a material with the outline shader, turns on the extra uv channels and passes colour
 * and width; ModifyMesh widens the triangles and stores their former uv range in those channels.
 * Between OnEnable and OnDisable the component also listens for font texture rebuilds and
 * refreshes itself before the next canvas render.
 */
#include "shell/ui/UIOutline.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/VertexHelper.h"

using Engine::UIVertex;
using Engine::Vector2;

// A scratch buffer shared by the instances to save allocations; its content is valid only within
// one ModifyMesh call, so two such calls must not overlap.
std::vector<UIVertex> UIOutline::m_VetexList;

namespace {

Vector2 Xy(const Engine::Vector3& v) {
    return {v.x, v.y};
}

Vector2 Uv(const UIVertex& v) {
    return {v.uv0.x, v.uv0.y};
}

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Near-zero vectors give zero instead of a division by almost nothing.
Vector2 Normalized(Vector2 v) {
    const float length = Length(v);
    return length > 0.00001f ? v / length : Vector2{0, 0};
}

// The uv change per unit moved along an edge, times the side the edge points to.
Vector2 UvPerUnit(Vector2 uvStep, Vector2 edge, bool positive) {
    // An edge of 20 units with a uv step of 0.1 gives 0.005 per unit. For an edge pointing to the
    // negative side the sign is turned, so the result holds for movement in the positive
    // direction.
    const float length = Length(edge);
    if (length <= 0) return {0, 0};
    return uvStep / length * (positive ? 1.0f : -1.0f);
}

// Pushes the three corners outwards by width on both axes and moves their uvs along, so the
// picture keeps its size and place and the triangle gains a margin. Example: at 0.005 uv per unit
// and width 2, a right-hand corner moves 2 units and its u grows by 0.01.
void ProcessTriangle(UIVertex* v, float width) {
    const Vector2 p1 = Xy(v[0].position), p2 = Xy(v[1].position), p3 = Xy(v[2].position);
    const Vector2 centre{(std::min({p1.x, p2.x, p3.x}) + std::max({p1.x, p2.x, p3.x})) / 2,
                         (std::min({p1.y, p2.y, p3.y}) + std::max({p1.y, p2.y, p3.y})) / 2};
    const Vector2 e1 = p2 - p1, e2 = p3 - p2;
    const Vector2 uv1 = Uv(v[1]) - Uv(v[0]), uv2 = Uv(v[2]) - Uv(v[1]);
    // Of the first two edges, the more horizontal one supplies the uv change along x and the other
    // the change along y. This fits rectangles whose triangles list two sides first and leave the
    // diagonal as the third edge.
    const bool firstIsX = std::abs(Normalized(e1).x) > std::abs(Normalized(e2).x);
    const Vector2 xEdge = firstIsX ? e1 : e2, yEdge = firstIsX ? e2 : e1;
    const Vector2 uvX = UvPerUnit(firstIsX ? uv1 : uv2, xEdge, xEdge.x > 0);
    const Vector2 uvY = UvPerUnit(firstIsX ? uv2 : uv1, yEdge, yEdge.y > 0);
    // The uv range has to be taken before the loop changes uv0; it goes to the shader in uv1 and
    // uv2.
    const Vector2 uvMin{std::min({v[0].uv0.x, v[1].uv0.x, v[2].uv0.x}),
                        std::min({v[0].uv0.y, v[1].uv0.y, v[2].uv0.y})};
    const Vector2 uvMax{std::max({v[0].uv0.x, v[1].uv0.x, v[2].uv0.x}),
                        std::max({v[0].uv0.y, v[1].uv0.y, v[2].uv0.y})};
    for (int i = 0; i < 3; ++i) {
        UIVertex& vertex = v[i];
        // The side is judged from the middle of the bounding box; a corner exactly on the middle
        // moves to the negative side.
        const float dx = vertex.position.x > centre.x ? width : -width;
        const float dy = vertex.position.y > centre.y ? width : -width;
        vertex.position.x += dx;
        vertex.position.y += dy;
        const Vector2 uv = Uv(vertex) + uvX * dx + uvY * dy;
        vertex.uv0.x = uv.x;
        vertex.uv0.y = uv.y;
        vertex.uv1 = {uvMin.x, uvMin.y, 0, 0};
        vertex.uv2 = {uvMax.x, uvMax.y, 0, 0};
    }
}

}  // namespace

void UIOutline::Register() {
    Engine::ComponentRegistry::Register<UIOutline>()
        .Field("OutlineWidth", &UIOutline::OutlineWidth)
        .Field("OutlineColor", &UIOutline::OutlineColor);
}

void UIOutline::ProcessTriangles(std::vector<UIVertex>& triangles, float width) {
    // One or two vertices left over at the end stay unchanged, and an empty list is fine.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) ProcessTriangle(&triangles[i], width);
}

void UIOutline::ModifyMesh(Engine::VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    // The stream has separate vertices for each triangle, so moving a corner does not pull a
    // neighbour along. The mesh must be read out before it is cleared and refilled.
    m_VetexList.clear();
    vh.GetUIVertexStream(m_VetexList);
    ProcessTriangles(m_VetexList, OutlineWidth);
    vh.Clear();
    vh.AddUIVertexTriangleStream(m_VetexList);
}

void UIOutline::SetColor(Engine::Color color) {
    OutlineColor = color;
    // The assigned material is dropped first, so SetUp looks at what the graphic then reports and
    // makes a new one if the shader differs.
    if (Engine::Graphic* g = graphic()) g->SetMaterial(nullptr);
    SetUp();
}

bool UIOutline::SetUp() {
    Engine::Graphic* g = graphic();
    if (g && g->material()->shader()->name() != kShaderName) {
        if (auto shader = Engine::Shader::Find(kShaderName)) {
            g->SetMaterial(std::make_shared<Engine::Material>(shader));
            // Remembered so that OnDestroy takes away a material set here and leaves others alone.
            m_createdMaterial = true;
        }
    }
    if (!g) {
        Engine::Debug::LogError("[Others][UIOutline]No Graphic Component!");
        return false;
    }
    const std::shared_ptr<Engine::Material> material = g->material();
    if (!material) {
        Engine::Debug::LogError("[Others][UIOutline]No Material!");
        return false;
    }
    // Also reached when the shader was not found above, as the graphic then still has its old
    // material.
    if (material->shader()->name() != kShaderName) {
        Engine::Debug::LogError("[Others][UIOutline]Shader is Not UI/Outline");
        return false;
    }
    if (Engine::Canvas* canvas = g->canvas()) {
        // The channels are added to those already on, since other graphics of the canvas may need
        // them. Without them uv1 and uv2 would not reach the shader.
        canvas->SetAdditionalShaderChannels(canvas->additionalShaderChannels() | Engine::Canvas::TexCoord1 |
                                            Engine::Canvas::TexCoord2);
    }
    material->SetColor("_OutlineColor", OutlineColor);
    material->SetFloat("_OutlineWidth", OutlineWidth);
    // Makes the mesh build again, so that ModifyMesh applies the current width.
    g->SetVerticesDirty();
    return true;
}

void UIOutline::Start() {
    SetUp();
}

void UIOutline::OnEnable() {
    BaseMeshEffect::OnEnable();
    // A rebuild of whichever font just sets a flag; the work waits for the canvas event, so
    // several rebuilds before one render cost a single refresh.
    fontToken_ =
        Engine::FontAtlas::textureRebuilt().Add([this](const Engine::Font*) { m_bTextureChanged = true; });
    renderToken_ = Engine::Canvas::willRenderCanvases().Add([this] { RebuildIfTextureChanged(); });
}

void UIOutline::OnDisable() {
    // The tokens come from the last OnEnable; a listener left behind would call into this object
    // after it is disabled.
    Engine::FontAtlas::textureRebuilt().Remove(fontToken_);
    Engine::Canvas::willRenderCanvases().Remove(renderToken_);
    BaseMeshEffect::OnDisable();
}

void UIOutline::RebuildIfTextureChanged() {
    if (!m_bTextureChanged) return;
    // Cleared before the toggle, so one texture change leads to one refresh.
    m_bTextureChanged = false;
    // Switching the object off and on sends its components through disable and enable again, this
    // one included, which renews both listeners.
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
}

void UIOutline::OnDestroy() {
    Engine::Graphic* g = graphic();
    if (m_createdMaterial && g) g->SetMaterial(nullptr);
    m_createdMaterial = false;
}
