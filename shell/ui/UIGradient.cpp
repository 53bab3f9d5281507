/*
 * ModifyMesh finds the mesh's vertical extent, prepares both end colours from the first vertex and
 * then recolours the vertices by height. Whatever colours the other vertices had are replaced.
 */
#include "shell/ui/UIGradient.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/VertexHelper.h"

namespace {

using Engine::Color32;

// Alpha is kept from c. The sums are made as int, so 200 and 101 give 150 without overflowing a
// byte.
Color32 Mixed(Color32 c, Color32 base, bool mix) {
    if (!mix) return c;
    auto average = [](int a, int b) { return static_cast<std::uint8_t>((a + b) / 2); };
    return {average(c.r, base.r), average(c.g, base.g), average(c.b, base.b), c.a};
}

// t = 1 gives top and t = 0 bottom; the fraction is cut off, so halfway between 255 and 0 is 127.
std::uint8_t Lerp(float t, int top, int bottom) {
    return static_cast<std::uint8_t>(
        static_cast<int>(t * static_cast<float>(top - bottom) + static_cast<float>(bottom)));
}

}  // namespace

void UIGradient::Register() {
    Engine::ComponentRegistry::Register<UIGradient>()
        .Field("topRatio", &UIGradient::topRatio)
        .Field("mixColor", &UIGradient::mixColor);
}

void UIGradient::ModifyMesh(Engine::VertexHelper& vh) {
    if (!isActiveAndEnabled() || vh.currentVertCount() == 0) return;
    float lowest = vh.PopulateUIVertex(0).position.y, highest = lowest;
    for (int i = 1; i < vh.currentVertCount(); ++i) {
        const float y = vh.PopulateUIVertex(i).position.y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    // Must be read before the loop below overwrites vertex 0.
    const Color32 c0 = vh.PopulateUIVertex(0).color;
    Color32 top = Mixed(topColor, c0, mixColor), bottom = Mixed(bottomColor, c0, mixColor);
    // The graphic's own alpha scales the gradient's, so fading the graphic out fades the gradient
    // too.
    top.a = static_cast<std::uint8_t>(static_cast<int>(c0.a / 255.0f * topColor.a));
    bottom.a = static_cast<std::uint8_t>(static_cast<int>(c0.a / 255.0f * bottomColor.a));
    const float height = highest - lowest;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
        Engine::UIVertex v = vh.PopulateUIVertex(i);
        // A flat mesh sits wholly at its lowest point.
        const float along = height > 0 ? (v.position.y - lowest) / height : 0.0f;
        // With topRatio 0.5, t equals along. With 0.75 the middle gets 0.75, and the upper quarter
        // is clamped to the full top colour.
        const float t = std::clamp(topRatio + along - 0.5f, 0.0f, 1.0f);
        v.color = {Lerp(t, top.r, bottom.r), Lerp(t, top.g, bottom.g), Lerp(t, top.b, bottom.b),
                   Lerp(t, top.a, bottom.a)};
        vh.SetUIVertex(v, i);
    }
}
