/*
 * Checks rotation order, how local values combine with a parent's into world values, and how the
 * hierarchy is ordered, searched and protected from cycles. The quaternion tests need no engine;
 * the transform tests start one through the fixture because they create game objects.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

class TransformTest : public vantle::test::EngineFixture {
protected:
    TransformTest() { StartEngine(); }
};

// Compares each axis with a tolerance, since rotations leave small rounding errors that exact
// equality would reject.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {80, 170, 350}, {300, 10, 200}};
    for (const Vector3& angles : cases) {
        const Quaternion q = Quaternion::Euler(angles);
        const Quaternion back = Quaternion::Euler(q.eulerAngles());
        // Compares the rotations and not the angles, because different Euler triples can describe
        // the same rotation.
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << angles.x << "," << angles.y << "," << angles.z;
    }
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    // Rotating +X by z = 90 gives +Y; then x = 90 turns +Y into +Z; then y = 90 turns +Z into +X.
    ExpectNear(Quaternion::Euler({90, 90, 90}) * Vector3(1, 0, 0), {1, 0, 0});
    ExpectNear(Quaternion::Euler({0, 0, 90}) * Vector3(1, 0, 0), {0, 1, 0});
    ExpectNear(Quaternion::Euler({0, 90, 0}) * Vector3(0, 0, 1), {1, 0, 0});
}

TEST_F(TransformTest, WorldValuesFollowTheParentAndSurviveReparenting) {
    Transform* parent = GameObject::Create("Parent")->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("Child", parent)->transform();
    child->SetLocalPosition({1, 0, 0});
    // The parent's scale turns (1, 0, 0) into (2, 0, 0), its rotation about Z turns that into (0,
    // 2, 0), and its position adds 10 on X.
    ExpectNear(child->position(), {10, 2, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});

    // With true the world values are kept, so without a parent they become the local ones.
    child->SetParent(nullptr, true);
    ExpectNear(child->position(), {10, 2, 0});
    ExpectNear(child->localScale(), {2, 2, 2});
    ExpectNear(child->localEulerAngles(), {0, 0, 90});

    // With false the local values are kept instead, so the child moves in the world.
    child->SetParent(parent, false);
    ExpectNear(child->localPosition(), {10, 2, 0});
}

TEST_F(TransformTest, SiblingOrderAndPathLookupIncludeInactiveChildren) {
    Transform* root = GameObject::Create("Root")->transform();
    Transform* a = GameObject::Create("A", root)->transform();
    Transform* b = GameObject::Create("B", root)->transform();
    Transform* c = GameObject::Create("C", root)->transform();
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    // The order is now C, A, B; moving B to index 0 below makes it B, C, A.
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    b->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), b);
    Transform* deep = GameObject::Create("Deep", a)->transform();
    a->gameObject()->SetActive(false);
    EXPECT_EQ(root->Find("A/Deep"), deep);
    EXPECT_EQ(root->Find("A/Missing"), nullptr);
}

TEST_F(TransformTest, AnObjectCannotBecomeItsOwnDescendant) {
    Transform* root = GameObject::Create("Root")->transform();
    Transform* child = GameObject::Create("Child", root)->transform();
    root->SetParent(child);
    // The refused call leaves root without a parent and logs the reason.
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_TRUE(Logged("child of itself"));
}

}  // namespace
