/*
 * Compares the reported machine facts with the system's own answer or with a fixed format, then
 * replaces them by overrides. The overrides are shared static state, so the test that sets them
 * resets them at the end and later tests read real values again.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <string>

#include "engine/core/SystemInfo.h"

using Engine::SystemInfo;

namespace {

TEST(SystemInfoTest, OperatingSystemIsKernelNameReleaseAndMachine) {
    utsname info{};
    ASSERT_EQ(uname(&info), 0);
    EXPECT_EQ(SystemInfo::operatingSystem(),
              std::string(info.sysname) + " " + info.release + " " + info.machine);
}

TEST(SystemInfoTest, DeviceIdentifierIsStableFortyHexDigits) {
    const std::string id = SystemInfo::deviceUniqueIdentifier();
    ASSERT_EQ(id.size(), 40u) << id;
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    // A second call must give the same identifier, so it cannot be generated anew each time.
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
}

TEST(SystemInfoTest, DeviceModelIsNeverEmpty) {
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
}

TEST(SystemInfoTest, OverridesReplaceEachFactUntilReset) {
    // The real values are read before any override, to compare against later.
    const std::string model = SystemInfo::deviceModel();
    const std::string id = SystemInfo::deviceUniqueIdentifier();
    const std::string os = SystemInfo::operatingSystem();

    SystemInfo::SetOverrides({.deviceModel = "Pixel 7",
                              .deviceUniqueIdentifier = std::nullopt,
                              .operatingSystem = "Android OS 14 / API-34"});
    EXPECT_EQ(SystemInfo::deviceModel(), "Pixel 7");
    // A nullopt field leaves the real value visible.
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
    EXPECT_EQ(SystemInfo::operatingSystem(), "Android OS 14 / API-34");

    SystemInfo::SetOverrides(
        {.deviceModel = std::nullopt, .deviceUniqueIdentifier = "device-1", .operatingSystem = std::nullopt});
    // Each call replaces the whole set: the model is nullopt this time, so "Pixel 7" from the
    // first call no longer applies.
    EXPECT_EQ(SystemInfo::deviceModel(), model);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "device-1");

    SystemInfo::ResetOverrides();
    EXPECT_EQ(SystemInfo::deviceModel(), model);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
    EXPECT_EQ(SystemInfo::operatingSystem(), os);
}

}  // namespace
