/*
 * Asks the event system directly what lies under a screen point and checks which graphics come
 * back, front first. No input module is involved, so no pointer events are sent. HitNames runs the
 * query and returns the names, and it leaves the full results in results_ for tests that also
 * check cameras, distances or world positions. The cases cover draw order, the ways a graphic can
 * be kept from being hit, and several canvases at once.
 */
#include <gtest/gtest.h>

#include "engine/input/EventSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/Image.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

// Answers a fixed verdict and remembers what it was asked.
class FixedFilter : public Behaviour, public ICanvasRaycastFilter {
    VANTLE_TYPE(FixedFilter, "Tests.FixedFilter")

public:
    explicit FixedFilter(bool valid) : valid_(valid) {}
    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override {
        // Keeps the arguments of the last call and counts the calls, so a test can tell a refusal
        // from never being asked.
        askedAt = screenPoint;
        askedCamera = eventCamera;
        ++asked;
        return valid_;
    }
    Vector2 askedAt;
    Camera* askedCamera = nullptr;
    int asked = 0;

private:
    bool valid_;
};

class RaycastTest : public UiFixture {
protected:
    RaycastTest() {
        system_ = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas_ = MakeOverlayCanvas();
    }

    Image* MakeImage(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        return MakeBox(name, parent, position, size)->gameObject()->AddComponent<Image>();
    }

    // The results are kept in the member as well as turned into names, and each query fills it
    // anew.
    std::vector<std::string> HitNames(Vector2 point) {
        PointerEventData data(system_);
        data.position = point;
        system_->RaycastAll(data, results_);
        std::vector<std::string> names;
        for (const RaycastResult& r : results_) names.push_back(r.gameObject->name());
        return names;
    }

    EventSystem* system_;
    Canvas* canvas_;
    std::vector<RaycastResult> results_;
};

using Names = std::vector<std::string>;

TEST_F(RaycastTest, TopMostGraphicComesFirst) {
    Image* back = MakeImage("Back", canvas_->transform(), {0, 0}, {100, 100});
    MakeImage("Front", canvas_->transform(), {50, 0}, {100, 100});
    MakeImage("Child", back->transform(), {10, 10}, {20, 20});
    // Front spans x 50 to 150 and overlaps Back from 50 to 100. As the later sibling it is drawn
    // on top and so comes first.
    EXPECT_EQ((Names{"Front", "Back"}), HitNames({60, 50}));
    // A child is drawn over its parent, so it is listed before it.
    EXPECT_EQ((Names{"Child", "Back"}), HitNames({15, 15}));
    EXPECT_EQ(Names{}, HitNames({199, 99}));
    EXPECT_EQ(Names{"Front"}, HitNames({140, 50}));
}

TEST_F(RaycastTest, RaycastTargetOffIsNotHit) {
    MakeImage("Back", canvas_->transform(), {0, 0}, {100, 100});
    Image* front = MakeImage("Front", canvas_->transform(), {0, 0}, {100, 100});
    front->SetRaycastTarget(false);
    EXPECT_EQ(Names{"Back"}, HitNames({50, 50}));
}

TEST_F(RaycastTest, FiltersOnTheGraphicOrAboveDecide) {
    Image* parent = MakeImage("Parent", canvas_->transform(), {0, 0}, {100, 100});
    Image* child = MakeImage("Child", parent->transform(), {0, 0}, {50, 50});
    auto* filter = child->gameObject()->AddComponent<FixedFilter>(false);
    EXPECT_EQ(Names{"Parent"}, HitNames({20, 20}));
    // One query asks the filter once. The camera is null because an overlay canvas has none.
    EXPECT_EQ(1, filter->asked);
    EXPECT_FLOAT_EQ(20, filter->askedAt.x);
    EXPECT_EQ(nullptr, filter->askedCamera);

    filter->SetEnabled(false);  // a disabled filter has no say
    EXPECT_EQ((Names{"Child", "Parent"}), HitNames({20, 20}));

    // Filters are looked up from the graphic through its parents, so this one refuses Parent and
    // also Child, whose own filter is now off.
    parent->gameObject()->AddComponent<FixedFilter>(false);  // refuses its subtree
    EXPECT_EQ(Names{}, HitNames({20, 20}));
}

TEST_F(RaycastTest, CanvasGroupThatBlocksNoRaycastsHidesItsSubtree) {
    RectTransform* panel = MakeBox("Panel", canvas_->transform(), {0, 0}, {200, 100});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    MakeImage("Button", panel, {0, 0}, {50, 50});
    // Moved to the front of the sibling list, Under is drawn before the panel and lies behind it.
    MakeImage("Under", canvas_->transform(), {0, 0}, {50, 50})->transform()->SetAsFirstSibling();
    group->SetBlocksRaycasts(false);
    // The group removes the panel's graphics from the hits, and the ray reaches what is behind
    // them.
    EXPECT_EQ(Names{"Under"}, HitNames({10, 10}));

    // A group below that ignores its parents lets its own subtree be hit again.
    RectTransform* island = MakeBox("Island", panel, {0, 0}, {50, 50});
    island->gameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    MakeImage("Reachable", island, {0, 0}, {50, 50});
    EXPECT_EQ((Names{"Reachable", "Under"}), HitNames({10, 10}));
}

