#pragma once

#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Engine {

// One live particle, in world space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

// Emits particles from its object's position: a burst when it starts playing, then
// rateOverTime a second for duration seconds (again and again when looping). Particles fly
// straight out in a random direction of the xy plane at startSpeed, fade out over their
// lifetime and are drawn as squares of startSize by the software renderer; speed and size are in
// the object's own units (times its scale), so a system under a scaled canvas scales with it. Time
// is the scaled frame time; the random sequence is fixed by seed, so runs repeat.
class ParticleSystem final : public Behaviour {
    VANTLE_TYPE(ParticleSystem, "Engine.ParticleSystem")

public:
    static void Register();

    void Play();
    // Stops emitting; the particles in flight live on.
    void Stop();
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    // Playing or with particles in flight.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Drawn by the renderer (with the canvas it sits under, if any).
    Color startColor() const { return startColor_; }

    float duration = 1;
    bool looping = false;
    float startLifetime = 1;
    float startSpeed = 100;
    float startSize = 10;
    float rateOverTime = 20;
    int burstCount = 12;
    int maxParticles = 200;
    bool playOnAwake = true;
    int seed = 1;

    void Start() override;
    void Update() override;

private:
    void Emit(int count);
    void Age(float dt);

    Color startColor_ = Color::white();
    std::vector<Particle> particles_;
    std::minstd_rand random_;
    bool playing_ = false;
    float time_ = 0;
    float pending_ = 0;  // fractional particles owed to the rate
};

}  // namespace Engine
