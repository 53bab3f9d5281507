/*
 * Simulates particles on the CPU in world space. Play reseeds the generator and emits the burst;
 * each Update then ages the living particles, works out how many new ones the rate owes and emits
 * them. Ageing goes on after emission stops, so particles in flight still fade and expire.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void ParticleSystem::Register() {
    ComponentRegistry::Register<ParticleSystem>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor_)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("seed", &ParticleSystem::seed);
}

void ParticleSystem::Start() {
    // A Play call made before Start is not restarted, which would emit a second burst.
    if (playOnAwake && !playing_) Play();
}

void ParticleSystem::Play() {
    // Seeds below 1 all run as 1. Particles already in flight are not removed by a replay.
    random_.seed(static_cast<std::minstd_rand::result_type>(std::max(1, seed)));
    playing_ = true;
    time_ = 0;
    pending_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    // Runs before emission, so new particles are first drawn at their origin with age 0.
    Age(dt);
    if (!playing_) return;
    time_ += dt;
    pending_ += rateOverTime * dt;
    // Only whole particles are emitted and the fraction carries over: at 20 a second and 0.016 s
    // frames, 0.32 accrues each frame and the fourth reaches 1.28, emitting one and keeping 0.28.
    const int due = static_cast<int>(pending_);
    pending_ -= static_cast<float>(due);
    Emit(due);
    if (time_ < duration) return;
    if (looping) {
        // Keeps the overshoot, so 1.02 in a 1 second loop continues at 0.02. The floor avoids a
        // zero divisor.
        time_ = std::fmod(time_, std::max(duration, 1e-3f));
    } else {
        playing_ = false;
    }
}

void ParticleSystem::Age(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.position = p.position + p.velocity * dt;
        p.color.a = startColor_.a * std::max(0.0f, 1 - p.age / p.lifetime);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Emit(int count) {
    std::uniform_real_distribution<float> angle(0, 2 * std::numbers::pi_v<float>);
    std::uniform_real_distribution<float> speed(0.5f, 1.0f);
    const Vector3 origin = transform()->position();
    const float scale = std::abs(transform()->lossyScale().x);  // sizes and speeds are the object's units
    // Particles above the cap are dropped, not postponed, since Update has already taken them off
    // pending_.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        // Angle is drawn before speed; swapping the draws would change what a given seed produces.
        const float a = angle(random_);
        const float s = startSpeed * speed(random_) * scale;
        particles_.push_back({origin, Vector3(std::cos(a) * s, std::sin(a) * s, 0), 0,
                              std::max(startLifetime, 1e-3f), startSize * scale, startColor_});
    }
}

}  // namespace Engine
