#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace Engine {

// Immediate-mode drawing for overlays: behaviours call Box and Label from OnGUI every frame, and
// the renderer draws what the current frame asked for on top of every canvas, in call order.
// Rects are in screen pixels with (0, 0) at the top-left corner, as overlays are laid out.
// Nothing is kept across frames: the first call of a new frame drops the previous frame's list.
// Main thread only.
class GUI {
public:
    struct Command {
        enum class Kind { Box, Label };
        Kind kind;
        Rect rect;
        Color color;
        std::string text;  // labels
        int fontSize = 0;  // labels, pixels
    };

    // A filled rectangle.
    static void Box(const Rect& rect, const Color& color);
    // One line of text from the rect's top-left corner, clipped to the rect.
    static void Label(const Rect& rect, std::string_view text, const Color& color, int fontSize = 24);

    // What the current frame asked for (empty when no call came this frame).
    static const std::vector<Command>& commands();

private:
    static std::vector<Command>& CurrentList();
};

}  // namespace Engine
