/*
 * Awake takes the screen's ratio and passes it with the camera and scalers to FitScreen, which
 * applies the size from GetAdjustSize to both, so they agree on the visible area.
 */
#include "shell/ui/ScreenFitter.h"

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasScaler.h"

namespace {

// The casts come before the division, since whole numbers would give 0 for a portrait screen.
float ScreenRatio() {
    return static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
}

}  // namespace

void ScreenFitter::Register() {
    Engine::ComponentRegistry::Register<ScreenFitter>().Field("mainCamera", &ScreenFitter::mainCamera);
}

bool ScreenFitter::IsWideScreen() {
    return ScreenRatio() > STANDARD_RATIO;
}

// A ratio of 0.75 gives 1552.5 x 2070, one of 0.45 gives 1080 x 2400. The ratio must be above 0.
Engine::Vector2 ScreenFitter::GetAdjustSize(float ratio) {
    if (ratio > STANDARD_RATIO) return {STANDARD_HEIGHT * ratio, STANDARD_HEIGHT};
    return {STANDARD_WIDTH, STANDARD_WIDTH / ratio};
}

void ScreenFitter::FitScreen(float ratio, Engine::Camera* camera,
                             const std::vector<Engine::CanvasScaler*>& canvasScaler) {
    const Engine::Vector2 size = GetAdjustSize(ratio);
    // An orthographic size is half the visible height.
    if (camera) camera->SetOrthographicSize(size.y / 2);
    for (Engine::CanvasScaler* scaler : canvasScaler) {
        if (scaler) scaler->SetReferenceResolution(size);
    }
}

void ScreenFitter::Awake() {
    std::vector<Engine::CanvasScaler*> scalers;
    for (const auto& ref : canvasScaler) scalers.push_back(ref.get());
    FitScreen(ScreenRatio(), mainCamera.get(), scalers);
}
