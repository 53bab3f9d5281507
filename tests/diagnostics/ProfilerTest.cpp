/*
 * Checks the frame-rate, memory and hardware figures of InGameProfiler and the text, colours and
 * draw commands of PerformanceInfo on an engine started by the fixture. Tests that need a profiler
 * put one on a GameObject, advance time with Step and then read the static getters, which go
 * through the first profiler created. Hardware figures are steered from outside, by SystemInfo
 * overrides or an installed DeviceProfile. Those settings are static state, so each test that
 * changes them puts defaults back at its end.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SystemInfo.h"
#include "engine/diagnostics/LowMemory.h"
#include "engine/render/GUI.h"
#include "shell/diagnostics/InGameProfiler.h"
#include "shell/diagnostics/PerformanceInfo.h"
#include "shell/foundation/CrashReportLog.h"
#include "shell/sdk/AndroidHost.h"
#include "shell/sdk/DeviceProfile.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {
namespace {

class ProfilerTest : public EngineFixture {
protected:
    ProfilerTest() { StartEngine(); }
};

TEST_F(ProfilerTest, FrameRateAndGameTimeSkipTheFrameAfterAPause) {
    auto* profiler = Engine::GameObject::Create("P")->AddComponent<InGameProfiler>();
    // 62 steps of 1/60 s come to about 1.03 s, so a little more than one whole second of play has
    // passed.
    for (int i = 0; i < 62; ++i) Step(1.0 / 60);
    EXPECT_NEAR(InGameProfiler::fps(), 60.0f, 1.5f);
    EXPECT_EQ(InGameProfiler::roundFps(), 60);
    Engine::Application::InjectPause(true);
    Step(300);  // a long spell in the background
    Engine::Application::InjectPause(false);
    for (int i = 0; i < 62; ++i) Step(1.0 / 60);
    // Both runs together are 124 frames. With the frame after the pause left out, 123/60 = 2.05 s
    // remain, which reads as 2 whole seconds.
    EXPECT_EQ(InGameProfiler::gameTime(), 2);
    EXPECT_NEAR(InGameProfiler::fps(), 60.0f, 1.5f);
    EXPECT_NEAR(profiler->m_gameTime, 2.05, 0.05);  // the 300 s in the background count for nothing
}

TEST_F(ProfilerTest, ALaterProfilerDoesNotReplaceTheFirst) {
    auto* first = Engine::GameObject::Create("P1")->AddComponent<InGameProfiler>();
    auto* second = Engine::GameObject::Create("P2")->AddComponent<InGameProfiler>();
    EXPECT_EQ(InGameProfiler::s_inst(), first);
    Engine::Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(InGameProfiler::s_inst(), first);
    Engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(InGameProfiler::s_inst(), nullptr);
    // With no profiler left the static getters answer zero instead of reading through a null
    // instance.
    EXPECT_EQ(InGameProfiler::fps(), 0.0f);
    EXPECT_EQ(InGameProfiler::gameTime(), 0);
}

TEST_F(ProfilerTest, LowMemoryGoesToTheLogAndTheCrashReporter) {
    std::vector<std::string> crashLog;
    CrashReportLog::Install([&](const std::string& line) { crashLog.push_back(line); });
    Engine::GameObject::Create("P")->AddComponent<InGameProfiler>();
    Step();
    Engine::LowMemory::Raise();
    // The installed handler refers to the local crashLog, so it is replaced before that vector
    // goes out of scope.
    CrashReportLog::Install({});
    EXPECT_EQ(crashLog, std::vector<std::string>{"Low memory warning received."});
    EXPECT_TRUE(Logged("Low memory warning received."));
}

TEST_F(ProfilerTest, FiguresAreThoseOfTheEngine) {
    EXPECT_GT(InGameProfiler::monoMemory(), 0);
    EXPECT_GT(InGameProfiler::processorCount(), 0);
    EXPECT_GT(InGameProfiler::systemMem(), 0);
    EXPECT_EQ(InGameProfiler::astcSupport(), 0);
    Engine::SystemInfo::SetHardwareOverrides({.graphicsDeviceName = std::nullopt,
                                              .graphicsDeviceType = std::nullopt,
                                              .maxTextureSize = std::nullopt,
                                              .astcBlockSizes = std::vector<int>{12, 4},
                                              .batteryLevel = 0.125f});
    // Each block size has its own bit, whatever the order of the list: 12 sets bit 0 and 4 sets
    // bit 5.
    EXPECT_EQ(InGameProfiler::astcSupport(), 0b100001);
    EXPECT_EQ(InGameProfiler::batteryLevel(), 12);  // 12.5 to the even neighbour
    Engine::SystemInfo::ResetOverrides();
    EXPECT_EQ(InGameProfiler::RoundHalfEven(2.5f), 2);
    EXPECT_EQ(InGameProfiler::RoundHalfEven(3.5f), 4);
}

TEST_F(ProfilerTest, OverlayColoursFollowTheThresholds) {
    struct Case {
        int fps;
        Engine::Color color;
    };
    const Engine::Color green{0, 1, 0, 1}, red{1, 0, 0, 1};
    // The cases sit on both sides of each limit: 55 is the lowest green rate, 30 the lowest yellow
    // one.
    for (const Case& c : {Case{55, green}, Case{54, PerformanceInfo::kYellow}, Case{30, PerformanceInfo::kYellow},
                          Case{29, red}}) {
        EXPECT_EQ(PerformanceInfo::FpsColor(c.fps), c.color) << c.fps;
    }
    // The limits are 500 and 650 times 1048576 bytes, and each limit itself already belongs to the
    // worse colour.
    EXPECT_EQ(PerformanceInfo::MemColor(524287999), green);
    EXPECT_EQ(PerformanceInfo::MemColor(524288000), PerformanceInfo::kYellow);
    EXPECT_EQ(PerformanceInfo::MemColor(681574399), PerformanceInfo::kYellow);
    EXPECT_EQ(PerformanceInfo::MemColor(681574400), red);
    // The first figure is in bytes and is cut to whole megabytes, so the 5 extra bytes vanish.
    // 12.25 becomes 12.3, a tie rounded up and not to the even digit.
    EXPECT_EQ(PerformanceInfo::MemText(3 * 1048576 + 5, 12.25, 1.5), "3 /12.3 /1.50mb");
}

TEST_F(ProfilerTest, OverlayShowsThreadsAndMemoryOnlyWhenAsked) {
    auto* info = Engine::GameObject::Create("Perf")->AddComponent<PerformanceInfo>();
    Step();
    EXPECT_FALSE(info->memThreadInfoShown());
    EXPECT_EQ(Engine::GUI::commands().size(), 2u);  // backdrop and frame rate
    info->SetFpsOnly(false);
    Step();
    EXPECT_TRUE(info->memThreadInfoShown());
    EXPECT_NE(info->memReadout().text.find("mb"), std::string::npos);
    EXPECT_NE(info->threadReadout().text.find(" / "), std::string::npos);
    // The two readouts add one command each. The total is 4 and not 2 + 4, so the list covers just
    // the latest frame.
    EXPECT_EQ(Engine::GUI::commands().size(), 4u);
}

TEST_F(ProfilerTest, TheDeviceProfileGivesTheGraphicsAndBatteryFigures) {
    AndroidHost::Install(DeviceProfile::Parse(R"({"gpu": "Mali-G710", "gpuType": "Vulkan", "maxTextureSize": 8192,
                                                  "astcBlocks": [4, 8], "batteryLevel": 0.82})",
                                              "device.json"),
                         dataDir_);
    EXPECT_EQ(InGameProfiler::gpu(), "Mali-G710");
    EXPECT_EQ(InGameProfiler::gpuType(), "Vulkan");
    EXPECT_EQ(InGameProfiler::maxTextureSize(), 8192);
    EXPECT_EQ(InGameProfiler::astcSupport(), (1 << 2) | (1 << 5));
    EXPECT_EQ(InGameProfiler::batteryLevel(), 82);
    // These are well-formed JSON with values out of range: an unknown block size, a battery level
    // above 1 and an empty texture size.
    for (const char* bad : {R"({"astcBlocks": [7]})", R"({"batteryLevel": 2})", R"({"maxTextureSize": 0})"}) {
        EXPECT_THROW(DeviceProfile::Parse(bad, "device.json"), DeviceProfileError) << bad;
    }
    AndroidHost::Install(DeviceProfile::Defaults(), dataDir_);
    EXPECT_EQ(InGameProfiler::gpuType(), "Software");
}

}  // namespace
}  // namespace vantle::test
