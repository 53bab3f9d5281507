/*
 * Checks 3D ray casts against box and sphere colliders: which collider is nearest, what distance,
 * layer mask and object state leave out, and how a transform shapes a box. The helpers place one
 * collider per game object and return it, so a test can go on to change it. Hits are compared by
 * object name, with "none" for a miss. Rays mostly run from the origin along z, which makes the
 * expected distances easy to work out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

class PhysicsTest : public EngineFixture {
protected:
    PhysicsTest() { StartEngine(); }

    BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }

    SphereCollider* Sphere(const std::string& name, Vector3 position, float radius) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        return sphere;
    }

    static std::string NameOf(const RaycastHit& hit) {
        // The transform is read only when the hit converts to true, so a miss is reported by name
        // as well.
        return hit ? hit.transform()->gameObject()->name() : "none";
    }
};

TEST_F(PhysicsTest, TheNearestColliderOnTheRayIsHit) {
    // The farther box is created first, so returning the first collider in creation order would
    // fail.
    Box("Far", {0, 0, 10}, {2, 2, 2});
    Sphere("Near", {0, 0, 5}, 1);
    const RaycastHit hit = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ("Near", NameOf(hit));
    EXPECT_NEAR(4, hit.distance, 1e-5);
    EXPECT_NEAR(4, hit.point.z, 1e-5);
    EXPECT_NEAR(-1, hit.normal.z, 1e-5);
    // At the sphere's z = 5 this ray is at y = 1.5, above its radius of 1. At the box's front, z =
    // 9, it has come down to y = 0.3, inside the half height of 1.
    EXPECT_EQ("Far", NameOf(Physics::Raycast(Ray({0, 3, 0}, {0, -0.3f, 1}))));  // passes above the sphere
}

TEST_F(PhysicsTest, DistanceLayersAndStateDecideWhatIsSeen) {
    Box("Wall", {0, 0, 5}, {2, 2, 2}, 3);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    // The wall's front face is at z = 4 and the wall is on layer 3. A mask has one bit per layer,
    // so 1 << 3 selects just that layer and ~(1 << 3) everything but it.
    struct Case {
        float maxDistance;
        int mask;
        bool hit;
    } cases[] = {
        {10, Physics::DefaultRaycastLayers, true},
        {3.9f, Physics::DefaultRaycastLayers, false},  // ends before the wall
        {10, 1 << 3, true},
        {10, 1 << 4, false},  // another layer only
        {10, ~(1 << 3), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.hit, static_cast<bool>(Physics::Raycast(ray, c.maxDistance, c.mask)))
            << c.maxDistance << " " << c.mask;
    }
}

TEST_F(PhysicsTest, DisabledInactiveAndDestroyedCollidersAreNotHit) {
    BoxCollider* box = Box("Wall", {0, 0, 5}, {2, 2, 2});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    // Each state is undone before the next one is tried, so a miss has a single cause. The hit
    // further down proves that the collider came back.
    box->SetEnabled(true);
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    box->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(ray));
    // Destroys the object at once, not at a later step, so the next cast must already miss. The
    // box pointer is not used after this.
    Object::DestroyImmediate(box->gameObject());
    EXPECT_FALSE(Physics::Raycast(ray));
}

TEST_F(PhysicsTest, ABoxFollowsItsTransformsRotationAndScale) {
    BoxCollider* box = Box("Turned", {0, 0, 10}, {1, 1, 1});
    // The box becomes 4 long and the turn lays that length along z, from 8 to 12, so the front is
    // at 8. With the rotation ignored it would be at 9.5.
    box->transform()->SetLocalScale({4, 1, 1});
    box->transform()->SetLocalEulerAngles({0, 90, 0});  // the long side now runs along z
    const RaycastHit hit = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(8, hit.distance, 1e-4);
    EXPECT_NEAR(-1, hit.normal.z, 1e-4);
    EXPECT_NEAR(0, hit.normal.x, 1e-4);
}

TEST_F(PhysicsTest, ARayStartingInsideAShapeDoesNotHitIt) {
    // The ray starts at the sphere's centre and leaves through its surface at z = 2, which is not
    // reported. 2D casts differ: there a start inside a shape hits at distance 0.
    Sphere("Around", {0, 0, 0}, 2);
    Box("Ahead", {0, 0, 6}, {1, 1, 1});
    EXPECT_EQ("Ahead", NameOf(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}))));
}

}  // namespace
}  // namespace vantle::test
