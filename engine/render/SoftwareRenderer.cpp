/*
 * Composes a picture back to front by painting each layer over the last, with no depth buffer, so
 * the order of the calls in Render decides what covers what. Canvases are updated first, then
 * cameras with a target texture are drawn and committed, then the screen is built from
 * backgrounds, world particles, canvases and GUI. Graphics and particles both end as screen-space
 * triangles handed to Rasterizer. The class holds no state of its own; the frame is passed from
 * step to step.
 */
#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GUI.h"
#include "engine/render/GUIRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace Engine {
namespace {

constexpr std::string_view kOutlineShader = "UI/Outline";
// Both channels are needed: one carries the lower corner of the glyph's uv box, the other the
// upper.
constexpr int kOutlineChannels = Canvas::TexCoord1 | Canvas::TexCoord2;

// The sorting canvas a particle system draws with; none for one in the world.
const Canvas* CanvasOf(const ParticleSystem& system) {
    const Canvas* canvas = system.gameObject()->GetComponentInParent<Canvas>();
    return canvas ? canvas->sortingCanvas() : nullptr;
}

// Such canvases are drawn by RenderToTarget, so the screen pass skips them. A canvas without an
// event camera goes to the screen.
bool DrawsToTarget(const Canvas& canvas) {
    const Camera* camera = canvas.eventCamera();
    return camera && camera->targetTexture();
}

// The outline of one triangle: the material's colour, its width turned into texture units by
// the triangle's own uv-per-unit, and the glyph's uv box from the extra channels when the
// canvas passes them (else the triangle's own uvs).
OutlineShading OutlineFor(const Material& material, const UIVertex& a, const UIVertex& b, const UIVertex& c,
                          bool channels) {
    const float width = material.GetFloat("_OutlineWidth");
    auto perUnit = [](float p0, float p1, float p2, float u0, float u1, float u2) {
        // A glyph 20 units wide whose u runs from 0.25 to 0.35 gives 0.1 / 20 = 0.005 per unit, so
        // an outline width of 2 becomes 0.01 in u. A triangle with no extent on an axis gives 0
        // instead of a division by zero. Positions are the mesh's local ones, so the outline
        // scales along with the graphic.
        const float span = std::max({p0, p1, p2}) - std::min({p0, p1, p2});
        return span > 0 ? (std::max({u0, u1, u2}) - std::min({u0, u1, u2})) / span : 0.0f;
    };
    OutlineShading o;
    o.color = material.GetColor("_OutlineColor");
    o.widthUv = {width * perUnit(a.position.x, b.position.x, c.position.x, a.uv0.x, b.uv0.x, c.uv0.x),
                 width * perUnit(a.position.y, b.position.y, c.position.y, a.uv0.y, b.uv0.y, c.uv0.y)};
    if (channels) {
        // Read from the first corner only, so a glyph's corners must all carry the same box.
        o.uvMin = {a.uv1.x, a.uv1.y};
        o.uvMax = {a.uv2.x, a.uv2.y};
    } else {
        // Without the channels the box comes from this triangle alone, which equals the glyph's
        // box when the triangle is half of an upright quad.
        o.uvMin = {std::min({a.uv0.x, b.uv0.x, c.uv0.x}), std::min({a.uv0.y, b.uv0.y, c.uv0.y})};
        o.uvMax = {std::max({a.uv0.x, b.uv0.x, c.uv0.x}), std::max({a.uv0.y, b.uv0.y, c.uv0.y})};
    }
    return o;
}

RasterVertex CornerAt(Vector3 p, Color color, Vector2 uv) {
    return {{p.x, p.y}, color, uv};
}

}  // namespace

FrameBuffer SoftwareRenderer::RenderFrame() {
    FrameBuffer frame(Screen::width(), Screen::height());
    Render(frame);
    return frame;
}

