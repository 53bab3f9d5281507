/*
 * Checks how canvases get their size, scale, drawing order and inherited group settings. A test
 * builds a small tree of canvases, rects and graphics on a 200 x 100 screen, changes settings, and
 * calls Canvas::ForceUpdateCanvases where layout has to be recomputed before rects or the scale
 * are read. Sorting, draw order and group queries are read straight after a change, with no such
 * call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

constexpr float kEps = 1e-3f;

class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, OverlayCanvasSpansTheScreenInPixels) {
    Canvas* canvas = MakeOverlayCanvas();
    // Corner 0 is the bottom left and corner 2 the top right.
    const auto corners = canvas->rectTransform()->GetWorldCorners();
    EXPECT_NEAR(0, corners[0].x, kEps);
    EXPECT_NEAR(0, corners[0].y, kEps);
    EXPECT_NEAR(kScreenWidth, corners[2].x, kEps);
    EXPECT_NEAR(kScreenHeight, corners[2].y, kEps);

    Screen::SetResolution(300, 400);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(300, canvas->rectTransform()->rect().width, kEps);
    EXPECT_NEAR(400, canvas->rectTransform()->GetWorldCorners()[2].y, kEps);
}

struct ScalerCase {
    const char* name;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    // Matters for MatchWidthOrHeight: 0 follows the width, 1 the height.
    float matchWidthOrHeight;
    float expected;
};

TEST_F(CanvasTest, ScalerComputesTheScaleFactor) {
    // A 200 x 100 screen against a 100 x 100 reference: 2 by width, 1 by height.
    Screen::SetDpi(144);
    // The halfway case weights the ratios as powers: 2^0.5 * 1^0.5 = 1.414, not the arithmetic
    // mean 1.5. Expand takes the smaller ratio and Shrink the larger. Constant pixel size takes
    // the 1.5 set on the scaler below, and physical size gives 144 dpi / 72 points per inch = 2.
    const ScalerCase cases[] = {
        {"match width", CanvasScaler::ScaleMode::ScaleWithScreenSize,
         CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 2},
        {"match height", CanvasScaler::ScaleMode::ScaleWithScreenSize,
         CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 1},
        {"halfway is the geometric mean", CanvasScaler::ScaleMode::ScaleWithScreenSize,
         CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
        {"expand", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Expand, 0, 1},
        {"shrink", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Shrink, 0, 2},
        {"constant pixel size", CanvasScaler::ScaleMode::ConstantPixelSize,
         CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 1.5f},
        {"constant physical size in points", CanvasScaler::ScaleMode::ConstantPhysicalSize,
         CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 2},
    };
    Canvas* canvas = MakeOverlayCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({100, 100});
    scaler->SetScaleFactor(1.5f);
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One scaler serves all cases, so each sets mode, match and weight anew and nothing
        // carries over from the case before.
        scaler->SetUiScaleMode(c.mode);
        scaler->SetScreenMatchMode(c.match);
        scaler->SetMatchWidthOrHeight(c.matchWidthOrHeight);
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(c.expected, canvas->scaleFactor(), kEps);
        // The canvas is smaller in its own units and still covers the screen.
        EXPECT_NEAR(kScreenWidth / c.expected, canvas->rectTransform()->rect().width, kEps);
        // For scale 1.5 the rect is 200 / 1.5 = 133.3 units wide, which times 1.5 is 200 pixels
        // again.
        EXPECT_NEAR(kScreenWidth, canvas->rectTransform()->GetWorldCorners()[2].x, kEps);
    }
}

TEST_F(CanvasTest, CameraCanvasFillsTheCameraViewAtThePlaneDistance) {
    GameObject* camGo = GameObject::Create("Camera");
    auto* camera = camGo->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    camGo->transform()->SetPosition({0, 0, -10});

    Canvas* canvas = MakeOverlayCanvas();
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(50);
    Canvas::ForceUpdateCanvases();

    EXPECT_EQ(camera, canvas->eventCamera());
    const auto corners = canvas->rectTransform()->GetWorldCorners();
    // The camera's z of -10 plus the plane distance of 50.
    EXPECT_NEAR(40, corners[0].z, kEps);
    EXPECT_NEAR(-10, corners[0].x, kEps);  // aspect 2 at half height 5
    EXPECT_NEAR(5, corners[2].y, kEps);
    // Projecting the top right corner back must land on the screen's own corner.
    const Vector3 screen = camera->WorldToScreenPoint(corners[2]);
    EXPECT_NEAR(kScreenWidth, screen.x, kEps);
    EXPECT_NEAR(kScreenHeight, screen.y, kEps);

    canvas->SetWorldCamera(nullptr);  // without a camera it works as an overlay
    EXPECT_EQ(Canvas::RenderMode::ScreenSpaceOverlay, canvas->effectiveRenderMode());
    EXPECT_EQ(nullptr, canvas->eventCamera());
}

TEST_F(CanvasTest, CanvasesSortCamerasFirstThenBySortingOrder) {
    Canvas* high = MakeOverlayCanvas("High", 5);
    Canvas* low = MakeOverlayCanvas("Low", 1);
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    // An order of 99 would put it last among the overlays; drawing through a camera puts it first
    // regardless.
    Canvas* world = MakeOverlayCanvas("World", 99);
    world->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    world->SetWorldCamera(camera);

    RectTransform* nestedRect = MakeRect("Nested", high->transform());
    auto* nested = nestedRect->gameObject()->AddComponent<Canvas>();
    EXPECT_EQ(5, nested->sortingOrder());  // inherited while not overriding
    EXPECT_EQ(high, nested->sortingCanvas());
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(3);

    const std::vector<Canvas*> expected{world, low, nested, high};
    EXPECT_EQ(expected, Canvas::SortedCanvases());
    // The position in the sorted list, counted from 0.
    EXPECT_EQ(2, nested->renderOrder());
    // Overriding the sorting does not detach the nested canvas: its root stays the same.
    EXPECT_EQ(high, nested->rootCanvas());
}

TEST_F(CanvasTest, GraphicsDrawInHierarchyOrderWithoutOverridingNestedCanvases) {
    Canvas* canvas = MakeOverlayCanvas();
    auto* a = MakeRect("A", canvas->transform())->gameObject()->AddComponent<Image>();
    auto* a1 = MakeRect("A1", a->transform())->gameObject()->AddComponent<Image>();
    RectTransform* sub = MakeRect("Sub", canvas->transform());
    sub->gameObject()->AddComponent<Canvas>();
    auto* inSub = MakeRect("InSub", sub)->gameObject()->AddComponent<Image>();
    auto* b = MakeRect("B", canvas->transform())->gameObject()->AddComponent<Image>();
    auto* off = MakeRect("Off", canvas->transform())->gameObject()->AddComponent<Image>();
    off->SetEnabled(false);

    // A parent comes before its children, and siblings follow in creation order. The disabled
    // graphic is left out and gets depth -1, so b is fourth with depth 3.
    EXPECT_EQ((std::vector<Graphic*>{a, a1, inSub, b}), canvas->GraphicsInDrawOrder());
    EXPECT_EQ(3, b->depth());
    EXPECT_EQ(-1, off->depth());

    sub->GetComponent<Canvas>()->SetOverrideSorting(true);
    // With its own sorting the nested canvas leaves the parent's list, and its graphics count from
    // 0 again.
    EXPECT_EQ((std::vector<Graphic*>{a, a1, b}), canvas->GraphicsInDrawOrder());
    EXPECT_EQ(0, inSub->depth());
}

TEST_F(CanvasTest, CanvasGroupsCombineUpToOneThatIgnoresItsParents) {
    Canvas* canvas = MakeOverlayCanvas();
    RectTransform* outer = MakeRect("Outer", canvas->transform());
    RectTransform* middle = MakeRect("Middle", outer);
    RectTransform* inner = MakeRect("Inner", middle);
    auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
    auto* middleGroup = middle->gameObject()->AddComponent<CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    middleGroup->SetAlpha(0.5f);
    // 0.5 * 0.5; the inner object has no group of its own.
    EXPECT_FLOAT_EQ(0.25f, CanvasGroup::InheritedAlpha(inner->gameObject()));

    outerGroup->SetInteractable(false);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(inner->gameObject()));
    middleGroup->SetIgnoreParentGroups(true);
    // Middle still applies its own 0.5 but cuts off the groups above, so Outer's ban on
    // interaction no longer reaches Inner.
    EXPECT_FLOAT_EQ(0.5f, CanvasGroup::InheritedAlpha(inner->gameObject()));
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(inner->gameObject()));
    middleGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(0.5f, CanvasGroup::InheritedAlpha(inner->gameObject()));
    // The alpha is 0.5 again, now from Outer alone; only this check tells the two situations
    // apart.
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(inner->gameObject()));
}

}  // namespace
}  // namespace vantle::test
