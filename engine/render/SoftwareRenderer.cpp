#include "engine/render/SoftwareRenderer.h"

#include <cmath>
#include <exception>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GUI.h"
#include "engine/render/GUIRenderer.h"
#include "engine/render/Rasterizer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace Engine {

FrameBuffer SoftwareRenderer::RenderFrame() {
    FrameBuffer frame(Screen::width(), Screen::height());
    Render(frame);
    return frame;
}

void SoftwareRenderer::Render(FrameBuffer& frame) {
    Canvas::ForceUpdateCanvases();
    Canvas::willRenderCanvases().Invoke();
    frame.Clear({0, 0, 0, 255});
    ClearCameras(frame);
    for (Canvas* canvas : Canvas::SortedCanvases()) DrawCanvas(frame, *canvas);
    GUIRenderer::Draw(frame, GUI::commands());
}

void SoftwareRenderer::ClearCameras(FrameBuffer& frame) {
    for (const Camera* camera : Camera::allCameras()) {
        const CameraClearFlags flags = camera->clearFlags();
        if (flags != CameraClearFlags::SolidColor && flags != CameraClearFlags::Skybox) continue;
        const Rect r = camera->pixelRect();
        Color32 background = Color32::FromColor(camera->backgroundColor());
        background.a = 255;  // what the screen shows is opaque
        const int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
        frame.Fill(x, y, static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height)),
                   background);
    }
}

void SoftwareRenderer::DrawCanvas(FrameBuffer& frame, Canvas& canvas) {
    const Camera* camera = canvas.eventCamera();
    for (Graphic* graphic : canvas.GraphicsInDrawOrder()) DrawGraphic(frame, *graphic, camera);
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
        visible.push_back(!camera || (p.z >= camera->nearClipPlane() && p.z <= camera->farClipPlane()));
        const Color c = v.color.ToColor();
        screen.push_back({{p.x, p.y},
                          {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha},
                          {v.uv0.x, v.uv0.y}});
    }
    const Texture2D* texture = graphic.mainTexture();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto ia = static_cast<std::size_t>(mesh.indices[i]);
        const auto ib = static_cast<std::size_t>(mesh.indices[i + 1]);
        const auto ic = static_cast<std::size_t>(mesh.indices[i + 2]);
        if (ia >= screen.size() || ib >= screen.size() || ic >= screen.size()) continue;
        if (!visible[ia] || !visible[ib] || !visible[ic]) continue;
        Rasterizer::DrawTriangle(frame, screen[ia], screen[ib], screen[ic], texture, clip ? &*clip : nullptr);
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
