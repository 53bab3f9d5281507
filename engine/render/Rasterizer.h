#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Engine {

class FrameBuffer;
class Texture2D;

// A triangle corner on the screen: pixel position, straight-alpha colour and texture point.
struct RasterVertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

// Fills triangles into a frame. A pixel is drawn when its centre lies inside; on an edge
// shared by two triangles only one of them draws it (top-left rule), so a quad of two
// triangles covers each pixel once. Colour and texture point are interpolated; the texture is
// sampled bilinearly (white without a texture), multiplied by the colour and blended over the
// frame. Samples stay inside the texels the triangle's texture points span, so a sprite cut
// from a larger texture never bleeds its neighbours in. With a clip rect (pixels) only the pixels
// whose centre lies inside it are drawn: how masks cut graphics.
// The "UI/Outline" look: the glyph over an outline of its coverage dilated by width (texture
// units per axis), both sampled only inside the glyph's own uv box.
struct OutlineShading {
    Color color;
    Vector2 widthUv;
    Vector2 uvMin;
    Vector2 uvMax;
};

class Rasterizer {
public:
    static void DrawTriangle(FrameBuffer& target, const RasterVertex& a, const RasterVertex& b,
                             const RasterVertex& c, const Texture2D* texture, const Rect* clip = nullptr);
    static void DrawOutlinedTriangle(FrameBuffer& target, const RasterVertex& a, const RasterVertex& b,
                                     const RasterVertex& c, const Texture2D& texture,
                                     const OutlineShading& outline, const Rect* clip = nullptr);
    // Bilinear, clamped to the texels that the uv box [uvMin, uvMax] touches.
    static Color Sample(const Texture2D& texture, Vector2 uv, Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1});
};

}  // namespace Engine
