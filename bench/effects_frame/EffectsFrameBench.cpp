// One frame of the demo's busiest screen (Scenes/Effects in the middle of a merge) through the
// software renderer at 1080 x 1920: outlined and gradient text, a second camera drawn into a
// render texture shown by a raw image, a particle burst, the new-day letters. The scene is set
// up as the exec script does; each iteration draws the same frame (meshes are kept between
// frames, as in the running player), so the time is the renderer's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/SceneDocument.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "shell/ui/ElementEffectPlayer.h"
#include "shell/ui/GraphicHelper.h"
#include "shell/ui/NewDayEffect.h"
#include "shell/ui/UIGradient.h"
#include "shell/ui/UiWidgets.h"

namespace {

Engine::RuntimeOptions ManualOptions() {
    Engine::RuntimeOptions options;
    options.clock = std::make_shared<Engine::ManualClock>();
    return options;
}

std::shared_ptr<const Engine::SceneDocument> LoadDocument(const std::string& name) {
    const auto path = std::filesystem::path(VANTLE_DEMO_PACKAGE) / "Scenes" / (name + ".scene.json");
    std::ifstream in(path);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    return std::make_shared<Engine::SceneDocument>(Engine::SceneDocument::Parse(text.str(), path.string()));
}

Engine::GameObject* Child(const char* parent, const char* path) {
    Engine::Transform* t = Engine::GameObject::Find(parent)->transform()->Find(path);
    if (!t) throw std::runtime_error(std::string("the effects scene has no ") + path);
    return t->gameObject();
}

class EffectsScreen {
public:
    EffectsScreen() {
        Engine::Screen::SetResolution(1080, 1920);
        Engine::UIComponents::Register();
        RegisterUiWidgets();
        NewDayEffect::SetTextSource([](const std::string&) { return std::string("GOOD MORNING"); });
        runtime_.AddSceneProvider(&LoadDocument);
        runtime_.LoadScene("Effects", Engine::LoadSceneMode::Single);
        runtime_.Step(1.0 / 60);
        SetUp();
        for (int i = 0; i < 12; ++i) runtime_.Step(1.0 / 60);  // the burst and the letters under way
    }

    void Draw() { Engine::SoftwareRenderer::Render(frame_); }
    // The title drawn plainly: what the outline shader costs.
    static void DropOutline() {
        Child("Canvas", "Outlined")->GetComponent<Engine::Text>()->SetMaterial(nullptr);
    }

private:
    static void SetUp() {
        auto* gradient = Child("Canvas", "Gradient")->GetComponent<UIGradient>();
        gradient->topColor = {255, 230, 77, 255};
        gradient->bottomColor = {235, 71, 31, 255};
        Engine::GameObject* camera = Child("Preview", "PreviewCamera");
        camera->SetActive(true);
        GraphicHelper::Instance()->CreateRenderTexture(
            camera->GetComponent<Engine::Camera>(),
            Child("Canvas", "CameraView")->GetComponent<Engine::RawImage>());
        Engine::GameObject* board = Child("Canvas", "Board");
        auto* player = board->GetComponent<ElementEffectPlayer>();
        player->Effects.emplace_back(Child("Canvas", "Board/Sparkle"));
        player->EffectParents.emplace_back(Child("Canvas", "Board/TileB")->transform());
        player->PlayEffect(0);
        Child("Canvas", "NewDay")->SetActive(true);
    }

    Engine::Runtime runtime_{ManualOptions()};
    Engine::FrameBuffer frame_{1080, 1920};
};

void BM_EffectsFrame1080x1920(benchmark::State& state) {
    EffectsScreen screen;
    for (auto _ : state) screen.Draw();
}
BENCHMARK(BM_EffectsFrame1080x1920)->Unit(benchmark::kMillisecond);

void BM_EffectsFrameWithoutOutline(benchmark::State& state) {
    EffectsScreen screen;
    EffectsScreen::DropOutline();
    for (auto _ : state) screen.Draw();
}
BENCHMARK(BM_EffectsFrameWithoutOutline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
