/*
 * Draws small canvases with the software renderer and checks the pixels that come out. One shared
 * scene, built on a 96 x 64 overlay canvas, is checked in three ways: at chosen points, as a whole
 * against a stored picture, and as a PNG written to disk and decoded again. Two further tests
 * build their own content for group alpha and for a camera canvas. Pixel rows count from the
 * bottom, as canvas positions do, so box coordinates can be used directly as pixel coordinates.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

// Black along the bottom edge, white along the top: vertex colours to interpolate.
class VerticalGradient : public BaseMeshEffect {
    VANTLE_TYPE(VerticalGradient, "Tests.VerticalGradient")

public:
    // Works on vertex positions relative to the pivot, so the colour depends on which side of the
    // pivot a vertex lies; exactly 0 counts as black. The vertex read is a local copy, so it has
    // to be written back with SetUIVertex.
    void ModifyMesh(VertexHelper& vh) override {
        for (int i = 0; i < vh.currentVertCount(); ++i) {
            UIVertex v = vh.PopulateUIVertex(i);
            v.color = v.position.y > 0 ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 255);
            vh.SetUIVertex(v, i);
        }
    }
};

const std::filesystem::path kGolden = std::filesystem::path(VANTLE_UI_GOLDEN_DIR) / "ui_canvas.png";

class RenderTest : public UiFixture {
protected:
    RenderTest() {
        // One canvas unit is one pixel in these tests, so this size also bounds where the scene's
        // boxes may lie.
        Screen::SetResolution(96, 64);
        canvas_ = MakeOverlayCanvas();
    }

    template <typename T>
    T* Add(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        return MakeBox(name, parent, position, size)->gameObject()->AddComponent<T>();
    }

    // The test scene: overlapping plain images, a textured quad, a sprite, vertex colours, a line
    // of text, a slider.
    void BuildScene() {
        Add<Image>("Red", canvas_->transform(), {4, 4}, {28, 20})->SetColor({1, 0, 0, 1});
        // Covers x 20 to 48 and y 14 to 34, overlapping the red box in x 20 to 32, y 14 to 24.
        // Being added later it is drawn on top, so the overlap blends to half red, half blue.
        Add<Image>("Blue", canvas_->transform(), {20, 14}, {28, 20})->SetColor({0, 0, 1, 0.5f});
        auto texture = std::make_shared<Texture2D>(2, 2);
        texture->SetPixel(0, 0, {1, 0, 0, 1});
        texture->SetPixel(1, 0, {0, 1, 0, 1});
        texture->SetPixel(0, 1, {0, 0, 1, 1});
        texture->SetPixel(1, 1, {1, 1, 1, 1});
        Add<RawImage>("Checker", canvas_->transform(), {60, 4}, {32, 32})->SetTexture(texture);
        // A sprite cut from the right half of a texture whose left half is red.
        auto sheet = std::make_shared<Texture2D>(4, 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x)
                sheet->SetPixel(x, y, x < 2 ? Color(1, 0, 0, 1) : Color(1, 0.5f, 0, 1));
        }
        Add<Image>("Sprite", canvas_->transform(), {50, 4}, {8, 8})
            ->SetSprite(Sprite::Create(sheet, {2, 0, 2, 2}, {0.5f, 0.5f}));
        RectTransform* gradient = MakeBox("Gradient", canvas_->transform(), {50, 14}, {8, 22});
        // The centre of the 8 x 22 box at (50, 14) is (54, 25), so moving the pivot there and
        // setting that position leaves the box in place. Its vertices then lie 11 below and 11
        // above the pivot.
        gradient->SetPivot({0.5f, 0.5f});
        gradient->SetAnchoredPosition({54, 25});
        gradient->gameObject()->AddComponent<Image>();
        gradient->gameObject()->AddComponent<VerticalGradient>();
        auto* label = Add<Text>("Label", canvas_->transform(), {4, 40}, {56, 20});
        label->SetText("Hi 你好");
        label->SetFontSize(14);
        label->SetColor({1, 1, 1, 1});

        auto* track = Add<Image>("Slider", canvas_->transform(), {60, 44}, {32, 8});
        track->SetColor({0.5f, 0.5f, 0.5f, 1});
        RectTransform* fill = MakeRect("Fill", track->transform());
        // With no size of its own the fill is exactly as large as the span of its anchors.
        fill->SetSizeDelta({0, 0});
        fill->gameObject()->AddComponent<Image>()->SetColor({0, 1, 0, 1});
        auto* slider = track->gameObject()->AddComponent<Slider>();
        // Without a transition the track keeps its plain grey, which the pixel test reads back as
        // 128.
        slider->SetTransition(Selectable::Transition::None);
        slider->SetFillRect(fill);
        slider->SetValue(0.5f);
    }

    Canvas* canvas_;
};

// Alpha is not compared, whatever the expected colour says. The default tolerance of 2 allows for
// rounding in blending and interpolation, and the message names the pixel because many are checked
// in one test.
void ExpectPixel(const FrameBuffer& frame, int x, int y, Color32 expected, int tolerance = 2) {
    const Color32 p = frame.GetPixel(x, y);
    EXPECT_NEAR(expected.r, p.r, tolerance) << x << "," << y;
    EXPECT_NEAR(expected.g, p.g, tolerance) << x << "," << y;
    EXPECT_NEAR(expected.b, p.b, tolerance) << x << "," << y;
}

TEST_F(RenderTest, DrawsImagesBlendsAndSamplesTextures) {
    BuildScene();
    const FrameBuffer frame = SoftwareRenderer::RenderFrame();
    ASSERT_EQ(96, frame.width());
    ExpectPixel(frame, 1, 1, {0, 0, 0, 255});
    ExpectPixel(frame, 8, 8, {255, 0, 0, 255});
    ExpectPixel(frame, 24, 18, {128, 0, 128, 255});  // half blue over red
    ExpectPixel(frame, 40, 30, {0, 0, 128, 255});    // half blue over black
    ExpectPixel(frame, 61, 5, {255, 0, 0, 255});     // the texture's corners, bottom-up
    ExpectPixel(frame, 90, 5, {0, 255, 0, 255});
    ExpectPixel(frame, 61, 34, {0, 0, 255, 255});
    ExpectPixel(frame, 90, 34, {255, 255, 255, 255});
    // Two nearly opposite corners of the 8 x 8 box; any red from the left half of the sheet would
    // lower the green value.
    ExpectPixel(frame, 51, 5, {255, 128, 0, 255});  // only the sprite's part of its texture
    ExpectPixel(frame, 56, 10, {255, 128, 0, 255});
    // The gradient from black at the bottom (y 14) to white at the top (y 36), at pixel centres.
    ExpectPixel(frame, 54, 14, {6, 6, 6, 255});
    // The centre of row 25 is 11.5 above the bottom edge of a 22 high box, so the value is 11.5 /
    // 22 x 255, about 133. Row 14 gives 0.5 / 22 x 255, about 6.
    ExpectPixel(frame, 54, 25, {133, 133, 133, 255});
    ExpectPixel(frame, 54, 35, {249, 249, 249, 255});
    ExpectPixel(frame, 62, 48, {0, 255, 0, 255});  // slider at one half
    ExpectPixel(frame, 90, 48, {128, 128, 128, 255});
    // The label leaves white ink inside its box and none beside it.
    int ink = 0;
    // The scan covers just the label's box. The slider starts at x 60 and the blue box ends at y
    // 34, so neither can add to the count.
    for (int y = 40; y < 60; ++y) {
        for (int x = 4; x < 60; ++x) ink += frame.GetPixel(x, y).r > 200;
    }
    EXPECT_GT(ink, 40);
    ExpectPixel(frame, 2, 50, {0, 0, 0, 255});
}

TEST_F(RenderTest, CanvasGroupAlphaFadesItsSubtree) {
    auto* image = Add<Image>("White", canvas_->transform(), {0, 0}, {96, 64});
    image->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.25f);
    // White at a quarter alpha over black is 255 x 0.25, about 64. The group sits on the image's
    // own object, so it must fade that object as well as its children.
    ExpectPixel(SoftwareRenderer::RenderFrame(), 10, 10, {64, 64, 64, 255});
}

TEST_F(RenderTest, CameraBackgroundsAndCameraCanvases) {
    GameObject* camGo = GameObject::Create("Camera");
    auto* camera = camGo->AddComponent<Camera>();
    // The alpha of 0 does not dim the background: the uncovered right half is expected in full
    // blue.
    camera->SetBackgroundColor({0, 0, 1, 0});
    camera->SetOrthographic(true);
    camGo->transform()->SetPosition({0, 0, -10});
    canvas_->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas_->SetWorldCamera(camera);
    Add<Image>("Half", canvas_->transform(), {0, 0}, {48, 64})->SetColor({1, 1, 0, 1});
    const FrameBuffer frame = SoftwareRenderer::RenderFrame();
    ExpectPixel(frame, 10, 10, {255, 255, 0, 255});
    ExpectPixel(frame, 70, 10, {0, 0, 255, 255});
}

// Set VANTLE_UPDATE_GOLDEN=1 to write the golden picture after a deliberate change.
TEST_F(RenderTest, MatchesTheGoldenPicture) {
    BuildScene();
    const FrameBuffer frame = SoftwareRenderer::RenderFrame();
    // Any value switches this on, even 0. The test then carries on and compares with the file it
    // has just written.
    if (std::getenv("VANTLE_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(kGolden.parent_path());
        std::string error;
        ASSERT_TRUE(frame.WritePNG(kGolden, &error)) << error;
    }
    const auto bytes = ReadFile(kGolden);
    ASSERT_TRUE(bytes) << kGolden;
    const ImagePixels golden =
        ImageCodec::Decode({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    // Both sizes must match before the loop, which indexes the golden bytes by the length of the
    // actual ones.
    ASSERT_EQ(frame.width(), golden.width);
    ASSERT_EQ(frame.height(), golden.height);
    const auto actual = frame.rgba();
    int worst = 0;
    long total = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const int d = std::abs(static_cast<int>(actual[i]) - static_cast<int>(golden.rgba[i]));
        worst = std::max(worst, d);
        total += d;
    }
    // The two limits catch different changes. One channel off by 30 fails the first though it
    // hardly moves the average; every channel off by 1 passes the first but fails the second.
    EXPECT_LE(worst, 24);
    EXPECT_LT(static_cast<double>(total) / static_cast<double>(actual.size()), 0.5);
}

TEST_F(RenderTest, WritesAScreenshot) {
    BuildScene();
    const auto path = temp_ / "shot.png";
    std::string error;
    ASSERT_TRUE(SoftwareRenderer::WriteScreenshot(path, &error)) << error;
    const auto bytes = ReadFile(path);
    ASSERT_TRUE(bytes);
    const ImagePixels png =
        ImageCodec::Decode({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    EXPECT_EQ(96, png.width);
    EXPECT_EQ(64, png.height);
    // The folder does not exist and is not created, so the write has to fail and leave a message
    // in error.
    EXPECT_FALSE(SoftwareRenderer::WriteScreenshot(temp_ / "missing" / "shot.png", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vantle::test
