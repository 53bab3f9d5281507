#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

std::shared_ptr<Texture2D> Solid(int w, int h, Color c) {
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
    }
    return t;
}

class RenderTargetTest : public UiFixture {
protected:
    RenderTargetTest() { Screen::SetResolution(64, 64); }
    ~RenderTargetTest() override {
        RenderTexture::SetActive(nullptr);
        RenderTexture::ClearPool();
    }

    // An orthographic camera at the origin looking along +z, with a camera canvas in front.
    Camera* MakeCameraWithCanvas(Color background) {
        GameObject* go = GameObject::Create("Camera");
        auto* camera = go->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetBackgroundColor(background);
        auto* canvas = GameObject::Create("CameraCanvas")->AddComponent<Canvas>();
        canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(camera);
        canvas->SetPlaneDistance(10);
        canvas_ = canvas;
        return camera;
    }

    Canvas* canvas_ = nullptr;
};

TEST_F(RenderTargetTest, TemporaryTexturesComeBackFromThePool) {
    auto a = RenderTexture::GetTemporary(8, 4, 24);
    a->frame().Clear({9, 9, 9, 9});
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(a);  // twice: still one entry
    EXPECT_EQ(1, RenderTexture::pooledCount());
    EXPECT_NE(a, RenderTexture::GetTemporary(8, 4, 0));  // another depth is another texture
    auto again = RenderTexture::GetTemporary(8, 4, 24);
    EXPECT_EQ(a, again);
    EXPECT_EQ(0, RenderTexture::pooledCount());
    EXPECT_EQ((Color32{0, 0, 0, 0}), again->frame().GetPixel(1, 1));  // handed out cleared

    auto own = std::make_shared<RenderTexture>(8, 4, 0);
    RenderTexture::ReleaseTemporary(own);  // not from the pool: ignored
    EXPECT_EQ(0, RenderTexture::pooledCount());
    EXPECT_THROW(RenderTexture(8, 4, 8), std::invalid_argument);
    EXPECT_THROW(RenderTexture(0, 4, 0), std::invalid_argument);
}

TEST_F(RenderTargetTest, CameraDrawsIntoItsTargetWhichARawImageShows) {
    Camera* camera = MakeCameraWithCanvas({0, 0, 1, 1});
    auto target = RenderTexture::GetTemporary(16, 8, 24);
    camera->SetTargetTexture(target);
    EXPECT_EQ(16, camera->pixelWidth());  // measured on the target, and so is its canvas
    auto* red = MakeBox("Red", canvas_->transform(), {0, 0}, {8, 8})->gameObject()->AddComponent<Image>();
    red->SetColor({1, 0, 0, 1});

    Canvas* overlay = MakeOverlayCanvas("Overlay");
    auto* shown =
        MakeBox("Shown", overlay->transform(), {32, 0}, {32, 32})->gameObject()->AddComponent<RawImage>();
    shown->SetTexture(target->colorBuffer());
    const FrameBuffer frame = SoftwareRenderer::RenderFrame();

    // The canvas's left half is red over the camera's blue background, in the target only.
    EXPECT_EQ((Color32{255, 0, 0, 255}), target->frame().GetPixel(2, 4));
    EXPECT_EQ((Color32{0, 0, 255, 255}), target->frame().GetPixel(13, 4));
    EXPECT_EQ((Color32{0, 0, 0, 255}), frame.GetPixel(10, 40));  // nothing of it on the screen itself
    EXPECT_EQ(255, frame.GetPixel(34, 16).r);                    // the raw image shows it
    EXPECT_EQ(255, frame.GetPixel(62, 16).b);
}

TEST_F(RenderTargetTest, BlitScalesAndDrawTextureCountsFromTheTopLeft) {
    auto target = std::make_shared<RenderTexture>(4, 4, 0);
    Graphics::Blit(*Solid(2, 2, {0, 1, 0, 1}), *target);
    EXPECT_EQ((Color{0, 1, 0, 1}), target->colorBuffer()->GetPixel(3, 3));

    EXPECT_FALSE(Graphics::DrawTexture({0, 0, 2, 2}, *Solid(1, 1, {1, 0, 0, 1})));  // no active target
    RenderTexture::SetActive(target);
    ASSERT_TRUE(Graphics::DrawTexture({0, 0, 2, 2}, *Solid(1, 1, {1, 0, 0, 1})));
    const auto& pixels = *target->colorBuffer();
    EXPECT_EQ((Color{1, 0, 0, 1}), pixels.GetPixel(0, 3));  // top left, rows counted from the bottom
    EXPECT_EQ((Color{1, 0, 0, 1}), pixels.GetPixel(1, 2));
    EXPECT_EQ((Color{0, 1, 0, 1}), pixels.GetPixel(0, 0));
    EXPECT_EQ((Color{0, 1, 0, 1}), pixels.GetPixel(2, 3));
}

// A 12x12 texture whose middle 4x4 texels are ink: the outline shader paints around them.
TEST_F(RenderTargetTest, OutlineShaderPaintsAroundTheInkInItsColour) {
    auto glyph = std::make_shared<Texture2D>(12, 12);
    for (int y = 4; y < 8; ++y) {
        for (int x = 4; x < 8; ++x) glyph->SetPixel(x, y, Color::white());
    }
    Canvas* overlay = MakeOverlayCanvas();
    auto* image =
        MakeBox("Glyph", overlay->transform(), {0, 0}, {48, 48})->gameObject()->AddComponent<RawImage>();
    image->SetTexture(glyph);
    const FrameBuffer plain = SoftwareRenderer::RenderFrame();
    auto material = std::make_shared<Material>(Shader::Find("UI/Outline"));
    material->SetColor("_OutlineColor", {1, 0, 0, 1});
    material->SetFloat("_OutlineWidth", 6);  // in the graphic's units: 1.5 texels
    image->SetMaterial(material);
    const FrameBuffer outlined = SoftwareRenderer::RenderFrame();

    EXPECT_EQ((Color32{255, 255, 255, 255}), outlined.GetPixel(24, 24));  // the ink keeps its colour
    // Just outside the ink (texels 4..8 cover pixels 16..32): black before, red now.
    EXPECT_EQ((Color32{0, 0, 0, 255}), plain.GetPixel(13, 24));
    EXPECT_EQ((Color32{255, 0, 0, 255}), outlined.GetPixel(13, 24));
    EXPECT_EQ((Color32{255, 0, 0, 255}), outlined.GetPixel(24, 34));
    EXPECT_EQ((Color32{0, 0, 0, 255}), outlined.GetPixel(3, 3));  // far from the ink: nothing
}

TEST_F(RenderTargetTest, OpenUrlIsLogged) {
    Application::OpenURL("https://example.org/help");
    EXPECT_EQ("https://example.org/help", Application::lastOpenedURL());
    EXPECT_TRUE(Logged("[Application] OpenURL https://example.org/help"));
}

}  // namespace
}  // namespace vantle::test
