/*
 * Draws a texture onto a render texture by visiting target pixels and sampling the source at each
 * one. ForEachPixel supplies pixel and uv; Blit overwrites with the sample, while DrawTexture
 * blends it. Both call Commit once, after the last pixel is written.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Texture2D.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"

namespace Engine {
namespace {

// Calls draw(x, y, uv) for every target pixel whose centre lies in rect (bottom-left origin).
template <typename Draw>
void ForEachPixel(const FrameBuffer& frame, Rect rect, Draw&& draw) {
    if (rect.width <= 0 || rect.height <= 0) return;
    // Subtracting 0.5 before rounding up tests pixel centres, with the far edge exclusive. A rect
    // from 0.5 to 2.5 covers pixels 0 and 1, and a neighbour starting at 2.5 takes pixel 2.
    const int x0 = std::max(0, static_cast<int>(std::ceil(rect.xMin() - 0.5f)));
    const int x1 = std::min(frame.width(), static_cast<int>(std::ceil(rect.xMax() - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(rect.yMin() - 0.5f)));
    const int y1 = std::min(frame.height(), static_cast<int>(std::ceil(rect.yMax() - 0.5f)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Measured against the unclipped rect, so a rect partly off the target shows the
            // matching part of the texture, not a squeezed whole.
            const Vector2 uv{(static_cast<float>(x) + 0.5f - rect.x) / rect.width,
                             (static_cast<float>(y) + 0.5f - rect.y) / rect.height};
            draw(x, y, uv);
        }
    }
}

}  // namespace

void Graphics::Blit(const Texture2D& src, RenderTexture& dest) {
    FrameBuffer& frame = dest.frame();
    const Rect whole{0, 0, static_cast<float>(frame.width()), static_cast<float>(frame.height())};
    ForEachPixel(frame, whole, [&](int x, int y, Vector2 uv) {
        frame.SetPixel(x, y, Color32::FromColor(Rasterizer::Sample(src, uv)));
    });
    dest.Commit();
}

bool Graphics::DrawTexture(Rect pixelRect, const Texture2D& texture) {
    const auto& target = RenderTexture::active();
    if (!target) return false;
    FrameBuffer& frame = target->frame();
    // Flips the origin: in a target 100 high, y 10 with height 20 becomes 100 - 30 = 70.
    const Rect fromBottom{pixelRect.x, static_cast<float>(frame.height()) - pixelRect.yMax(), pixelRect.width,
                          pixelRect.height};
    ForEachPixel(frame, fromBottom,
                 [&](int x, int y, Vector2 uv) { frame.Blend(x, y, Rasterizer::Sample(texture, uv)); });
    target->Commit();
    return true;
}

}  // namespace Engine
