#pragma once

#include "engine/math/Rect.h"

namespace Engine {

class RenderTexture;
class Texture2D;

// Immediate drawing onto render textures.
class Graphics {
public:
    // Copies src over the whole of dest, scaled to fit (bilinear), replacing what was there.
    static void Blit(const Texture2D& src, RenderTexture& dest);
    // Draws a texture into a rect of the active render target, blended over it; the rect is in
    // pixels with the origin at the target's top left. False when no target is active.
    static bool DrawTexture(Rect pixelRect, const Texture2D& texture);
};

}  // namespace Engine