void SoftwareRenderer::Render(FrameBuffer& frame) {
    Canvas::ForceUpdateCanvases();
    Canvas::willRenderCanvases().Invoke();
    // Both lists are taken after the handlers ran and hold plain pointers, so the canvases and
    // cameras in them must live until the drawing below is done.
    const std::vector<Canvas*> canvases = Canvas::SortedCanvases();
    const std::vector<Camera*> cameras = Camera::allCameras();
    // Targets come before the screen so that a graphic showing a target's colour buffer shows this
    // frame's picture, not the last one.
    for (Camera* camera : cameras) {
        if (camera->targetTexture()) RenderToTarget(*camera, canvases);
    }
    frame.Clear({0, 0, 0, 255});
    for (const Camera* camera : cameras) {
        if (!camera->targetTexture()) ClearCamera(frame, *camera, true);
    }
    // A separate pass after all the backgrounds: in one loop, a later camera's background would
    // paint over the particles of an earlier camera.
    for (const Camera* camera : cameras) {
        if (!camera->targetTexture()) DrawWorldParticles(frame, *camera);
    }
    for (Canvas* canvas : canvases) {
        if (!DrawsToTarget(*canvas)) DrawCanvas(frame, *canvas);
    }
    GUIRenderer::Draw(frame, GUI::commands());
}

void SoftwareRenderer::RenderToTarget(Camera& camera, const std::vector<Canvas*>& canvases) {
    RenderTexture& target = *camera.targetTexture();
    FrameBuffer& frame = target.frame();
    ClearCamera(frame, camera, false);
    DrawWorldParticles(frame, camera);
    for (Canvas* canvas : canvases) {
        // A canvas with no event camera compares null with this camera and is left out here.
        if (canvas->eventCamera() == &camera) DrawCanvas(frame, *canvas);
    }
    // Must come last, since drawing changes only the frame; what is drawn after it stays unseen
    // until another Commit.
    target.Commit();
}

void SoftwareRenderer::ClearCamera(FrameBuffer& frame, const Camera& camera, bool opaque) {
    const CameraClearFlags flags = camera.clearFlags();
    // With other flags the pixels stay: a target keeps its previous picture, and the screen keeps
    // its black or what earlier cameras filled.
    if (flags != CameraClearFlags::SolidColor && flags != CameraClearFlags::Skybox) return;
    const Rect r = camera.pixelRect();
    Color32 background = Color32::FromColor(camera.backgroundColor());
    if (opaque) background.a = 255;  // what the screen shows is opaque
    const int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
    frame.Fill(x, y, static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height)),
               background);
}

void SoftwareRenderer::DrawWorldParticles(FrameBuffer& frame, const Camera& camera) {
    for (const ParticleSystem* system : FindObjectsOfType<ParticleSystem>()) {
        // Systems under a canvas are left to DrawCanvas. One in the world is drawn again for each
        // camera, at that camera's own projection.
        if (system->enabled() && !CanvasOf(*system)) DrawParticles(frame, *system, &camera);
    }
}

void SoftwareRenderer::DrawCanvas(FrameBuffer& frame, Canvas& canvas) {
    const Camera* camera = canvas.eventCamera();
    // Graphics go first, so this canvas's particles lie on top of all of them, wherever they sit
    // in the hierarchy.
    for (Graphic* graphic : canvas.GraphicsInDrawOrder()) DrawGraphic(frame, *graphic, camera);
    for (const ParticleSystem* system : FindObjectsOfType<ParticleSystem>()) {
        if (system->enabled() && CanvasOf(*system) == &canvas) DrawParticles(frame, *system, camera);
    }
}

void SoftwareRenderer::DrawParticles(FrameBuffer& frame, const ParticleSystem& system, const Camera* camera) {
    for (const Particle& particle : system.particles()) {
        const Vector3 p = camera ? camera->WorldToScreenPoint(particle.position) : particle.position;
        // The depth test looks at the centre only, so a particle is drawn whole or not at all.
        // Without a camera the position already counts as pixels and no depth is tested.
        if (camera && (p.z < camera->nearClipPlane() || p.z > camera->farClipPlane())) continue;
        const float perPixel = camera ? camera->WorldUnitsPerPixel(p.z) : 1.0f;
        // A particle of size 0.5 at 0.01 world units per pixel is 50 pixels wide, so half is 25. A
        // scale of zero or less shrinks the quad to a point.
        const float half = perPixel > 0 ? particle.size / perPixel / 2 : 0.0f;
        const Color c = particle.color;
        const RasterVertex a = CornerAt({p.x - half, p.y - half, 0}, c, {0, 0});
        const RasterVertex b = CornerAt({p.x + half, p.y - half, 0}, c, {1, 0});
        const RasterVertex d = CornerAt({p.x + half, p.y + half, 0}, c, {1, 1});
        const RasterVertex e = CornerAt({p.x - half, p.y + half, 0}, c, {0, 1});
        // The two triangles share the diagonal from a to d, and the top-left rule gives its pixels
        // to one of them, so translucent particles show no seam.
        Rasterizer::DrawTriangle(frame, a, b, d, nullptr);
        Rasterizer::DrawTriangle(frame, d, e, a, nullptr);
    }
}

