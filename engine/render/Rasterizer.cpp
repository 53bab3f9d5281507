/*
 * Fills triangles in software, from pixel-space corners to blended frame pixels. FillTriangle
 * finds the covered pixels with edge functions, interpolates colour and uv from the same values
 * and asks a shade callback for the colour to blend. DrawTriangle's callback multiplies by a
 * texture sample; DrawOutlinedTriangle's puts a glyph's face over a widened copy of its coverage.
 * Both confine sampling to a uv box, so neighbours in a shared texture do not bleed in.
 */
#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/Texture2D.h"
#include "engine/render/FrameBuffer.h"

namespace Engine {
namespace {

// Twice the signed area of a, b, p, positive when p is left of the line from a to b. For (0, 0),
// (4, 0) and (0, 3) it is 4 * 3 = 12.
float EdgeFunction(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// With counter-clockwise corners (y up) the inside is left of each edge. Pixels exactly on an
// edge belong to its triangle when the edge runs downwards, or leftwards when horizontal.
bool OwnsEdge(Vector2 from, Vector2 to) {
    const float dy = to.y - from.y;
    return dy < 0 || (dy == 0 && to.x < from.x);
}

bool Covers(float w, bool owns) {
    return w > 0 || (w == 0 && owns);
}

Color Mix(const Color& a, const Color& b, const Color& c, float wa, float wb, float wc) {
    return {a.r * wa + b.r * wb + c.r * wc, a.g * wa + b.g * wb + c.g * wc, a.b * wa + b.b * wb + c.b * wc,
            a.a * wa + b.a * wb + c.a * wc};
}

// The texel centres (in texel units) a sample may use along one axis of a size.
Vector2 TexelRange(float lo, float hi, int size) {
    const auto n = static_cast<float>(size);
    // Accepts lo and hi in either order. With 256 texels, 0.25 to 0.5 gives texels 64 to 127; the
    // small tolerance keeps a product such as 63.99999 from pulling in texel 63.
    const float first = std::clamp(std::floor(std::min(lo, hi) * n + 1e-4f), 0.0f, n - 1);
    // The lower bound is first, so even an empty uv range leaves one texel to sample.
    const float last = std::clamp(std::ceil(std::max(lo, hi) * n - 1e-4f) - 1, first, n - 1);
    return {first, last};
}

// Narrows [first, last] to the pixels whose centre lies in [lo, hi).
void ClipSpan(float lo, float hi, int& first, int& last) {
    // Converting NaN or infinity to int is undefined, so such a clip yields an empty span.
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        last = first - 1;
        return;
    }
    // Compared as floats before the conversion, so huge clip edges are cut to the pixel range
    // first. With pixels 0 to 9, a clip from 2.5 to 5.5 keeps 2 to 4.
    const float from = std::max(std::ceil(lo - 0.5f), static_cast<float>(first));
    const float to = std::min(std::ceil(hi - 0.5f) - 1, static_cast<float>(last));
    first = static_cast<int>(from);
    // At worst last ends one before first, which makes the caller's loop run zero times.
    last = static_cast<int>(std::max(to, from - 1));
}

}  // namespace

Color Rasterizer::Sample(const Texture2D& texture, Vector2 uv, Vector2 uvMin, Vector2 uvMax) {
    const int w = texture.width();
    const int h = texture.height();
    const auto pixels = texture.GetRawTextureData();
    const Vector2 xs = TexelRange(uvMin.x, uvMax.x, w);
    const Vector2 ys = TexelRange(uvMin.y, uvMax.y, h);
    // Texel centres sit at half units, so subtracting 0.5 puts them on whole numbers. The clamp
    // then holds the sample between the first and last permitted centres.
    const float fx = std::clamp(uv.x * static_cast<float>(w) - 0.5f, xs.x, xs.y);
    const float fy = std::clamp(uv.y * static_cast<float>(h) - 0.5f, ys.x, ys.y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    // The neighbour may lie outside the permitted range only when the sample sits on the last
    // centre; its weight is then 0.
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto at = [&](int x, int y, int channel) {
        const auto i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return pixels[i + static_cast<std::size_t>(channel)] / 255.0f;
    };
    float out[4];
    // Blends along x in both rows, then along y between the rows.
    for (int ch = 0; ch < 4; ++ch) {
        const float bottom = at(x0, y0, ch) * (1 - tx) + at(x1, y0, ch) * tx;
        const float top = at(x0, y1, ch) * (1 - tx) + at(x1, y1, ch) * tx;
        out[ch] = bottom * (1 - ty) + top * ty;
    }
    return {out[0], out[1], out[2], out[3]};
}

namespace {

// Walks the pixels of a triangle; shade(color, uv, uvMin, uvMax) gives what is blended there.
template <typename Shade>
void FillTriangle(FrameBuffer& target, const RasterVertex& a, const RasterVertex& b0, const RasterVertex& c0,
                  const Rect* clip, Shade&& shade) {
    const float area = EdgeFunction(a.position, b0.position, c0.position);
    // Corners on one line cover nothing and would divide by zero below; NaN or infinite corners
    // stop here too.
    if (area == 0 || !std::isfinite(area)) return;
    // Swapping two corners makes the order counter-clockwise, so both windings are drawn and
    // inside always means positive edge values.
    const RasterVertex& b = area > 0 ? b0 : c0;
    const RasterVertex& c = area > 0 ? c0 : b0;
    const float total = std::abs(area);

    const float minX = std::min({a.position.x, b.position.x, c.position.x});
    const float maxX = std::max({a.position.x, b.position.x, c.position.x});
    const float minY = std::min({a.position.y, b.position.y, c.position.y});
    const float maxY = std::max({a.position.y, b.position.y, c.position.y});
    // The bounding box is cut to the frame before walking, so the off-screen part of a large
    // triangle costs nothing.
    int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    int x1 = std::min(target.width() - 1, static_cast<int>(std::ceil(maxX)));
    int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    int y1 = std::min(target.height() - 1, static_cast<int>(std::ceil(maxY)));
    if (clip) {
        ClipSpan(clip->xMin(), clip->xMax(), x0, x1);
        ClipSpan(clip->yMin(), clip->yMax(), y0, y1);
    }
    const bool ownsBC = OwnsEdge(b.position, c.position);
    const bool ownsCA = OwnsEdge(c.position, a.position);
    const bool ownsAB = OwnsEdge(a.position, b.position);

    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Each value belongs to the corner opposite its edge. The three add up to total, so
            // dividing by it gives weights that sum to 1: at corner a, wa equals total and the
            // others are 0.
            const float wa = EdgeFunction(b.position, c.position, p);
            const float wb = EdgeFunction(c.position, a.position, p);
            const float wc = EdgeFunction(a.position, b.position, p);
            // The edge rule gives a pixel centre on an edge shared by two adjacent triangles to
            // just one of them; blending it twice would show as a seam in translucent shapes.
            if (!Covers(wa, ownsBC) || !Covers(wb, ownsCA) || !Covers(wc, ownsAB)) continue;
            const float ka = wa / total, kb = wb / total, kc = wc / total;
            const Color color = Mix(a.color, b.color, c.color, ka, kb, kc);
            target.Blend(x, y, shade(color, a.uv * ka + b.uv * kb + c.uv * kc));
        }
    }
}

Vector2 UvMin(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
    return {std::min({a.uv.x, b.uv.x, c.uv.x}), std::min({a.uv.y, b.uv.y, c.uv.y})};
}

Vector2 UvMax(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
    return {std::max({a.uv.x, b.uv.x, c.uv.x}), std::max({a.uv.y, b.uv.y, c.uv.y})};
}

// Coverage at uv, nothing outside the glyph's box (the atlas around it belongs to others).
float CoverageInBox(const Texture2D& texture, Vector2 uv, const OutlineShading& o) {
    // Returns 0 instead of letting Sample clamp, which would smear the glyph's border texels
    // outwards into the outline.
    if (uv.x < o.uvMin.x || uv.y < o.uvMin.y || uv.x > o.uvMax.x || uv.y > o.uvMax.y) return 0;
    return Rasterizer::Sample(texture, uv, o.uvMin, o.uvMax).a;
}

// The largest coverage on a ring of the outline's width around uv.
float DilatedCoverage(const Texture2D& texture, Vector2 uv, const OutlineShading& o) {
    // Twelve directions are 30 degrees apart. Each is tried at the full and at half the width, so
    // a stroke thinner than the outline is less likely to be stepped over.
    constexpr int kDirections = 12;
    float best = 0;
    for (int i = 0; i < kDirections; ++i) {
        const float angle = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / kDirections;
        const Vector2 step{std::cos(angle) * o.widthUv.x, std::sin(angle) * o.widthUv.y};
        best = std::max(
            {best, CoverageInBox(texture, uv + step, o), CoverageInBox(texture, uv + step * 0.5f, o)});
    }
    return best;
}

}  // namespace

