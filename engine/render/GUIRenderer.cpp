/*
 * Paints recorded GUI commands into a frame in list order, so later ones blend over earlier ones.
 * Rects are first rounded to whole pixel edges, and all work is done in rows counted from the top;
 * BlendTopDown does the flip to the frame's own rows. Labels walk their text glyph by glyph, using
 * coverage as extra alpha.
 */
#include "engine/render/GUIRenderer.h"

#include <cmath>
#include <memory>

#include "engine/assets/Font.h"
#include "engine/render/FrameBuffer.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {

struct PixelBox {
    int left, top, right, bottom;  // frame rows counted from the top; right and bottom exclusive
};

// Rounds the edges, not the size, so rects that touch still touch: one ending at 10.6 and one
// starting there both use column 11.
PixelBox PixelsOf(const Rect& rect) {
    return {static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
            static_cast<int>(std::lround(rect.x + rect.width)), static_cast<int>(std::lround(rect.y + rect.height))};
}

// Blends in screen rows from the top, the GUI's convention; the frame counts rows from the bottom.
void BlendTopDown(FrameBuffer& frame, int x, int rowFromTop, const Color& color) {
    // In a frame 100 high, row 0 from the top is y 99. Rows outside the frame are ignored by
    // Blend.
    frame.Blend(x, frame.height() - 1 - rowFromTop, color);
}

const Font* LabelFont() {
    // Created at the first label and kept for the rest of the program; a null result is kept too,
    // and labels then draw nothing.
    static const std::shared_ptr<Font> font = Font::CreateDynamicFontFromOSFont("DejaVuSans");
    return font.get();
}

}  // namespace

void GUIRenderer::Draw(FrameBuffer& frame, const std::vector<GUI::Command>& commands) {
    for (const GUI::Command& command : commands) {
        if (command.kind == GUI::Command::Kind::Box) {
            DrawBox(frame, command);
        } else {
            DrawLabel(frame, command);
        }
    }
}

void GUIRenderer::DrawBox(FrameBuffer& frame, const GUI::Command& box) {
    const PixelBox p = PixelsOf(box.rect);
    for (int row = p.top; row < p.bottom; ++row) {
        for (int x = p.left; x < p.right; ++x) BlendTopDown(frame, x, row, box.color);
    }
}

void GUIRenderer::DrawLabel(FrameBuffer& frame, const GUI::Command& label) {
    const Font* font = LabelFont();
    if (font == nullptr || label.fontSize <= 0) return;
    const PixelBox clip = PixelsOf(label.rect);
    const auto size = static_cast<float>(label.fontSize);
    const int baseline = clip.top + static_cast<int>(std::lround(font->GetLineMetrics(size).ascent));
    // Stays fractional so that rounding each glyph's position does not add up along the line.
    float pen = static_cast<float>(clip.left);
    for (char32_t codepoint : DecodeUtf8(label.text)) {
        const GlyphBitmap glyph = font->RenderGlyph(codepoint, size);
        const int originX = static_cast<int>(std::lround(pen)) + glyph.left;
        const int originRow = baseline - glyph.top;
        for (int gy = 0; gy < glyph.height; ++gy) {
            const int row = originRow + gy;
            // Tested per pixel, so a glyph crossing the rect's edge is cut rather than dropped.
            if (row < clip.top || row >= clip.bottom) continue;
            for (int gx = 0; gx < glyph.width; ++gx) {
                const int x = originX + gx;
                if (x < clip.left || x >= clip.right) continue;
                const float coverage = glyph.coverage[static_cast<std::size_t>(gy * glyph.width + gx)] / 255.0f;
                if (coverage <= 0) continue;
                Color c = label.color;
                c.a *= coverage;
                BlendTopDown(frame, x, row, c);
            }
        }
        const auto metrics = font->GetGlyphMetrics(codepoint, size);
        // Without metrics the pen still moves by half the font size, so the next glyph does not
        // land on this one.
        pen += metrics ? metrics->advance : size / 2;
    }
}

}  // namespace Engine
