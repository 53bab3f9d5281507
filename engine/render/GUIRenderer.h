#pragma once

#include "engine/render/GUI.h"

namespace Engine {

class FrameBuffer;

// Draws the GUI pass's commands into a frame: boxes blended as filled rects, labels as glyphs
// of the system's DejaVu Sans (coverage times the label's colour), both clipped to their rect.
class GUIRenderer {
public:
    static void Draw(FrameBuffer& frame, const std::vector<GUI::Command>& commands);

private:
    static void DrawBox(FrameBuffer& frame, const GUI::Command& box);
    static void DrawLabel(FrameBuffer& frame, const GUI::Command& label);
};

}  // namespace Engine