TEST_F(RaycastTest, OverlaysOrderBySortingOrderAcrossCanvases) {
    Canvas* top = MakeOverlayCanvas("Top", 10);
    MakeImage("OnTop", top->transform(), {0, 0}, {50, 50});
    MakeImage("Below", canvas_->transform(), {0, 0}, {50, 50});
    MakeImage("Below2", canvas_->transform(), {0, 0}, {50, 50});
    // The canvas with the higher sorting order comes first; within one canvas the later sibling
    // does.
    EXPECT_EQ((Names{"OnTop", "Below2", "Below"}), HitNames({10, 10}));
    // Below the other canvas's order, the same graphic moves from first to last.
    top->SetSortingOrder(-1);
    EXPECT_EQ((Names{"Below2", "Below", "OnTop"}), HitNames({10, 10}));
}

TEST_F(RaycastTest, NestedCanvasNeedsItsOwnRaycaster) {
    RectTransform* sub = MakeBox("Sub", canvas_->transform(), {0, 0}, {100, 100});
    sub->gameObject()->AddComponent<Canvas>();
    MakeImage("InSub", sub, {0, 0}, {100, 100});
    // The outer raycaster does not pick up graphics that belong to a nested canvas, even though
    // they lie in its hierarchy.
    EXPECT_EQ(Names{}, HitNames({10, 10}));
    sub->gameObject()->AddComponent<GraphicRaycaster>();
    // The name appears once, so the outer and the nested raycaster do not both report it.
    EXPECT_EQ(Names{"InSub"}, HitNames({10, 10}));
    canvas_->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    sub->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(Names{}, HitNames({10, 10}));
}

TEST_F(RaycastTest, ResultsCarryTheEventCameraAndTheWorldHitPoint) {
    GameObject* camGo = GameObject::Create("Camera");
    auto* camera = camGo->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    camGo->transform()->SetPosition({0, 0, -10});
    canvas_->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas_->SetWorldCamera(camera);
    // The camera is at z = -10, so a plane 10 in front of it puts the canvas at z = 0, the depth
    // expected of the hit below.
    canvas_->SetPlaneDistance(10);
    MakeImage("World", canvas_->transform(), {0, 0}, {200, 100});
    Canvas* overlay = MakeOverlayCanvas("Overlay");
    MakeImage("Hud", overlay->transform(), {150, 0}, {50, 100});

    // Hud covers x 150 to 200 and World the whole screen, so this point is over both, while (50,
    // 75) is over World alone.
    EXPECT_EQ((Names{"Hud", "World"}), HitNames({175, 25}));  // overlays above camera canvases
    ASSERT_EQ(Names{"World"}, HitNames({50, 75}));
    // This refers into results_, so it must be read before the next call of HitNames fills that
    // again.
    const RaycastResult& hit = results_.front();
    EXPECT_EQ(camera, hit.eventCamera());
    EXPECT_NEAR(-5, hit.worldPosition.x, 1e-3f);  // a quarter across a 20-unit wide view
    // The view is 10 units high, from -5 to 5, and 75 of 100 pixels up gives -5 + 7.5 = 2.5.
    EXPECT_NEAR(2.5f, hit.worldPosition.y, 1e-3f);
    EXPECT_NEAR(0, hit.worldPosition.z, 1e-3f);
    EXPECT_NEAR(9.7f, hit.distance, 1e-2f);  // from the near plane

    ASSERT_EQ((Names{"Hud", "World"}), HitNames({160, 40}));
    EXPECT_EQ(nullptr, results_.front().eventCamera());
    // With no camera on the overlay canvas, the world position is the screen point in pixels.
    EXPECT_NEAR(160, results_.front().worldPosition.x, 1e-3f);
    EXPECT_NEAR(40, results_.front().worldPosition.y, 1e-3f);
}

TEST_F(RaycastTest, ReversedGraphicsAreSkippedUnlessAsked) {
    // Turned about y around its lower-left corner at x = 100, it covers x 0..100 seen from behind.
    Image* flipped = MakeImage("Flipped", canvas_->transform(), {100, 0}, {100, 100});
    flipped->transform()->SetLocalEulerAngles({0, 180, 0});
    // From behind, the graphic counts as reversed and is skipped by default, although the point is
    // on it.
    EXPECT_EQ(Names{}, HitNames({50, 50}));
    canvas_->GetComponent<GraphicRaycaster>()->SetIgnoreReversedGraphics(false);
    EXPECT_EQ(Names{"Flipped"}, HitNames({50, 50}));
    // This is where the image was before the turn, so nothing is hit there even with reversed
    // graphics let in.
    EXPECT_EQ(Names{}, HitNames({150, 50}));
}

}  // namespace
}  // namespace vantle::test
