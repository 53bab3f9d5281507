/*
 * Covers the engine code that asks about the machine and the process: processor, memory, battery,
 * heap use, low memory notices, a forced crash and the network route. Parsers get text in the form
 * of Linux's /proc files, so their results do not depend on the machine running the test, while
 * live queries are only held to a plausible range. The device overrides and the low memory handler
 * live in static state shared by the process, so the tests that set them also take them back.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

#include "engine/core/SystemInfo.h"
#include "engine/diagnostics/CrashHelper.h"
#include "engine/diagnostics/HardwareProbe.h"
#include "engine/diagnostics/LowMemory.h"
#include "engine/diagnostics/ManagedHeap.h"
#include "engine/diagnostics/NetworkReachabilityProbe.h"

namespace Engine {
namespace {

TEST(HardwareProbeTest, ReadsProcessorAndMemoryFromItsFiles) {
    // The processor's name stands under "model name" in the x86 text and under "Hardware" in the
    // Arm one, which also has no clock speed line.
    const char* x86 = "processor\t: 0\nmodel name\t: AMD EPYC 7B13\ncpu MHz\t\t: 2449.998\n";
    const char* arm = "processor\t: 0\nBogoMIPS\t: 38.40\nHardware\t: Qualcomm Technologies, Inc SM8450\n";
    EXPECT_EQ(HardwareProbe::ParseProcessorType(x86), "AMD EPYC 7B13");
    EXPECT_EQ(HardwareProbe::ParseProcessorType(arm), "Qualcomm Technologies, Inc SM8450");
    EXPECT_EQ(HardwareProbe::ParseProcessorType(""), "Unknown");
    // 2449.998 is rounded to the nearest MHz; cutting it off would give 2449.
    EXPECT_EQ(HardwareProbe::ParseCpuMHz(x86), 2450);
    EXPECT_EQ(HardwareProbe::ParseCpuMHz(arm), 0);
    // The file counts in kB: 16303412 / 1024 is about 15921.3, reported as 15921.
    EXPECT_EQ(HardwareProbe::ParseMemTotalMB("MemTotal:       16303412 kB\nMemFree: 1 kB\n"), 15921);
    EXPECT_EQ(HardwareProbe::ParseMemTotalMB("garbage"), 0);
}

TEST(HardwareProbeTest, ThisMachineAnswers) {
    EXPECT_GE(SystemInfo::processorCount(), 1);
    EXPECT_GT(SystemInfo::systemMemorySize(), 0);
    EXPECT_NE(SystemInfo::processorType(), "");
    const float battery = SystemInfo::batteryLevel();
    // A level of -1 means that no battery level is known; otherwise it is a fraction from 0 to 1.
    EXPECT_TRUE(battery == -1.0f || (battery >= 0 && battery <= 1)) << battery;
}

TEST(SystemInfoHardwareTest, ADeviceProfileReplacesGraphicsAndBattery) {
    EXPECT_EQ(SystemInfo::graphicsDeviceType(), "Software");
    EXPECT_FALSE(SystemInfo::SupportsAstcBlock(4));
    SystemInfo::SetHardwareOverrides({.graphicsDeviceName = "Adreno (TM) 730",
                                      .graphicsDeviceType = "Vulkan",
                                      .maxTextureSize = 8192,
                                      .astcBlockSizes = std::vector<int>{4, 8},
                                      .batteryLevel = 0.5f});
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Adreno (TM) 730");
    EXPECT_EQ(SystemInfo::maxTextureSize(), 8192);
    EXPECT_TRUE(SystemInfo::SupportsAstcBlock(8));
    EXPECT_FALSE(SystemInfo::SupportsAstcBlock(12));
    EXPECT_EQ(SystemInfo::batteryLevel(), 0.5f);
    // The checks above do not end the test when they fail, so this reset is still reached and
    // later tests see the default graphics values again.
    SystemInfo::ResetOverrides();
    EXPECT_EQ(SystemInfo::maxTextureSize(), 16384);
}

TEST(ManagedHeapTest, FollowsWhatIsAllocated) {
    const std::int64_t before = ManagedHeap::bytesInUse();
    EXPECT_GT(before, 0);
    auto block = std::make_unique<std::vector<char>>(8 << 20, 'x');
    // The vector's storage alone is 8 MiB, so the growth cannot be smaller.
    EXPECT_GE(ManagedHeap::bytesInUse() - before, 8 << 20);
    block.reset();
    // Up to 1 MiB of slack is allowed, since the heap need not return to the exact starting
    // figure.
    EXPECT_LT(ManagedHeap::bytesInUse() - before, 1 << 20);
}

TEST(LowMemoryTest, RaisingReachesEveryHandlerUntilRemoved) {
    int calls = 0;
    // The handler refers to a local variable, so it has to be removed before the test returns.
    const auto token = LowMemory::received().Add([&] { ++calls; });
    LowMemory::Raise();
    LowMemory::received().Remove(token);
    LowMemory::Raise();
    EXPECT_EQ(calls, 1);
}

TEST(CrashHelperDeathTest, EndsTheProcessWithASegmentationFault) {
    // The threadsafe style runs the test binary anew for the child process instead of carrying on
    // from a bare fork, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The crash happens in the child. Only death by this signal passes, not an exit code, and the
    // empty pattern accepts any error output.
    EXPECT_EXIT(CrashHelper::ForceCrash(), ::testing::KilledBySignal(SIGSEGV), "");
}

TEST(NetworkReachabilityProbeTest, TheDefaultRouteSaysHow) {
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
    struct Case {
        std::string rows;
        NetworkReachability expected;
    };
    // A row counts when its destination is 00000000, the default route, and the lowest flag bit,
    // route up, is set: 0003 and 0001 qualify, 0002 does not. The interface name then tells mobile
    // data from a local network. With both present the local one wins, even when listed second.
    // Malformed rows and a table with only its header mean not reachable.
    const Case cases[] = {
        {"eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\n", NetworkReachability::ReachableViaLocalAreaNetwork},
        {"wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\n", NetworkReachability::ReachableViaLocalAreaNetwork},
        {"rmnet_data0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n",
         NetworkReachability::ReachableViaCarrierDataNetwork},
        {"rmnet0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\nwlan0\t00000000\t0101A8C0\t0003\t0\t0\t0\t0\n",
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n", NetworkReachability::NotReachable},
        {"eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\n", NetworkReachability::NotReachable},  // down
        {"eth0\t00000000\t010200C0\tzz\n", NetworkReachability::NotReachable},
        {"", NetworkReachability::NotReachable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkReachabilityProbe::FromRouteTable(header + c.rows), c.expected) << c.rows;
    }
}

}  // namespace
}  // namespace Engine
