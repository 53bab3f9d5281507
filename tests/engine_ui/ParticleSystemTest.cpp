/*
 * Runs a short particle burst frame by frame and checks the live count, the playing and alive
 * states, and the pixels it leaves under a canvas. MakeSystem returns an idle system with small,
 * round settings, and each test starts it with Play.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

class ParticleSystemTest : public UiFixture {
protected:
    ParticleSystem* MakeSystem(Transform* parent) {
        GameObject* go = GameObject::Create("Burst");
        if (parent) go->transform()->SetParent(parent, false);
        auto* system = go->AddComponent<ParticleSystem>();
        // Playing on awake is switched off before the first Step, so no particles appear until a
        // test calls Play.
        system->playOnAwake = false;
        system->burstCount = 5;
        system->rateOverTime = 60;
        system->duration = 0.5f;
        system->startLifetime = 0.25f;
        return system;
    }
};

TEST_F(ParticleSystemTest, BurstsEmitsAtItsRateAndStops) {
    ParticleSystem* system = MakeSystem(nullptr);
    Step();
    EXPECT_EQ(0, system->particleCount());  // not playing on awake
    system->Play();
    // Play emits the burst at once, without waiting for a frame.
    EXPECT_EQ(5, system->particleCount());
    Step();  // 1/60 s at 60 a second: one more
    EXPECT_EQ(6, system->particleCount());
    EXPECT_TRUE(system->isPlaying());
    // Emission ends after 0.5 s, about 30 steps of 1/60 s. Particles live 0.25 s, so the last ones
    // outlast it by about 15 steps.
    RunUntil([&] { return !system->isPlaying(); }, 60);
    EXPECT_TRUE(system->IsAlive());  // the last particles still fly
    RunUntil([&] { return !system->IsAlive(); }, 60);
    EXPECT_EQ(0, system->particleCount());

    system->Play();
    system->Stop();
    Step();
    EXPECT_EQ(5, system->particleCount());  // stopped: no new ones, the burst lives on
}

TEST_F(ParticleSystemTest, ParticlesUnderACanvasAreDrawnWithIt) {
    Canvas* canvas = MakeOverlayCanvas();
    ParticleSystem* system = MakeSystem(canvas->transform());
    system->transform()->SetPosition({100, 50, 0});
    // Without speed the particles stay at the emission point, so the pixel there is white and the
    // one 20 to the right keeps the black background.
    system->startSpeed = 0;
    system->Play();
    const FrameBuffer frame = SoftwareRenderer::RenderFrame();
    EXPECT_EQ((Color32{255, 255, 255, 255}), frame.GetPixel(100, 50));
    EXPECT_EQ((Color32{0, 0, 0, 255}), frame.GetPixel(120, 50));
}

}  // namespace
}  // namespace vantle::test
