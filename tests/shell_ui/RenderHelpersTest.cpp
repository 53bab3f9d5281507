/*
 * Exercises the blending of textures into a render texture and the pairing of cameras with raw
 * images through temporary textures. Small textures with a solid or half-filled area make each
 * blend visible in single pixels, so the result is read back from the colour buffer. The pairing
 * test is one long sequence on a single helper: each step starts from the pairings left by the
 * step before, so its counts depend on the order. Released textures go to a pool shared by all
 * tests, which the fixture empties when a test ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "shell/ui/GraphicHelper.h"
#include "shell/ui/TextureBlender.h"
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

// Opaque in its left half only.
std::shared_ptr<Texture2D> LeftHalf(int w, int h, Color c) {
    // Columns from w / 2 on are never written and keep what a new texture holds; the blend tests
    // need that part to let the base show through. With w = 2 only column 0 is filled.
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w / 2; ++x) t->SetPixel(x, y, c);
    }
    return t;
}

class RenderHelpersTest : public UiFixture {
protected:
    // The pool is static and would carry over into the next test, where the exact pooledCount()
    // check could then fail.
    ~RenderHelpersTest() override { RenderTexture::ClearPool(); }

    RawImage* MakeImage(const std::string& name, Vector2 size) {
        return MakeBox(name, canvas_->transform(), {0, 0}, size)->gameObject()->AddComponent<RawImage>();
    }
    Camera* MakeCamera() { return GameObject::Create("Camera")->AddComponent<Camera>(); }

    Canvas* canvas_ = MakeOverlayCanvas();
};

TEST_F(RenderHelpersTest, BlendsTexturesInOrderOverTheBase) {
    const auto blue = Solid(4, 4, {0, 0, 1, 1});
    // The 2x2 overlay is stretched over the 4x4 base: its filled column covers x 0 and 1, so (0,
    // 0) turns red while (3, 3) stays blue.
    const auto made = TextureBlender::BlendTexture(blue, LeftHalf(2, 2, {1, 0, 0, 1}));
    ASSERT_EQ(4, made->width());
    EXPECT_EQ((Color{1, 0, 0, 1}), made->colorBuffer()->GetPixel(0, 0));
    EXPECT_EQ((Color{0, 0, 1, 1}), made->colorBuffer()->GetPixel(3, 3));
    EXPECT_FALSE(RenderTexture::active());  // no target left active

    // A list: the first is the base, the rest drawn over it in order.
    const auto layered = TextureBlender::BlendTexture(
        nullptr, blue, {LeftHalf(4, 4, {1, 0, 0, 1}), LeftHalf(2, 2, {0, 1, 0, 1})});
    // Red and green both cover this pixel, and green wins because it is drawn last. The pixel at x
    // = 3 lies outside both halves and shows the blue base.
    EXPECT_EQ((Color{0, 1, 0, 1}), layered->colorBuffer()->GetPixel(0, 1));
    EXPECT_EQ((Color{0, 0, 1, 1}), layered->colorBuffer()->GetPixel(3, 1));
    // A base that is already a render texture is drawn into in place, so the same pointer comes
    // back and the earlier content is overwritten.
    const auto again = TextureBlender::BlendTexture(layered, {Solid(2, 2, {1, 1, 1, 1})});
    EXPECT_EQ(layered, again);
    EXPECT_EQ((Color{1, 1, 1, 1}), again->colorBuffer()->GetPixel(1, 1));

    // Nothing to blend leaves the texture as it was; no base hands back what was given.
    EXPECT_EQ(layered, TextureBlender::BlendTexture(layered, std::vector<TextureBlender::Texture>{}));
    EXPECT_EQ((Color{1, 1, 1, 1}), layered->colorBuffer()->GetPixel(1, 1));
    EXPECT_EQ(nullptr, TextureBlender::BlendTexture(nullptr, nullptr, std::vector{blue}));
    EXPECT_THROW(TextureBlender::BlendTexture(nullptr, blue, nullptr), std::invalid_argument);
}

TEST_F(RenderHelpersTest, PairsACameraWithARawImageThroughATemporaryTexture) {
    auto* helper = GameObject::Create("Helper")->AddComponent<GraphicHelper>();
    Camera* camera = MakeCamera();
    RawImage* image = MakeImage("View", {40.7f, 20.2f});
    // Starts fully transparent so that the switch to white by the pairing can be seen.
    image->SetColor({1, 1, 1, 0});
    ASSERT_TRUE(helper->CreateRenderTexture(camera, image));
    const auto texture = camera->targetTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(40, texture->width());  // truncated to whole pixels
    EXPECT_EQ(20, texture->height());
    EXPECT_EQ(24, texture->depth());
    // Taken from the whole-pixel size, 40 / 20 = 2; the untruncated 40.7 / 20.2 would give about
    // 2.015.
    EXPECT_FLOAT_EQ(2, camera->aspect());
    EXPECT_EQ(texture->colorBuffer(), image->texture());
    EXPECT_EQ(Color::white(), image->color());

    // The same camera again: the first pairing goes and its texture returns to the pool.
    RawImage* other = MakeImage("Other", {10, 10});
    ASSERT_TRUE(helper->CreateRenderTexture(camera, other));
    EXPECT_EQ(1u, helper->renderTextureBinds().size());
    EXPECT_EQ(1, RenderTexture::pooledCount());
    // The test still holds the first texture, so its address can't be reused and the inequality is
    // a real difference.
    EXPECT_NE(texture, camera->targetTexture());

    EXPECT_FALSE(helper->CreateRenderTexture(nullptr, image));
    Camera* second = MakeCamera();
    // The first camera now draws for "Other" and this one for "View", so two pairings exist side
    // by side.
    ASSERT_TRUE(helper->CreateRenderTexture(second, image));
    EXPECT_EQ(2u, helper->renderTextureBinds().size());
    helper->UnloadRenderTexture(camera);
    EXPECT_FALSE(camera->targetTexture());
    EXPECT_EQ(1u, helper->renderTextureBinds().size());
    // A pairing whose camera no longer renders into its texture goes at the next request.
    second->SetTargetTexture(nullptr);
    Camera* third = MakeCamera();
    ASSERT_TRUE(helper->CreateRenderTexture(third, other));
    // The stale pairing of the second camera is dropped and the third's is added; without the
    // clean-up there would be two.
    EXPECT_EQ(1u, helper->renderTextureBinds().size());
    // Disabling the helper ends the remaining pairings and also clears the target of their
    // cameras.
    helper->SetEnabled(false);
    EXPECT_TRUE(helper->renderTextureBinds().empty());
    EXPECT_FALSE(third->targetTexture());
}

}  // namespace
}  // namespace vantle::test
