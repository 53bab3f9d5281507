#pragma once

#include <filesystem>
#include <string>

#include "engine/render/FrameBuffer.h"

namespace Engine {

class Camera;
class Canvas;
class Graphic;

// Draws what a player would see into a frame of the screen's size: black, then each enabled
// camera's background (by depth), then every canvas in drawing order with its graphics'
// meshes (vertex colours times tint times the canvas groups' alpha, textured by the graphic's
// main texture), each clipped by the rect masks above it, then the current frame's GUI pass
// (GUI.h) on top. Canvases are brought up to date and willRenderCanvases is raised first.
class SoftwareRenderer {
public:
    static FrameBuffer RenderFrame();
    static void Render(FrameBuffer& frame);
    static void DrawCanvas(FrameBuffer& frame, Canvas& canvas);
    // A PNG of a fresh frame; false (with *error) when it cannot be written.
    static bool WriteScreenshot(const std::filesystem::path& path, std::string* error = nullptr);

private:
    static void ClearCameras(FrameBuffer& frame);
    static void DrawGraphic(FrameBuffer& frame, Graphic& graphic, const Camera* camera);
};

}  // namespace Engine
