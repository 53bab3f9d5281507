/*
 * Each unpaused frame, Update feeds the engine's unscaled delta to Advance, which gathers frames
 * and seconds until the check interval has passed and then publishes a new rate. The static
 * getters for the rate and the play time read one shared slot, filled by the first Awake and
 * emptied when that object is destroyed; while it is empty they give 0. The device and memory
 * getters ask the engine at the time of the call and need no instance.
 */
#include "shell/diagnostics/InGameProfiler.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/diagnostics/CrashHelper.h"
#include "engine/diagnostics/LowMemory.h"
#include "engine/diagnostics/ManagedHeap.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/foundation/CrashReportLog.h"

namespace {

Engine::Ref<InGameProfiler>& Registered() {
    static Engine::Ref<InGameProfiler> profiler;
    return profiler;
}

constexpr double kBytesPerMB = 1048576.0;
// ASTC block sides, bit 0 for 12x12 up to bit 5 for 4x4.
constexpr int kAstcBlocks[] = {12, 10, 8, 6, 5, 4};

}  // namespace

void InGameProfiler::Register() {
    Engine::ComponentRegistry::Register<InGameProfiler>().Field("m_fpsCheckInterval",
                                                               &InGameProfiler::m_fpsCheckInterval);
}

InGameProfiler* InGameProfiler::s_inst() { return Registered().get(); }

int InGameProfiler::RoundHalfEven(float value) {
    return static_cast<int>(std::nearbyint(value));  // the default rounding mode: to nearest, ties to even
}

// The cast drops the fraction, so 59.9 seconds of play reads as 59.
int InGameProfiler::gameTime() {
    const InGameProfiler* profiler = s_inst();
    return profiler ? static_cast<int>(profiler->m_gameTime) : 0;
}

std::int64_t InGameProfiler::monoMemory() { return Engine::ManagedHeap::bytesInUse(); }

float InGameProfiler::monoMemoryInMB() { return static_cast<float>(static_cast<double>(monoMemory()) / kBytesPerMB); }

float InGameProfiler::fps() {
    const InGameProfiler* profiler = s_inst();
    return profiler ? profiler->m_fps : 0.0f;
}

int InGameProfiler::roundFps() { return RoundHalfEven(fps()); }

std::string InGameProfiler::processorType() { return Engine::SystemInfo::processorType(); }
int InGameProfiler::processorCount() { return Engine::SystemInfo::processorCount(); }
int InGameProfiler::processorFrequency() { return Engine::SystemInfo::processorFrequency(); }
int InGameProfiler::systemMem() { return Engine::SystemInfo::systemMemorySize(); }

// Turns the engine's fraction into a whole percentage, so 0.5 gives 50.
int InGameProfiler::batteryLevel() { return RoundHalfEven(Engine::SystemInfo::batteryLevel() * 100.0f); }

std::pair<int, int> InGameProfiler::resolution() { return {Engine::Screen::width(), Engine::Screen::height()}; }

std::string InGameProfiler::gpu() { return Engine::SystemInfo::graphicsDeviceName(); }
std::string InGameProfiler::gpuType() { return Engine::SystemInfo::graphicsDeviceType(); }
int InGameProfiler::maxTextureSize() { return Engine::SystemInfo::maxTextureSize(); }

// Builds a bit mask in the order of kAstcBlocks. A device with 8x8, 6x6 and 4x4 sets bits 2, 3 and
// 5, which is 4 + 8 + 32 = 44. Reordering the table would change the meaning of the result for
// callers.
int InGameProfiler::astcSupport() {
    int bits = 0;
    for (int bit = 0; bit < static_cast<int>(std::size(kAstcBlocks)); ++bit) {
        if (Engine::SystemInfo::SupportsAstcBlock(kAstcBlocks[bit])) bits |= 1 << bit;
    }
    return bits;
}

void InGameProfiler::Crash() { Engine::CrashHelper::ForceCrash(); }

void InGameProfiler::Awake() {
    // A later profiler leaves the slot alone and is not marked to survive scene loads.
    if (Registered()) return;
    Registered() = this;
    Engine::Object::DontDestroyOnLoad(gameObject());
}

void InGameProfiler::Start() {
    lowMemoryToken_ = Engine::LowMemory::received().Add(&InGameProfiler::OnLowMemory);
}

void InGameProfiler::OnLowMemory() {
    CrashReportLog::Write(kLowMemoryMessage);
    Engine::Debug::LogWarning(kLowMemoryMessage);
}

void InGameProfiler::OnApplicationPause(bool paused) {
    // Only a real change from paused to running sets the flag; a resume notice without an earlier
    // pause changes nothing.
    if (m_pause && !paused) m_frameFromBackground = true;
    m_pause = paused;
}

void InGameProfiler::Update() {
    if (!m_pause) Advance(Engine::Time::unscaledDeltaTime());
}

void InGameProfiler::Advance(float unscaledDelta) {
    // The first frame after a resume counts as zero seconds, so that time spent in the background
    // enters neither the play time nor the rate. The frame itself is still counted.
    const float dt = m_frameFromBackground ? 0.0f : unscaledDelta;
    m_frameFromBackground = false;
    m_fpsCheckTimer += dt;
    m_gameTime += dt;
    ++m_fpsFrameCount;
    if (m_fpsCheckTimer < m_fpsCheckInterval) return;
    // With an interval of 1 second, four frames of 0.25 seconds give 4 / 1.0 = 4 fps. The check
    // avoids a division by zero, which an interval of 0 together with a zero-length frame would
    // otherwise cause; the previous rate then stays.
    if (m_fpsCheckTimer > 0) m_fps = static_cast<float>(m_fpsFrameCount) / m_fpsCheckTimer;
    m_fpsCheckTimer = 0;
    m_fpsFrameCount = 0;
}

void InGameProfiler::OnDestroy() {
    if (lowMemoryToken_ != 0) Engine::LowMemory::received().Remove(lowMemoryToken_);
    lowMemoryToken_ = 0;
    // Destroying a later profiler must not clear the slot that the first one still holds.
    if (Registered().get() == this) Registered().reset();
}