void SoftwareRenderer::DrawGraphic(FrameBuffer& frame, Graphic& graphic, const Camera* camera) {
    const UIMesh& mesh = graphic.mesh();
    if (mesh.indices.empty()) return;
    const std::optional<Rect> clip = RectMask2D::ClipRectFor(graphic, camera);
    if (clip && !RectMask2D::MayShow(graphic, *clip, camera)) return;  // masked out entirely
    const Transform* t = graphic.transform();
    const Color tint = graphic.tintColor();
    const float alpha = CanvasGroup::InheritedAlpha(graphic.gameObject());
    std::vector<RasterVertex> screen;
    std::vector<bool> visible;
    screen.reserve(mesh.vertices.size());
    for (const UIVertex& v : mesh.vertices) {
        const Vector3 world = t->TransformPoint(v.position);
        Vector3 p = camera ? camera->WorldToScreenPoint(world) : world;
        // Kept in step with screen, one entry per vertex, because the triangles below look up both
        // by the same index.
        visible.push_back(!camera || (p.z >= camera->nearClipPlane() && p.z <= camera->farClipPlane()));
        const Color c = v.color.ToColor();
        // The factors multiply: vertex alpha 1, tint alpha 0.5 and group alpha 0.5 give 0.25. The
        // group alpha touches alpha only, not the colour.
        screen.push_back({{p.x, p.y},
                          {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha},
                          {v.uv0.x, v.uv0.y}});
    }
    const Texture2D* texture = graphic.mainTexture();
    const std::shared_ptr<Material> material = graphic.material();
    // An outline is dilated from texture coverage, so without a texture even this material draws
    // plain triangles.
    const bool outlined = texture && material && material->shader()->name() == kOutlineShader;
    const Canvas* canvas = graphic.canvas();
    const bool channels =
        canvas && (canvas->additionalShaderChannels() & kOutlineChannels) == kOutlineChannels;
    // Points into the local optional, which outlives the loop; null means unclipped.
    const Rect* clipRect = clip ? &*clip : nullptr;
    // One or two leftover indices at the end form no triangle and are ignored.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto ia = static_cast<std::size_t>(mesh.indices[i]);
        const auto ib = static_cast<std::size_t>(mesh.indices[i + 1]);
        const auto ic = static_cast<std::size_t>(mesh.indices[i + 2]);
        // Skips triangles that refer to missing vertices. The casts to an unsigned type make a
        // negative index huge, so this one comparison catches it too.
        if (ia >= screen.size() || ib >= screen.size() || ic >= screen.size()) continue;
        // Triangles are not cut at the near and far planes: one corner outside drops the whole
        // triangle.
        if (!visible[ia] || !visible[ib] || !visible[ic]) continue;
        if (outlined) {
            const OutlineShading o =
                OutlineFor(*material, mesh.vertices[ia], mesh.vertices[ib], mesh.vertices[ic], channels);
            Rasterizer::DrawOutlinedTriangle(frame, screen[ia], screen[ib], screen[ic], *texture, o,
                                             clipRect);
        } else {
            Rasterizer::DrawTriangle(frame, screen[ia], screen[ib], screen[ic], texture, clipRect);
        }
    }
}

bool SoftwareRenderer::WriteScreenshot(const std::filesystem::path& path, std::string* error) {
    try {
        return RenderFrame().WritePNG(path, error);
    } catch (const std::exception& e) {  // a screen the frame cannot hold, or no memory for it
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace Engine
