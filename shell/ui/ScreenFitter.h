#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace Engine {
class Camera;
class CanvasScaler;
}  // namespace Engine

// Fits the orthographic camera and the canvases to the screen's aspect ratio against the
// standard portrait resolution of 1080 x 2070: a screen wider than that keeps the height of
// 2070 and grows in width, a narrower one keeps the width of 1080 and grows in height.
class ScreenFitter final : public Engine::Behaviour {
    VANTLE_TYPE(ScreenFitter, "ScreenFitter")

public:
    static constexpr float STANDARD_HEIGHT = 2070;
    static constexpr float STANDARD_WIDTH = 1080;
    static constexpr float STANDARD_RATIO = 0.5217391f;

    static void Register();

    // The screen's width over its height is greater than the standard ratio.
    static bool IsWideScreen();
    static Engine::Vector2 GetAdjustSize(float ratio);
    // The camera's orthographic size becomes half the adjusted height (when a camera is
    // given), every scaler's reference resolution the adjusted size.
    static void FitScreen(float ratio, Engine::Camera* camera,
                          const std::vector<Engine::CanvasScaler*>& canvasScaler);

    // Fits the screen with the component's own camera and scalers.
    void Awake() override;

    Engine::Ref<Engine::Camera> mainCamera;
    std::vector<Engine::Ref<Engine::CanvasScaler>> canvasScaler;
};