void Rasterizer::DrawTriangle(FrameBuffer& target, const RasterVertex& a, const RasterVertex& b,
                              const RasterVertex& c, const Texture2D* texture, const Rect* clip) {
    // For an axis-aligned quad split along its diagonal, either triangle's corners already span
    // the whole quad's uv box, so both halves sample within the same limits.
    const Vector2 uvMin = UvMin(a, b, c), uvMax = UvMax(a, b, c);
    FillTriangle(target, a, b, c, clip, [&](Color color, Vector2 uv) {
        if (!texture) return color;
        const Color s = Sample(*texture, uv, uvMin, uvMax);
        return Color{color.r * s.r, color.g * s.g, color.b * s.b, color.a * s.a};
    });
}

void Rasterizer::DrawOutlinedTriangle(FrameBuffer& target, const RasterVertex& a, const RasterVertex& b,
                                      const RasterVertex& c, const Texture2D& texture,
                                      const OutlineShading& outline, const Rect* clip) {
    FillTriangle(target, a, b, c, clip, [&](Color color, Vector2 uv) {
        const float face = CoverageInBox(texture, uv, outline);
        // Full face coverage hides the outline, so the 24 ring samples are skipped there.
        const float edge = face >= 1 ? 0 : DilatedCoverage(texture, uv, outline) * outline.color.a;
        // Face over outline: with face 0.5 and edge 1, alpha is 0.5 + 0.5 = 1 and each colour
        // contributes half.
        const float alpha = face + edge * (1 - face);
        if (alpha <= 0) return Color{0, 0, 0, 0};
        const float under = edge * (1 - face);
        // Divides by alpha because Blend expects straight colour; the check above rules out a zero
        // divisor.
        auto channel = [&](float faceC, float edgeC) { return (faceC * face + edgeC * under) / alpha; };
        // The vertex alpha scales the combined result, so face and outline fade together.
        return Color{channel(color.r, outline.color.r), channel(color.g, outline.color.g),
                     channel(color.b, outline.color.b), alpha * color.a};
    });
}

}  // namespace Engine
