/*
 * Plays one curve at a time: MoveTo stores the curve and puts the object at its start, then Update
 * advances the clock each frame, turns it into a curve parameter and places the object. A MoveTo
 * during a run replaces it, and the earlier callback is dropped uncalled.
 */
#include "shell/ui/BezierMove2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"

void BezierMove2D::Register() {
    Engine::ComponentRegistry::Register<BezierMove2D>();
}

void BezierMove2D::MoveTo(const BezierConfig& config, float time, ArriveCallback arriveCallback) {
    m_config = config;
    m_moveTime = time;
    m_runTime = 0;
    m_running = true;
    Place(config.from);
    m_arriveCallback = std::move(arriveCallback);
}

void BezierMove2D::Place(Engine::Vector2 point) {
    Engine::Transform* t = transform();
    if (m_config.posType == EBezierPosType::Local) {
        t->SetLocalPosition({point.x, point.y, t->localPosition().z});
    } else {
        t->SetPosition({point.x, point.y, t->position().z});
    }
}

void BezierMove2D::Update() {
    if (!m_running) return;
    m_runTime += Engine::Time::deltaTime();
    // A zero duration arrives at once.
    float t = m_moveTime > 0 ? std::min(m_runTime / m_moveTime, 1.0f) : 1.0f;
    // Fast start, soft stop: half the time gives sin(pi/4), about 0.71 of the parameter.
    if (m_config.easeType == EBezierEaseType::Sin) t = std::sin(t * std::numbers::pi_v<float> / 2);
    Place(m_config.PointAt(t));
    if (m_runTime < m_moveTime) return;
    m_running = false;
    // Taken out before the call, so that a callback which starts the next MoveTo does not lose its
    // new callback.
    ArriveCallback arrived = std::move(m_arriveCallback);
    m_arriveCallback = nullptr;
    if (arrived) arrived();
}

void BezierMove2D::OnDisable() {
    m_arriveCallback = nullptr;
}

void BezierMove2D::OnDestroy() {
    m_arriveCallback = nullptr;
}
