/*
 * Checks how a rect's anchors, pivot, anchored position and size delta turn into its local rect,
 * local position and world corners, and how writes to the derived values flow back into the stored
 * ones. The tests hang children under a 200 x 100 parent, so the expected numbers come from its
 * edges at x -100 and 100 and y -50 and 50. Results are read straight after the setters, with no
 * frame or layout step between. The last tests turn to replacing a plain transform, changing
 * parents and copying a hierarchy.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

// An absolute tolerance. Neighbouring floats near 200 are about 1.5e-5 apart, so this leaves room
// for a few roundings at the sizes used here, but not for a visible shift.
constexpr float kEps = 1e-4f;

void ExpectVec(Vector2 expected, Vector2 actual) {
    EXPECT_NEAR(expected.x, actual.x, kEps);
    EXPECT_NEAR(expected.y, actual.y, kEps);
}

void ExpectVec(Vector3 expected, Vector3 actual) {
    EXPECT_NEAR(expected.x, actual.x, kEps);
    EXPECT_NEAR(expected.y, actual.y, kEps);
    EXPECT_NEAR(expected.z, actual.z, kEps);
}

void ExpectRect(Rect expected, Rect actual) {
    EXPECT_NEAR(expected.x, actual.x, kEps);
    EXPECT_NEAR(expected.y, actual.y, kEps);
    EXPECT_NEAR(expected.width, actual.width, kEps);
    EXPECT_NEAR(expected.height, actual.height, kEps);
}

class RectTransformTest : public UiFixture {
protected:
    // A 200 x 100 parent centred on the origin: its rect is (-100, -50, 200, 100).
    RectTransform* MakeParent() {
        RectTransform* parent = MakeRect("Parent", nullptr);
        parent->SetSizeDelta({200, 100});
        return parent;
    }
};

// The inputs are the five values a rect stores. Of the outputs, rect is measured from the child's
// own pivot, while localPosition is where that pivot lies in the parent's space.
struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;
    Vector2 localPosition;
};

TEST_F(RectTransformTest, RectAndLocalPositionFollowAnchorsPivotAndSize) {
    // Size is the anchors' span plus sizeDelta, the rect starts at minus pivot times size, and the
    // pivot sits at anchoredPosition from the point that lies the pivot's share of the way between
    // the anchors. In the last case the anchors span x -50 to 50 and the full height, giving 100 x
    // 100; pivot (1, 0) picks the right end and the bottom, hence local (50, -50) and a rect
    // starting at x -100.
    const PlacementCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {40, 30},
         {-20, -15, 40, 30},
         {10, 20}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -10},
         {-90, -45, 180, 90},
         {0, 0}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 20}, {-30, -20, 30, 20}, {95, 45}},
        {"bottom left, pivot low", {0, 0}, {0, 0}, {0, 0}, {4, 6}, {10, 10}, {0, 0, 10, 10}, {-96, -44}},
        {"horizontal stretch, pivot left",
         {0, 0.5f},
         {1, 0.5f},
         {0, 0.5f},
         {10, 0},
         {-20, 30},
         {0, -15, 180, 30},
         {-90, 0}},
        {"anchors apart, pivot on the right",
         {0.25f, 0},
         {0.75f, 1},
         {1, 0},
         {0, 0},
         {0, 0},
         {-100, 0, 100, 100},
         {50, -50}},
    };
    RectTransform* parent = MakeParent();
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* child = MakeRect(c.name, parent);
        // All five inputs are set in each case, so no default left by MakeRect can affect the
        // result.
        child->SetAnchorMin(c.anchorMin);
        child->SetAnchorMax(c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetAnchoredPosition(c.anchoredPosition);
        child->SetSizeDelta(c.sizeDelta);
        ExpectRect(c.rect, child->rect());
        const Vector3 local = child->localPosition();
        ExpectVec(c.localPosition, Vector2(local.x, local.y));
    }
}

TEST_F(RectTransformTest, LocalPositionWritesBecomeAnchoredPosition) {
    RectTransform* parent = MakeParent();
    RectTransform* child = MakeRect("Child", parent);
    child->SetAnchorMin({1, 1});
    child->SetAnchorMax({1, 1});
    // With both anchors on the parent's top right corner (100, 50), local (90, 40) is 10 left of
    // it and 10 below. The z of 3 has no place in the anchored position and must survive
    // separately.
    child->SetLocalPosition({90, 40, 3});
    ExpectVec(Vector2(-10, -10), child->anchoredPosition());
    EXPECT_FLOAT_EQ(3, child->localPosition().z);
    // The parent sits unscaled at the origin, so world zero is also local zero, which is (-100,
    // -50) from the anchor corner.
    child->SetPosition({0, 0, 0});
    ExpectVec(Vector2(-100, -50), child->anchoredPosition());
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsSize) {
    RectTransform* parent = MakeParent();
    RectTransform* corner = MakeRect("Corner", parent);
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({-5, -5});
    RectTransform* fill = MakeRect("Fill", parent);
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    fill->SetSizeDelta({0, 0});

    // Only the parent is written from here on. Its top right corner moves from (100, 50) to (200,
    // 150), so the corner child's local position becomes (195, 145) while its stored offset of -5
    // stays. The fill has a zero size delta, so its rect is the parent's whole new size.
    parent->SetSizeDelta({400, 300});
    ExpectVec(Vector3(195, 145, 0), corner->localPosition());
    ExpectVec(Vector2(-5, -5), corner->anchoredPosition());
    ExpectRect({-200, -150, 400, 300}, fill->rect());
}

TEST_F(RectTransformTest, OffsetsMoveTheEdgesAgainstTheAnchors) {
    RectTransform* parent = MakeParent();
    RectTransform* child = MakeRect("Child", parent);
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    // Offsets are distances from the anchor corners: the left edge is -100 + 10 = -90, the bottom
    // -50 + 5 = -45, the right 100 - 20 = 80 and the top 50 - 15 = 35. Setting the second offset
    // must leave the first edge where it was, which the read-back below checks.
    child->SetOffsetMin({10, 5});
    child->SetOffsetMax({-20, -15});
    ExpectVec(Vector2(10, 5), child->offsetMin());
    ExpectVec(Vector2(-20, -15), child->offsetMax());
    ExpectRect({-85, -40, 170, 80}, child->rect());
    const auto corners = child->GetWorldCorners();
    // Corners run clockwise from the lower left, so index 0 is the lower left and 2 the upper
    // right.
    ExpectVec(Vector3(-90, -45, 0), corners[0]);
    ExpectVec(Vector3(80, 35, 0), corners[2]);
}

TEST_F(RectTransformTest, SizingHelpers) {
    RectTransform* parent = MakeParent();
    RectTransform* child = MakeRect("Child", parent);
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 0});
    // The anchors already span the parent's 200 across, so a width of 150 needs a size delta of
    // -50, not 150.
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    EXPECT_NEAR(150, child->rect().width, kEps);

    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 30);
    const auto corners = child->GetWorldCorners();
    EXPECT_NEAR(40, corners[1].y, kEps);  // 10 below the parent's top edge at 50
    EXPECT_NEAR(10, corners[0].y, kEps);

    // The new width of 20 replaces the 150 set above. The left edge lands at -100 + 5 = -95 and
    // the right edge at -75.
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 20);
    EXPECT_NEAR(-95, child->GetWorldCorners()[0].x, kEps);
    EXPECT_NEAR(-75, child->GetWorldCorners()[2].x, kEps);
}

TEST_F(RectTransformTest, WorldCornersGoThroughParentScaleAndRotation) {
    RectTransform* parent = MakeParent();
    parent->SetLocalScale({2, 2, 1});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetPosition({100, 100, 0});
    RectTransform* child = MakeBox("Child", parent, {0, 0}, {10, 20});
    const auto corners = child->GetWorldCorners();
    // The child's lower-left is the parent's lower-left (-100, -50), scaled and turned by 90°.
    ExpectVec(Vector3(100 + 100, 100 - 200, 0), corners[0]);
    // The upper left is (-100, -30) in the parent: doubled it is (-200, -60), a quarter turn makes
    // that (60, -200), and the move by (100, 100) gives (160, -100). Scale comes first, then
    // rotation, then position.
    ExpectVec(Vector3(200 - 40, -100, 0), corners[1]);
}

TEST_F(RectTransformTest, ReplacesThePlainTransformAndKeepsItsPlace) {
    GameObject* go = GameObject::Create("Plain");
    Transform* plain = go->transform();
    plain->SetLocalPosition({7, 8, 9});
    plain->SetLocalScale({2, 2, 2});
    // Taken before the replacement, so it can show that the old transform is gone; the raw pointer
    // must not be used after AddComponent.
    Ref<Transform> oldHandle(plain);

    auto* rect = go->AddComponent<RectTransform>();
    ASSERT_NE(nullptr, rect);
    EXPECT_EQ(rect, go->transform());
    EXPECT_EQ(rect, go->GetComponent<RectTransform>());
    EXPECT_EQ(rect, go->GetComponent<Transform>());
    // The replacement also takes the transform's slot at the front of the component list.
    EXPECT_EQ(go->components().front().get(), rect);
    EXPECT_FALSE(oldHandle);
    ExpectVec(Vector3(7, 8, 9), rect->localPosition());
    ExpectVec(Vector3(2, 2, 2), rect->localScale());
    EXPECT_EQ(rect, go->AddComponent<RectTransform>());  // a second one is the same

    // Under a rect the plain local position becomes the anchored one: a new object sits on its anchors.
    RectTransform* parent = MakeParent();
    RectTransform* child = MakeRect("Child", parent);
    EXPECT_EQ(Vector2(0, 0), child->anchoredPosition());
    ExpectVec(Vector3(0, 0, 0), child->localPosition());
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlace) {
    RectTransform* a = MakeParent();
    RectTransform* b = MakeRect("Other", nullptr);
    b->SetPosition({500, 0, 0});
    RectTransform* child = MakeBox("Child", a, {20, 30}, {10, 10});
    const Vector3 before = child->position();
    // With true the world position is kept, so the anchored position has to be rewritten for the
    // new parent. With false below it is the other way round: the anchored position is kept and
    // the world position may change.
    child->SetParent(b, true);
    ExpectVec(before, child->position());
    const Vector2 anchored = child->anchoredPosition();
    child->SetParent(a, false);
    ExpectVec(anchored, child->anchoredPosition());
}

TEST_F(RectTransformTest, CopiesCarryRectsAndRemapReferences) {
    RectTransform* root = MakeParent();
    root->SetAnchorMin({0.1f, 0.2f});
    RectTransform* fill = MakeRect("Fill", root);
    fill->SetSizeDelta({33, 44});
    fill->SetPivot({0, 1});
    auto* slider = root->gameObject()->AddComponent<Slider>();
    slider->SetFillRect(fill);

    GameObject* copy = Instantiate(root->gameObject(), nullptr);
    ASSERT_NE(nullptr, copy);
    auto* copyRect = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(nullptr, copyRect);
    ExpectVec(Vector2(0.1f, 0.2f), copyRect->anchorMin());
    ExpectVec(Vector2(200, 100), copyRect->sizeDelta());
    auto* copyFill = dynamic_cast<RectTransform*>(copy->transform()->Find("Fill"));
    ASSERT_NE(nullptr, copyFill);
    ExpectVec(Vector2(33, 44), copyFill->sizeDelta());
    ExpectVec(Vector2(0, 1), copyFill->pivot());
    // The copied slider must point at the copy's own Fill, not at the original it was set to.
    EXPECT_EQ(copyFill, copy->GetComponent<Slider>()->fillRect());
}

}  // namespace
}  // namespace vantle::test
