/*
 * Checks the camera's conversions between world and screen points, its rays, and the lookup and
 * order of cameras. The expected numbers follow from a 200 x 100 screen and the position set in
 * MakeCamera, with the distance along the view carried in the screen point's z.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

constexpr float kEps = 1e-3f;

class CameraTest : public UiFixture {
protected:
    // The position is off the origin on each axis, so a conversion that left out the translation
    // would show.
    Camera* MakeCamera(bool orthographic) {
        GameObject* go = GameObject::Create("Camera");
        auto* camera = go->AddComponent<Camera>();
        camera->SetOrthographic(orthographic);
        go->transform()->SetPosition({1, 2, -10});
        return camera;
    }
};

TEST_F(CameraTest, OrthographicMapsItsViewBoxOntoTheScreen) {
    Camera* camera = MakeCamera(true);
    camera->SetOrthographicSize(5);
    // The view is 20 x 10 world units around (1, 2) on a 200 x 100 screen.
    const Vector3 corner = camera->WorldToScreenPoint({11, 7, 0});
    EXPECT_NEAR(200, corner.x, kEps);
    EXPECT_NEAR(100, corner.y, kEps);
    EXPECT_NEAR(10, corner.z, kEps);
    // One pixel is 0.1 units: x is 1 + (50 - 100) * 0.1 = -4, y is 2 + (25 - 50) * 0.1 = -0.5, and
    // z is -10 + 10 = 0.
    const Vector3 back = camera->ScreenToWorldPoint({50, 25, 10});
    EXPECT_NEAR(-4, back.x, kEps);
    EXPECT_NEAR(-0.5f, back.y, kEps);
    EXPECT_NEAR(0, back.z, kEps);
    const Ray ray = camera->ScreenPointToRay({100, 50, 0});
    EXPECT_NEAR(1, ray.origin.x, kEps);
    EXPECT_NEAR(1, ray.direction.z, kEps);
    EXPECT_NEAR(0.1f, camera->WorldUnitsPerPixel(10), kEps);
}

TEST_F(CameraTest, PerspectiveRoundTripsThroughTheScreen) {
    Camera* camera = MakeCamera(false);
    camera->SetFieldOfView(90);
    camera->transform()->SetEulerAngles({0, 30, 0});
    for (const Vector3 world : {Vector3(1, 2, 5), Vector3(-3, 4, 8), Vector3(6, -1, 20)}) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        // screen.z holds the depth, without which the way back would be ambiguous.
        const Vector3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(world.x, back.x, kEps);
        EXPECT_NEAR(world.y, back.y, kEps);
        EXPECT_NEAR(world.z, back.z, kEps);
    }
    // With a 90° view the top edge at distance d is d above the axis.
    camera->transform()->SetEulerAngles({0, 0, 0});
    EXPECT_NEAR(100, camera->WorldToScreenPoint({1, 2 + 10, 0}).y, kEps);
    const Ray ray = camera->ScreenPointToRay({100, 100, 0});
    // The top edge is 45° up, so y and z of the direction are equal.
    EXPECT_NEAR(ray.direction.y, ray.direction.z, kEps);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    Camera* plain = MakeCamera(true);
    EXPECT_EQ(nullptr, Camera::main());
    Camera* tagged = MakeCamera(true);
    tagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(tagged, Camera::main());
    tagged->SetEnabled(false);
    EXPECT_EQ(nullptr, Camera::main());
    plain->SetDepth(2);
    tagged->SetEnabled(true);
    tagged->SetDepth(-1);
    // Sorted by rising depth, not by creation: -1 comes before 2 although plain was made first.
    EXPECT_EQ((std::vector<Camera*>{tagged, plain}), Camera::allCameras());
}

}  // namespace
}  // namespace vantle::test
