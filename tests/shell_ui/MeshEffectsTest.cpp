/*
 * Checks two effects that rewrite a graphic's mesh: a vertical gradient over its vertex colours,
 * and an outline that enlarges its triangles and draws them with its own material. Most tests read
 * vertices or material settings directly, while the last compares two rendered frames. An effect
 * is added as a component beside the graphic. The outline needs one Step after that, because its
 * setup happens when it starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"
#include "shell/ui/UIGradient.h"
#include "shell/ui/UIOutline.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

class MeshEffectsTest : public UiFixture {
protected:
    MeshEffectsTest() { canvas_ = MakeOverlayCanvas(); }

    Image* MakeImage(Color color) {
        auto* image =
            MakeBox("Quad", canvas_->transform(), {10, 10}, {40, 20})->gameObject()->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }

    // The colours of the mesh's vertices at its bottom and top edges.
    static std::pair<std::vector<Color32>, std::vector<Color32>> EdgeColours(Graphic& g) {
        // Any vertex not exactly on the lowest edge counts as top, so this suits only a plain
        // quad, whose vertices lie on one edge or the other.
        std::vector<Color32> bottom, top;
        const float lowest = g.GetPixelAdjustedRect().yMin();
        for (const UIVertex& v : g.mesh().vertices)
            (v.position.y == lowest ? bottom : top).push_back(v.color);
        return {bottom, top};
    }

    Canvas* canvas_;
};

TEST_F(MeshEffectsTest, GradientGivesExactEdgeColours) {
    struct Case {
        bool mix;
        float ratio;
        Color32 bottom;
        Color32 top;
    };
    // Image colour (100, 50, 200, 128); bottom colour (10, 20, 30, 255), top (250, 240, 230, 100).
    const std::vector<Case> cases = {
        {false, 0.5f, {10, 20, 30, 128}, {250, 240, 230, 50}},  // alpha: 128/255*255, 128/255*100
        {true, 0.5f, {55, 35, 115, 128}, {175, 145, 215, 50}},  // rgb averaged with the image's
        // ratio 0.75: the bottom is a quarter of the way, the top past the end (clamped)
        {false, 0.75f, {70, 75, 80, 108}, {250, 240, 230, 50}},
    };
    for (const Case& c : cases) {
        Image* image = MakeImage(Color32(100, 50, 200, 128).ToColor());
        auto* gradient = image->gameObject()->AddComponent<UIGradient>();
        gradient->bottomColor = {10, 20, 30, 255};
        gradient->topColor = {250, 240, 230, 100};
        gradient->mixColor = c.mix;
        gradient->topRatio = c.ratio;
        // The settings are written straight into fields, so the mesh is marked dirty for the next
        // read to use them.
        image->SetVerticesDirty();
        const auto [bottom, top] = EdgeColours(*image);
        ASSERT_EQ(2u, bottom.size());
        ASSERT_EQ(2u, top.size());
        for (const Color32& v : bottom) EXPECT_EQ(c.bottom, v) << c.mix << " " << c.ratio;
        for (const Color32& v : top) EXPECT_EQ(c.top, v) << c.mix << " " << c.ratio;
        // Removed at once, so each case works on a fresh image with a single gradient.
        Object::DestroyImmediate(image->gameObject());
    }
}

TEST_F(MeshEffectsTest, AnInactiveGradientLeavesTheMeshAlone) {
    Image* image = MakeImage(Color::white());
    auto* gradient = image->gameObject()->AddComponent<UIGradient>();
    // Black would be plain to see on the white image if the gradient were still applied.
    gradient->bottomColor = {0, 0, 0, 255};
    gradient->SetEnabled(false);
    for (const UIVertex& v : image->mesh().vertices) EXPECT_EQ((Color32{255, 255, 255, 255}), v.color);
}

TEST_F(MeshEffectsTest, OutlineGrowsEachTriangleAndPassesItsUvBox) {
    // A 10 x 10 quad with uvs (0.1, 0.2)..(0.3, 0.4), as two triangles.
    auto corner = [](float x, float y, float u, float v) {
        UIVertex vertex;
        vertex.position = {x, y, 0};
        vertex.uv0 = {u, v, 0, 0};
        return vertex;
    };
    // Listed as bottom left, top left, top right, bottom right. The two triangles share bl and tr,
    // and both copies of a shared corner must move to the same place or the quad would tear.
    const UIVertex bl = corner(0, 0, 0.1f, 0.2f), tl = corner(0, 10, 0.1f, 0.4f),
                   tr = corner(10, 10, 0.3f, 0.4f), br = corner(10, 0, 0.3f, 0.2f);
    std::vector<UIVertex> triangles = {bl, tl, tr, tr, br, bl};
    UIOutline::ProcessTriangles(triangles, 1);
    struct Expected {
        float x, y, u, v;
    };
    // Each corner moves outwards by the width 1 on both axes. The uvs span 0.2 over 10 units, so
    // one unit is 0.02: 0.1 becomes 0.08 and 0.4 becomes 0.42.
    const std::vector<Expected> expected = {{-1, -1, 0.08f, 0.18f}, {-1, 11, 0.08f, 0.42f},
                                            {11, 11, 0.32f, 0.42f}, {11, 11, 0.32f, 0.42f},
                                            {11, -1, 0.32f, 0.18f}, {-1, -1, 0.08f, 0.18f}};
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const UIVertex& v = triangles[i];
        EXPECT_FLOAT_EQ(expected[i].x, v.position.x) << i;
        EXPECT_FLOAT_EQ(expected[i].y, v.position.y) << i;
        EXPECT_NEAR(expected[i].u, v.uv0.x, 1e-6) << i;
        EXPECT_NEAR(expected[i].v, v.uv0.y, 1e-6) << i;
        // uv1 and uv2 hold the lower and upper corner of the box before it grew, the same on every
        // vertex, so the original area stays known after the enlargement.
        EXPECT_EQ((Vector4{0.1f, 0.2f, 0, 0}), v.uv1) << i;
        EXPECT_EQ((Vector4{0.3f, 0.4f, 0, 0}), v.uv2) << i;
    }
}

TEST_F(MeshEffectsTest, OutlineReplacesAnotherShadersMaterialAndAsksForTheChannels) {
    Image* image = MakeImage(Color::white());
    // A material with a different shader, so that the outline can't keep it and has to make its
    // own.
    auto other = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    image->SetMaterial(other);
    auto* outline = image->gameObject()->AddComponent<UIOutline>();
    outline->OutlineWidth = 3;
    outline->OutlineColor = {1, 0, 0, 1};
    Step();  // Start sets it up
    const auto made = image->material();
    EXPECT_NE(other, made);
    EXPECT_EQ("UI/Outline", made->shader()->name());
    EXPECT_TRUE(outline->m_createdMaterial);
    EXPECT_EQ((Color{1, 0, 0, 1}), made->GetColor("_OutlineColor"));
    EXPECT_FLOAT_EQ(3, made->GetFloat("_OutlineWidth"));
    // Compared for equality: both extra channels, which carry the uv box, are on and no others.
    EXPECT_EQ(Canvas::TexCoord1 | Canvas::TexCoord2, canvas_->additionalShaderChannels());
    EXPECT_EQ(6u, image->mesh().vertices.size());  // two triangles as a flat list

    outline->SetColor({0, 0, 1, 1});  // a new material with the new colour
    EXPECT_NE(made, image->material());
    EXPECT_EQ((Color{0, 0, 1, 1}), image->material()->GetColor("_OutlineColor"));
    // Removal leaves the default material in place; the one set before the outline came does not
    // return.
    Object::DestroyImmediate(outline);
    EXPECT_EQ(Graphic::defaultGraphicMaterial(), image->material());
}

TEST_F(MeshEffectsTest, OutlineWithoutAGraphicSaysSo) {
    // A bare object has nothing to outline; the component must survive its start and report that
    // in the log.
    GameObject::Create("Bare")->AddComponent<UIOutline>();
    Step();
    EXPECT_TRUE(Logged("[Others][UIOutline]No Graphic Component!"));
}

// On the rendered frame: the outline's colour shows around the letters, where the plain text
// leaves the background.
TEST_F(MeshEffectsTest, OutlineColourAppearsOutsideTheGlyphsInk) {
    auto* text =
        MakeBox("Label", canvas_->transform(), {10, 20}, {180, 60})->gameObject()->AddComponent<Text>();
    text->SetText("Hello");
    text->SetFontSize(40);
    text->SetColor(Color::white());
    // Taken before the outline exists, so the two frames differ by the outline alone.
    const FrameBuffer plain = SoftwareRenderer::RenderFrame();
    auto* outline = text->gameObject()->AddComponent<UIOutline>();
    outline->OutlineWidth = 3;
    outline->OutlineColor = {1, 0, 0, 1};
    Step();
    const FrameBuffer outlined = SoftwareRenderer::RenderFrame();
    int ink = 0, ring = 0, stray = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            // Pixels are compared in place. Half-covered glyph edges, with red from 1 to 200 in
            // the plain frame, count neither as ink nor as ring, so smoothing can't blur the
            // result.
            const Color32 before = plain.GetPixel(x, y), after = outlined.GetPixel(x, y);
            if (before.r > 200) ink += after.r > 200 && after.g > 200;  // the letters stay white
            const bool red = after.r > 200 && after.g < 60 && after.b < 60;
            if (before.r == 0 && red) ++ring;
            // The label spans x from 10 to 190 and the outline is 3 wide, so red beyond 5 or 195
            // would come from triangles drawn outside their place.
            if (red && (x < 5 || x > 195)) ++stray;
        }
    }
    EXPECT_GT(ink, 100);
    EXPECT_GT(ring, 200);  // red where there was no ink at all
    EXPECT_EQ(0, stray);
}

}  // namespace
}  // namespace vantle::test
