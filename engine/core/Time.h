/*
 * Keeps the engine's clock values in one shared TimeState and offers typed reads of it. Time has
 * setters for only three fields; the rest are written through the mutable reference that state()
 * returns. Nothing here advances the clock.
 */
#pragma once

namespace Engine {

// Frame time of the running engine, read on the main thread. Scaled values follow timeScale;
// unscaled and realtime ones do not.
struct TimeState {
    // The running totals are doubles because a float loses fine steps as it grows: near 100000
    // seconds its step is about 0.008.
    double time = 0;
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    double levelLoadTime = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    // In seconds: 0.02 is 50 steps per second.
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    int targetFrameRate = -1;  // -1: as fast as possible
};

class Time {
public:
    static float deltaTime() { return state().deltaTime; }
    static float unscaledDeltaTime() { return state().unscaledDeltaTime; }
    static float time() { return static_cast<float>(state().time); }
    static double timeAsDouble() { return state().time; }
    static float unscaledTime() { return static_cast<float>(state().unscaledTime); }
    static float realtimeSinceStartup() { return static_cast<float>(state().realtimeSinceStartup); }
    // Subtracts in double and narrows afterwards, so a short time since the load stays exact late
    // in a long run.
    static float timeSinceLevelLoad() { return static_cast<float>(state().time - state().levelLoadTime); }
    static float fixedDeltaTime() { return state().fixedDeltaTime; }
    static void SetFixedDeltaTime(float seconds) { state().fixedDeltaTime = seconds; }
    static float timeScale() { return state().timeScale; }
    // A negative scale becomes 0, so scaled time can stop but not be set to run backwards.
    static void SetTimeScale(float scale) { state().timeScale = scale < 0 ? 0 : scale; }
    static int frameCount() { return state().frameCount; }
    static int targetFrameRate() { return state().targetFrameRate; }
    static void SetTargetFrameRate(int fps) { state().targetFrameRate = fps; }

    static TimeState& state();
};

}  // namespace Engine
