/*
 * Checks the transform helpers that change single components of position, scale and rotation, the
 * bulk destruction of children, the endless rotation tween, and a dictionary with two keys. The
 * transform tests share a parent that is moved and scaled, with one child below it, so that world
 * and local values differ and a mix-up of the two shows. The dictionary test needs no engine and
 * runs without the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponents.h"
#include "shell/ui/MultiKeyDictionary.h"
#include "shell/ui/TransformExt.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

class TransformExtTest : public EngineFixture {
protected:
    TransformExtTest() {
        StartEngine();
        UIComponents::Register();
        parent_ = GameObject::Create("Parent")->transform();
        // With this offset and scale the child's local (1, 2, 3) lies at world (102, 4, 6).
        parent_->SetPosition({100, 0, 0});
        parent_->SetLocalScale({2, 2, 2});
        child_ = GameObject::Create("Child", parent_)->transform();
        child_->SetLocalPosition({1, 2, 3});
    }

    Transform* parent_;
    Transform* child_;
};

TEST_F(TransformExtTest, EachSetterChangesItsComponentsOnly) {
    struct Case {
        // The name only labels a failure; the last field is the whole expected local position, so
        // a setter that disturbs another axis fails too.
        const char* name;
        std::function<void(Transform*)> set;
        Vector3 local;
    } cases[] = {
        {"SetLocalPosX", [](Transform* t) { TransformExt::SetLocalPosX(t, 9); }, {9, 2, 3}},
        {"SetLocalPosY", [](Transform* t) { TransformExt::SetLocalPosY(t, 9); }, {1, 9, 3}},
        {"SetLocalPosZ", [](Transform* t) { TransformExt::SetLocalPosZ(t, 9); }, {1, 2, 9}},
        {"SetLocalPosXY", [](Transform* t) { TransformExt::SetLocalPosXY(t, 8, 9); }, {8, 9, 3}},
        // World 110 under a parent at 100 scaled by 2: local 5.
        {"SetPosX", [](Transform* t) { TransformExt::SetPosX(t, 110); }, {5, 2, 3}},
        {"SetPosY", [](Transform* t) { TransformExt::SetPosY(t, 10); }, {1, 5, 3}},
        {"SetPosZ", [](Transform* t) { TransformExt::SetPosZ(t, 10); }, {1, 2, 5}},
        {"SetPosXY", [](Transform* t) { TransformExt::SetPosXY(t, 110, 10); }, {5, 5, 3}},
    };
    for (const Case& c : cases) {
        // Each case starts from the same position; otherwise the values set by the case before
        // would remain.
        child_->SetLocalPosition({1, 2, 3});
        c.set(child_);
        const Vector3 got = child_->localPosition();
        EXPECT_NEAR(c.local.x, got.x, 1e-4) << c.name;
        EXPECT_NEAR(c.local.y, got.y, 1e-4) << c.name;
        EXPECT_NEAR(c.local.z, got.z, 1e-4) << c.name;
    }
    // Three different values show which axis a setter touched. The scale calls below build on each
    // other and are not reset.
    child_->SetLocalScale({1, 2, 3});
    TransformExt::SetLocalScaleX(child_, 5);
    EXPECT_EQ(Vector3(5, 2, 3), child_->localScale());
    TransformExt::SetLocalScaleY(child_, 6);
    EXPECT_EQ(Vector3(5, 6, 3), child_->localScale());
    TransformExt::SetLocalScaleXY(child_, 0.5f);
    EXPECT_EQ(Vector3(0.5f, 0.5f, 3), child_->localScale());
}

TEST_F(TransformExtTest, SetLocalRotationZKeepsTheOtherAxes) {
    // A tilt about x that has to survive the change of z. The comparison uses tolerances because
    // the angles may be recomputed from a stored rotation.
    child_->SetLocalEulerAngles({10, 0, 0});
    TransformExt::SetLocalRotationZ(child_, 30);
    const Vector3 e = child_->localEulerAngles();
    EXPECT_NEAR(10, e.x, 1e-3);
    EXPECT_NEAR(0, e.y, 1e-3);
    EXPECT_NEAR(30, e.z, 1e-3);
}

TEST_F(TransformExtTest, AnchoredSettersKeepTheOtherAxis) {
    auto* rect = GameObject::Create("Rect")->AddComponent<RectTransform>();
    rect->SetAnchoredPosition({3, 4});
    TransformExt::SetAnchoredPosX(rect, 7);
    EXPECT_EQ(Vector2(7, 4), rect->anchoredPosition());
    TransformExt::SetAnchoredPosY(rect, 8);
    EXPECT_EQ(Vector2(7, 8), rect->anchoredPosition());
}

TEST_F(TransformExtTest, DestroyAllChildrenLeavesThemAttachedUntilTheFrameEnds) {
    GameObject::Create("Second", parent_);
    GameObject::Create("Third", parent_);
    TransformExt::DestroyAllChildren(parent_);
    // The fixture's own child plus the two added here. They remain until the step completes the
    // destruction, after which child_ must not be used.
    EXPECT_EQ(3, parent_->childCount());
    Step();
    EXPECT_EQ(0, parent_->childCount());
}

TEST_F(TransformExtTest, DORotateLoopTurnsClockwiseOncePerPeriodWithoutEnd) {
    auto tween = TransformExt::DORotateLoop(child_, 1);
    ASSERT_TRUE(tween);
    // At one turn per second, 15 steps of 0.1 s reach 1.5 turns. One loop is then complete and the
    // second is half done.
    for (int i = 0; i < 15; ++i) Step(0.1);  // a turn and a half
    EXPECT_TRUE(tween->isActive());
    EXPECT_NEAR(180, child_->localEulerAngles().z, 0.5);  // -540 degrees: half a turn on
    EXPECT_EQ(1, tween->CompletedLoops());
    // The loop never ends by itself, so it has to be stopped by hand.
    tween->Kill();
}

TEST_F(TransformExtTest, AMissingTransformIsAClearError) {
    // A null transform is reported as an exception that the caller can catch, for plain transforms
    // and rect transforms alike.
    EXPECT_THROW(TransformExt::SetPosX(nullptr, 1), std::invalid_argument);
    EXPECT_THROW(TransformExt::DestroyAllChildren(nullptr), std::invalid_argument);
    EXPECT_THROW(TransformExt::SetAnchoredPosX(nullptr, 1), std::invalid_argument);
}

TEST(MultiKeyDictionaryTest, ReadingAnAbsentKeyAddsAnEmptyInnerDictionary) {
    MultiKeyDictionary<std::string, int, std::string> d;
    EXPECT_FALSE(d.ContainsKey("a"));
    // Reading through the outer index inserts the key, as with std::map, so the same ContainsKey
    // call changes from false to true without any write.
    EXPECT_TRUE(d["a"].empty());
    EXPECT_TRUE(d.ContainsKey("a"));
    EXPECT_EQ(1u, d.Count());
    EXPECT_FALSE(d.ContainsKey("a", 1));
    d["a"][1] = "one";
    EXPECT_TRUE(d.ContainsKey("a", 1));
    EXPECT_FALSE(d.ContainsKey("b", 1));
    EXPECT_FALSE(d.ContainsKey("b"));  // asking both keys adds nothing
    // Removing the outer key takes its whole inner dictionary with it, including the entry "one".
    EXPECT_TRUE(d.Remove("a"));
    EXPECT_EQ(0u, d.Count());
}

}  // namespace
}  // namespace vantle::test
