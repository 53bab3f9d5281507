/*
 * Checks how a screen's aspect ratio is turned into a reference size and applied to a camera and
 * canvas scalers. The size is tested first as plain arithmetic, then through a component that fits
 * its objects when activated, and last through the static call with missing objects.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIComponents.h"
#include "shell/ui/ScreenFitter.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {
namespace {

using Engine::Vector2;

class ScreenFitterTest : public EngineFixture {
protected:
    ScreenFitterTest() {
        StartEngine();
        Engine::UIComponents::Register();
    }
};

struct FitCase {
    int width, height;
    bool wide;
    Vector2 size;
};

// The standard shape is 1080 / 2070, about 0.522. A wider screen keeps the height 2070 and derives
// the width: 1536 / 2048 = 0.75 gives 0.75 * 2070 = 1552.5. A narrower or equal one keeps the
// width 1080 and derives the height: 1080 / (1080 / 2340) = 2340.
TEST_F(ScreenFitterTest, AdjustedSizeKeepsTheStandardSideOfTheScreensShape) {
    const FitCase cases[] = {
        {1080, 2340, false, {1080, 2340}},    // a tall phone keeps the standard width
        {1536, 2048, true, {1552.5f, 2070}},  // a tablet keeps the standard height
        {1080, 2070, false, {1080, 2070}},    // the standard screen itself is not wider
        {1080, 1920, true, {1164.375f, 2070}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Engine::Screen::SetResolution(c.width, c.height);
        EXPECT_EQ(c.wide, ScreenFitter::IsWideScreen());
        const Vector2 size =
            ScreenFitter::GetAdjustSize(static_cast<float>(c.width) / static_cast<float>(c.height));
        EXPECT_NEAR(c.size.x, size.x, 0.01f);
        EXPECT_NEAR(c.size.y, size.y, 0.01f);
    }
}

TEST_F(ScreenFitterTest, FitsItsCameraAndScalersWhenCreated) {
    Engine::Screen::SetResolution(1536, 2048);
    auto* camera = Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    auto* first = Engine::GameObject::Create("CanvasA")->AddComponent<Engine::CanvasScaler>();
    auto* second = Engine::GameObject::Create("CanvasB")->AddComponent<Engine::CanvasScaler>();

    Engine::GameObject* go = Engine::GameObject::Create("Fitter");
    go->SetActive(false);  // wired before it comes to life
    auto* fitter = go->AddComponent<ScreenFitter>();
    fitter->mainCamera = camera;
    fitter->canvasScaler = {first, second};
    // Activation is what runs the fitting, so the camera and scalers must be assigned before this
    // call.
    go->SetActive(true);

    // An orthographic size is half the visible height: 2070 / 2 = 1035.
    EXPECT_FLOAT_EQ(1035, camera->orthographicSize());
    EXPECT_NEAR(1552.5f, first->referenceResolution().x, 0.01f);
    EXPECT_EQ(first->referenceResolution(), second->referenceResolution());
}

TEST_F(ScreenFitterTest, FitScreenWithoutACameraOnlySetsScalers) {
    auto* scaler = Engine::GameObject::Create("Canvas")->AddComponent<Engine::CanvasScaler>();
    // Both the null camera and the null entry in the list are skipped, and the remaining scaler is
    // still set.
    ScreenFitter::FitScreen(1080.0f / 2340.0f, nullptr, {scaler, nullptr});
    EXPECT_NEAR(2340, scaler->referenceResolution().y, 0.01f);
}

}  // namespace
}  // namespace vantle::test
