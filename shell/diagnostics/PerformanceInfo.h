#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

// The on-screen overlay of the frame rate and, unless in frame-rate-only mode, the thread pool's
// maximum / minimum / available workers and the memory figures, in traffic-light colours. It is
// drawn by the engine's GUI pass (boxes and labels) on top of every canvas.
class PerformanceInfo final : public Engine::Behaviour {
    VANTLE_TYPE(PerformanceInfo, "PerformanceInfo")

public:
    static constexpr std::int64_t kMemYellowBytes = 524288000;  // 500 MiB
    static constexpr std::int64_t kMemRedBytes = 681574400;     // 650 MiB
    static const Engine::Color kYellow;

    // One read-out as shown.
    struct Readout {
        std::string text;
        Engine::Color color{1, 1, 1, 1};
    };

    static void Register();

    bool fpsOnly() const { return m_fpsOnly; }
    void SetFpsOnly(bool value);

    static Engine::Color FpsColor(int fps);
    static Engine::Color MemColor(std::int64_t processBytes);
    static std::string MemText(std::int64_t processBytes, double managedMB, double luaMB);

    void Awake() override;
    void Update() override;
    void OnGUI() override;

    const Readout& fpsReadout() const { return m_fpsText; }
    const Readout& memReadout() const { return m_memText; }
    const Readout& threadReadout() const { return m_threadText; }
    bool memThreadInfoShown() const { return m_memThreadInfo; }

    bool m_startWithFPSOnly = true;
    float m_memCheckTime = 1.0f;
    int m_fps = -1;
    int m_threadMax = -1;
    int m_threadMin = -1;
    int m_threadAvailable = -1;
    float m_memCheckTimer = 0;

    // One frame of `unscaledDelta` seconds at the measured `roundFps`.
    void Refresh(int roundFps, float unscaledDelta);

private:
    void RefreshThreads();
    void RefreshMemory();

    Readout m_fpsText;
    Readout m_memText;
    Readout m_threadText;
    bool m_memThreadInfo = false;  // the memory and thread read-outs are shown
    bool m_fpsOnly = true;
};
