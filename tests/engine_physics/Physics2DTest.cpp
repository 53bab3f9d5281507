/*
 * Checks 2D ray casts against box and circle colliders. Plain casts run within the xy plane and
 * ignore depth, while ray intersections take a 3D ray and test a shape where the ray crosses that
 * shape's z plane. Scenes are built from game objects by a fixture helper, and hits are compared
 * by object name, with "none" for a miss.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

class Physics2DTest : public EngineFixture {
protected:
    Physics2DTest() { StartEngine(); }

    BoxCollider2D* Box(const std::string& name, Vector3 position, Vector2 size, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }

    static std::string NameOf(const RaycastHit2D& hit) {
        // A hit converts to false on a miss, so the transform is only read when something was hit.
        return hit ? hit.transform()->gameObject()->name() : "none";
    }
};

TEST_F(Physics2DTest, ACastHitsTheFirstShapeAlongItsDirection) {
    Box("Far", {10, 0, 0}, {2, 2});
    GameObject* go = GameObject::Create("Coin");
    go->transform()->SetPosition({5, 0, 3});  // z plays no part in 2D casts
    go->AddComponent<CircleCollider2D>()->SetRadius(1);
    // The direction has length 2 but distances stay in world units: the circle's near edge is at 5
    // - 1 = 4, and the fraction is 4 / 20 = 0.2 of the cast's length.
    const RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 20);
    EXPECT_EQ("Coin", NameOf(hit));
    EXPECT_NEAR(4, hit.distance, 1e-5);
    EXPECT_NEAR(0.2f, hit.fraction, 1e-5);
    EXPECT_NEAR(-1, hit.normal.x, 1e-5);
    EXPECT_EQ("none", NameOf(Physics2D::Raycast({0, 0}, {0, 1}, 20)));
    EXPECT_EQ("none", NameOf(Physics2D::Raycast({0, 0}, {0, 0}, 20)));  // no direction
    EXPECT_EQ("none", NameOf(Physics2D::Raycast({0, 0}, {1, 0}, 3.5f)));
}

TEST_F(Physics2DTest, ACastStartingInsideHitsAtOnceAndOffsetsMoveTheShape) {
    BoxCollider2D* box = Box("Pad", {0, 0, 0}, {2, 2});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    EXPECT_EQ("Pad", NameOf(hit));
    EXPECT_EQ(0, hit.distance);
    // Now centred on x = 5 and 2 wide, the box starts at x = 4 and no longer contains the origin.
    box->SetOffset({5, 0});
    hit = Physics2D::Raycast({0, 0}, {1, 0});
    EXPECT_NEAR(4, hit.distance, 1e-5);
}

TEST_F(Physics2DTest, ARayPassesThroughEachShapeInItsOwnPlane) {
    Box("Back", {0, 0, 10}, {4, 4});
    Box("Front", {1, 0, 5}, {1, 1}, 5);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ("Back", NameOf(Physics2D::GetRayIntersection(ray)));  // misses the front box at x = 0
    const Ray slanted({0, 0, 0}, {1, 0, 5});                        // crosses z = 5 at x = 1
    // The front box lies on layer 5 and spans x from 0.5 to 1.5, so this ray hits it. At z = 10
    // the ray is at x = 2, right on the back box's edge, which still counts as a hit once layer 5
    // is masked out.
    RaycastHit2D hit = Physics2D::GetRayIntersection(slanted, 100, ~0);
    EXPECT_EQ("Front", NameOf(hit));
    // Distance runs along the ray and not along z: sqrt(1 + 25) is about 5.1, which is why a limit
    // of 5 below finds nothing.
    EXPECT_NEAR(std::sqrt(26.0f), hit.distance, 1e-4);
    EXPECT_EQ("Back", NameOf(Physics2D::GetRayIntersection(slanted, 100, ~(1 << 5))));
    EXPECT_EQ("none", NameOf(Physics2D::GetRayIntersection(slanted, 5, ~0)));  // too short for either
    // This ray runs parallel to the shapes' planes and never crosses them.
    EXPECT_EQ("none", NameOf(Physics2D::GetRayIntersection(Ray({0, 0, 0}, {1, 0, 0}))));
}

}  // namespace
}  // namespace vantle::test
