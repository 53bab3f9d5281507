/*
 * Checks which bounding spheres a camera sees and when CullingGroup reports a change. A group
 * needs a target camera, its spheres and the count of spheres in use; stepping a frame then tests
 * those spheres and calls onStateChanged for the first state and for later changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CullingGroup.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

class CullingGroupTest : public UiFixture {
protected:
    // Looking along +z from the origin; orthographic views are 10 units high, 20 wide.
    Camera* MakeCamera(bool orthographic) {
        auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->SetOrthographic(orthographic);
        return camera;
    }
};

TEST_F(CullingGroupTest, SpheresReachingIntoTheViewAreVisible) {
    const Camera* ortho = MakeCamera(true);  // 200 x 100 screen: half extents 10 x 5
    struct Case {
        Vector3 centre;
        float radius;
        bool visible;
    };
    // A sphere counts once its edge reaches in: at x 10.5 it reaches 9.5, inside the half width of
    // 10, at 11.5 only 10.5. The last four cases do the same along z, with limits near 0 and near
    // 1000.
    const std::vector<Case> orthoCases = {
        {{0, 0, 5}, 1, true},     {{10.5f, 0, 5}, 1, true},   {{11.5f, 0, 5}, 1, false},
        {{0, 5.9f, 5}, 1, true},  {{0, -6.1f, 5}, 1, false},  {{0, 0, -1.5f}, 1, false},
        {{0, 0, -0.5f}, 1, true}, {{0, 0, 1000.5f}, 1, true}, {{0, 0, 1001.5f}, 1, false},
    };
    for (const Case& c : orthoCases) {
        EXPECT_EQ(c.visible, CullingGroup::SphereVisible(*ortho, {c.centre, c.radius}))
            << c.centre.x << "," << c.centre.y << "," << c.centre.z;
    }
    const Camera* perspective = MakeCamera(false);  // 60 degrees: at z 10 half height 5.77
    // The centre lies 0.63 outside the slanted top plane (6.5 * cos 30° - 10 * sin 30°), less than
    // the radius; at y 8 it is 1.93.
    EXPECT_TRUE(CullingGroup::SphereVisible(*perspective, {{0, 6.5f, 10}, 1}));
    EXPECT_FALSE(CullingGroup::SphereVisible(*perspective, {{0, 8, 10}, 1}));
    EXPECT_FALSE(CullingGroup::SphereVisible(*perspective, {{30, 0, 10}, 1}));
}

TEST_F(CullingGroupTest, RaisesTheFirstStateAndEachChangeOncePerFrame) {
    Camera* camera = MakeCamera(true);
    CullingGroup group;
    group.SetTargetCamera(camera);
    group.SetBoundingSpheres({{{0, 0, 5}, 1}, {{50, 0, 5}, 1}, {{0, 0, 5}, 1}});
    group.SetBoundingSphereCount(2);  // the third is not tested
    std::vector<std::string> events;
    group.onStateChanged = [&](const CullingGroupEvent& e) {
        // A first state out of view gives 1- without the suffix, because the sphere was not
        // visible before.
        events.push_back(std::to_string(e.index) + (e.isVisible ? "+" : "-") +
                         (e.hasBecomeInvisible() ? "gone" : ""));
    };
    Step();
    EXPECT_EQ((std::vector<std::string>{"0+", "1-"}), events);
    Step();
    EXPECT_EQ(2u, events.size());  // nothing changed
    // The view now spans x 40 to 60, so sphere 0 drops out and sphere 1 comes in.
    camera->transform()->SetPosition({50, 0, 0});
    Step();
    EXPECT_EQ((std::vector<std::string>{"0+", "1-", "0-gone", "1+"}), events);
    EXPECT_TRUE(group.IsVisible(1));
    EXPECT_FALSE(group.IsVisible(2));

    Object::DestroyImmediate(camera->gameObject());
    Step();
    EXPECT_FALSE(group.IsVisible(1));  // without a camera nothing is visible
    group.Dispose();
    camera = MakeCamera(true);
    group.SetTargetCamera(camera);
    // Counted only now, so events from losing the camera cannot affect the comparison.
    const auto before = events.size();
    Step();
    EXPECT_EQ(before, events.size());  // disposed: no more evaluations
}

TEST_F(CullingGroupTest, AHandlerMayDestroyItsGroup) {
    MakeCamera(true);
    auto group = std::make_unique<CullingGroup>();
    group->SetTargetCamera(Camera::allCameras().front());
    group->SetBoundingSpheres({{{0, 0, 5}, 1}, {{1, 0, 5}, 1}});
    group->SetBoundingSphereCount(2);
    int calls = 0;
    group->onStateChanged = [&](const CullingGroupEvent&) {
        // Counted before the reset, which destroys the group together with its stored handler; the
        // second sphere's event is then not raised.
        ++calls;
        group.reset();
    };
    Step();
    EXPECT_EQ(1, calls);
}

}  // namespace
}  // namespace vantle::test
