#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

// A 40 x 20 mask at (20, 20); inside it a red image twice as wide that sticks out to the right.
class MaskTest : public UiFixture {
protected:
    MaskTest() {
        canvas_ = MakeOverlayCanvas();
        maskRect_ = MakeBox("Mask", canvas_->transform(), {20, 20}, {40, 20});
        mask_ = maskRect_->gameObject()->AddComponent<RectMask2D>();
        RectTransform* wide = MakeBox("Wide", maskRect_, {10, 0}, {80, 20});
        wide->gameObject()->AddComponent<Image>()->SetColor({1, 0, 0, 1});
        wideButton_ = wide->gameObject()->AddComponent<Button>();
        wideButton_->onClick().Add([this] { ++clicks_; });
    }

    Canvas* canvas_;
    RectTransform* maskRect_;
    RectMask2D* mask_;
    Button* wideButton_;
    int clicks_ = 0;
};

TEST_F(MaskTest, PixelsOutsideTheMaskAreNotDrawn) {
    const FrameBuffer frame = SoftwareRenderer::RenderFrame();
    EXPECT_EQ(255, frame.GetPixel(30, 30).r);  // inside the mask and the image
    EXPECT_EQ(255, frame.GetPixel(59, 39).r);  // the mask's last pixel
    EXPECT_EQ(0, frame.GetPixel(60, 30).r);    // the image goes on, the mask does not
    EXPECT_EQ(0, frame.GetPixel(25, 30).r);    // inside the mask, left of the image
    // A row scrolled wholly out of the mask is not drawn at all.
    RectTransform* far = MakeBox("Far", maskRect_, {100, 0}, {20, 20});
    far->gameObject()->AddComponent<Image>()->SetColor({0, 1, 0, 1});
    EXPECT_EQ(0, SoftwareRenderer::RenderFrame().GetPixel(125, 30).g);
    mask_->SetEnabled(false);
    const FrameBuffer unmasked = SoftwareRenderer::RenderFrame();
    EXPECT_EQ(255, unmasked.GetPixel(80, 30).r);
    EXPECT_EQ(255, unmasked.GetPixel(125, 30).g);
}

TEST_F(MaskTest, NestedMasksClipToTheirIntersection) {
    RectTransform* inner = MakeBox("Inner", maskRect_, {0, 0}, {35, 10});
    inner->gameObject()->AddComponent<RectMask2D>();
    RectTransform* fill = MakeBox("Fill", inner, {0, 0}, {200, 200});
    fill->gameObject()->AddComponent<Image>()->SetColor({0, 1, 0, 1});
    const FrameBuffer frame = SoftwareRenderer::RenderFrame();
    EXPECT_EQ(255, frame.GetPixel(54, 29).g);
    EXPECT_EQ(0, frame.GetPixel(55, 29).g);  // past the inner mask
    EXPECT_EQ(0, frame.GetPixel(54, 30).g);  // above it
}

TEST_F(MaskTest, HitsOutsideTheMaskAreRefused) {
    MakeEventSystem();
    Click({50, 30});
    EXPECT_EQ(1, clicks_);
    Click({80, 30});  // on the image, but clipped away
    EXPECT_EQ(1, clicks_);
}

}  // namespace
}  // namespace vantle::test
