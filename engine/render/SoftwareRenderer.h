#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/FrameBuffer.h"

namespace Engine {

class Camera;
class Canvas;
class Graphic;
class ParticleSystem;
struct Rect;

// Draws what a player would see into a frame of the screen's size. Cameras with a target
// texture draw first, each into its target: its background (with its alpha), the particle
// systems outside canvases, then the canvases seen through it. Then the screen: black, each
// other enabled camera's background (by depth) and particles, then every other canvas in drawing
// order with its graphics' meshes (vertex colours times tint times the canvas groups' alpha,
// textured by the graphic's main texture, "UI/Outline" materials with their outline), each
// clipped by the rect masks above it, and the particle systems under it; then the current
// frame's GUI pass (GUI.h) on top. Canvases are brought up to date and willRenderCanvases is
// raised first.
class SoftwareRenderer {
public:
    static FrameBuffer RenderFrame();
    static void Render(FrameBuffer& frame);
    static void DrawCanvas(FrameBuffer& frame, Canvas& canvas);
    // A PNG of a fresh frame; false (with *error) when it cannot be written.
    static bool WriteScreenshot(const std::filesystem::path& path, std::string* error = nullptr);

private:
    static void RenderToTarget(Camera& camera, const std::vector<Canvas*>& canvases);
    static void ClearCamera(FrameBuffer& frame, const Camera& camera, bool opaque);
    static void DrawWorldParticles(FrameBuffer& frame, const Camera& camera);
    static void DrawGraphic(FrameBuffer& frame, Graphic& graphic, const Camera* camera);
    static void DrawParticles(FrameBuffer& frame, const ParticleSystem& system, const Camera* camera);
};

}  // namespace Engine
