/*
 * Update passes the profiler's rounded rate and the unscaled frame time to Refresh, which brings
 * the cached read-outs up to date, and OnGUI draws those texts without measuring anything. The
 * rate and thread texts are rebuilt when their figures change, while memory is polled on a timer.
 * m_fpsOnly decides what Refresh gathers and m_memThreadInfo what OnGUI draws; Awake and
 * SetFpsOnly keep the two opposite.
 */
#include "shell/diagnostics/PerformanceInfo.h"

#include "engine/core/Time.h"
#include "engine/core/WorkerPool.h"
#include "engine/render/GUI.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/CompositeFormatter.h"
#include "shell/diagnostics/InGameProfiler.h"
#include "shell/lua/LuaManager.h"
#include "shell/sdk/PlatformInterface.h"

namespace {

constexpr double kBytesPerMB = 1048576.0;
constexpr Engine::Color kGreen{0, 1, 0, 1};
constexpr Engine::Color kRed{1, 0, 0, 1};
constexpr Engine::Color kWhite{1, 1, 1, 1};
constexpr Engine::Color kBackdrop{0, 0, 0, 0.55f};
constexpr float kLineHeight = 30;
constexpr float kWidth = 360;
constexpr int kFontSize = 22;

}  // namespace

const Engine::Color PerformanceInfo::kYellow{1, 0.92156863f, 0.015686275f, 1};

void PerformanceInfo::Register() {
    Engine::ComponentRegistry::Register<PerformanceInfo>()
        .Field("m_startWithFPSOnly", &PerformanceInfo::m_startWithFPSOnly)
        .Field("m_memCheckTime", &PerformanceInfo::m_memCheckTime);
}

// 55 and above is green, 30 to 54 yellow, 29 and below red.
Engine::Color PerformanceInfo::FpsColor(int fps) {
    if (fps > 54) return kGreen;
    if (fps >= 30) return kYellow;
    return kRed;
}

// Both limits belong to the worse colour: exactly 500 MiB is already yellow and exactly 650 MiB
// red.
Engine::Color PerformanceInfo::MemColor(std::int64_t processBytes) {
    if (processBytes < kMemYellowBytes) return kGreen;
    if (processBytes < kMemRedBytes) return kYellow;
    return kRed;
}

// The process figure is cut to whole mebibytes by integer division, while the other two arrive
// already converted. 157286400 bytes with 12.5 and 5.25 gives "150 /12.5 /5.25mb".
std::string PerformanceInfo::MemText(std::int64_t processBytes, double managedMB, double luaMB) {
    return Engine::Format("{0} /{1:0.0} /{2:0.00}mb", processBytes / 1048576, managedMB, luaMB);
}

void PerformanceInfo::SetFpsOnly(bool value) {
    if (value == m_fpsOnly) return;
    m_fpsOnly = value;
    m_memThreadInfo = !value;
}

void PerformanceInfo::Awake() {
    m_fpsOnly = m_startWithFPSOnly;
    m_memThreadInfo = !m_fpsOnly;
    // In frame-rate-only mode the timer stands still, so this also holds for the first full frame
    // after a later switch.
    m_memCheckTimer = m_memCheckTime;  // the first frame refreshes memory
}

void PerformanceInfo::Update() {
    Refresh(InGameProfiler::roundFps(), Engine::Time::unscaledDeltaTime());
}

void PerformanceInfo::Refresh(int roundFps, float unscaledDelta) {
    // m_fps starts at -1, so even a first rate of 0 counts as a change and fills the text.
    if (roundFps != m_fps) {
        m_fps = roundFps;
        m_fpsText.text = std::to_string(roundFps);
        m_fpsText.color = FpsColor(roundFps);
    }
    if (m_fpsOnly) return;
    RefreshThreads();
    m_memCheckTimer += unscaledDelta;
    if (m_memCheckTimer < m_memCheckTime) return;
    m_memCheckTimer = 0;
    RefreshMemory();
}

void PerformanceInfo::RefreshThreads() {
    const Engine::WorkerPool& pool = Engine::WorkerPool::Shared();
    const int max = pool.maxThreads(), min = pool.minThreads(), available = pool.availableThreads();
    // Formats a new string only when one of the three figures moved; the initial -1 values make
    // the first call pass.
    if (max == m_threadMax && min == m_threadMin && available == m_threadAvailable) return;
    m_threadMax = max;
    m_threadMin = min;
    m_threadAvailable = available;
    m_threadText.text = Engine::Format("{0} / {1} / {2}", max, min, available);
    // Red marks a pool with no worker left to take new work.
    m_threadText.color = available != 0 ? kWhite : kRed;
}

void PerformanceInfo::RefreshMemory() {
    const std::int64_t process = NimboSDK::PlatformInterface::Instance().GetMemoryUsed();
    const LuaManager* lua = LuaManager::Instance();
    // Without a Lua manager its share shows as 0 instead of stopping the refresh.
    const double luaMB = lua ? lua->GetMemory() / kBytesPerMB : 0.0;
    m_memText.text = MemText(process, InGameProfiler::monoMemoryInMB(), luaMB);
    m_memText.color = MemColor(process);
}

void PerformanceInfo::OnGUI() {
    // The backdrop grows with the lines: 30 + 8 = 38 high for the rate alone, 3 * 30 + 8 = 98 with
    // memory and threads.
    const int lines = m_memThreadInfo ? 3 : 1;
    Engine::GUI::Box({0, 0, kWidth, kLineHeight * static_cast<float>(lines) + 8}, kBackdrop);
    Engine::GUI::Label({8, 4, kWidth - 16, kLineHeight}, m_fpsText.text, m_fpsText.color, kFontSize);
    if (!m_memThreadInfo) return;
    Engine::GUI::Label({8, 4 + kLineHeight, kWidth - 16, kLineHeight}, m_memText.text, m_memText.color, kFontSize);
    Engine::GUI::Label({8, 4 + 2 * kLineHeight, kWidth - 16, kLineHeight}, m_threadText.text, m_threadText.color,
                       kFontSize);
}
