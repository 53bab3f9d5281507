#pragma once

#include <cstdint>
#include <utility>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

// Measures the frame rate and the foreground play time, and offers device and memory facts to the
// scripts as static read-only properties. The first profiler created is the one the properties
// read and survives scene loads; later ones do not replace it. Low-memory warnings go to the log
// and the crash reporter's log.
class InGameProfiler final : public Engine::Behaviour {
    VANTLE_TYPE(InGameProfiler, "InGameProfiler")

public:
    static constexpr const char* kLowMemoryMessage = "Low memory warning received.";

    static void Register();
    static InGameProfiler* s_inst();

    static int gameTime();
    static std::int64_t monoMemory();
    static float monoMemoryInMB();
    static float fps();
    static int roundFps();
    static std::string processorType();
    static int processorCount();
    static int processorFrequency();
    static int systemMem();
    static int batteryLevel();
    static std::pair<int, int> resolution();
    static std::string gpu();
    static std::string gpuType();
    static int maxTextureSize();
    static int astcSupport();
    [[noreturn]] static void Crash();

    // Halves to the even neighbour.
    static int RoundHalfEven(float value);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    float m_fpsCheckInterval = 1.0f;
    float m_fps = 0;
    float m_fpsCheckTimer = 0;
    int m_fpsFrameCount = 0;
    bool m_pause = false;
    bool m_frameFromBackground = false;
    double m_gameTime = 0;

    // One frame of `unscaledDelta` seconds (the frame loop passes the engine's).
    void Advance(float unscaledDelta);

private:
    static void OnLowMemory();

    Engine::Event<>::Token lowMemoryToken_ = 0;
};
