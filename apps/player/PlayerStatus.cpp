/*
 * Measures the frame rate between two marks, a time and a frame number, which Start sets and
 * Update moves forward after each report. The quit line uses the engine's own totals instead.
 */
#include "apps/player/PlayerStatus.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"

namespace Player {

void PlayerStatus::Register() {
    Engine::ComponentRegistry::Register<PlayerStatus>().Field("reportInterval", &PlayerStatus::reportInterval);
}

void PlayerStatus::Start() {
    lastReport_ = Engine::Time::realtimeSinceStartup();
    lastFrame_ = Engine::Time::frameCount();
    Engine::Debug::Log(fmt::format("[Player] scene '{}' running", gameObject()->scene()->name()));
}

void PlayerStatus::Update() {
    const float now = Engine::Time::realtimeSinceStartup();
    const float elapsed = now - lastReport_;
    if (elapsed < reportInterval) return;
    // With the default interval the divisor is at least 1: 61 frames in 1.02 s print 59.8 fps.
    // Both marks move together below, so the next report covers its own stretch alone.
    const int frames = Engine::Time::frameCount() - lastFrame_;
    Engine::Debug::Log(fmt::format("[Player] frame {}, {:.1f} fps", Engine::Time::frameCount(), frames / elapsed));
    lastReport_ = now;
    lastFrame_ = Engine::Time::frameCount();
}

void PlayerStatus::OnApplicationQuit() {
    Engine::Debug::Log(fmt::format("[Player] quitting after {} frames, {:.2f} s", Engine::Time::frameCount(),
                                   Engine::Time::realtimeSinceStartup()));
}

}  // namespace Player
