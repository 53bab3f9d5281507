/*
 * Compares what the platform interface reports with a known profile, or with figures read
 * independently from /proc, the file system and the environment. Most tests put a DeviceProfile in
 * place first and then ask through PlatformInterface::Instance(). Where caching matters, a
 * counting or failing host class is registered under the host's name, so a test can tell how often
 * the host was really asked. The later tests cover refused bridge calls, disk figures without a
 * data folder, and questions from several threads while the profile is being replaced.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/FileUtil.h"
#include "engine/core/SystemInfo.h"
#include "shell/sdk/AndroidHost.h"
#include "shell/sdk/JavaRuntime.h"
#include "shell/sdk/PlatformInterfaceAndroid.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/platform/PlatformFixture.h"

// The Android platform interface on the stand-in host: what comes from the profile, what from this
// machine, the log switch, and the host's errors.
namespace {

using AndroidBridge::JavaException;
using NimboSDK::PlatformInterface;
using NimboSDK::PlatformInterfaceAndroid;
using testing::HasSubstr;

class AndroidPlatformTest : public vantle::test::PlatformFixture {
protected:
    // The environment belongs to the whole process, so the variables set by the locale test would
    // otherwise reach the tests that follow.
    ~AndroidPlatformTest() override {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    }

    static PlatformInterface& Platform() { return PlatformInterface::Instance(); }

    // Without a value the key is left out of the profile altogether, which is a different case
    // from a key with an empty string.
    static DeviceProfile ProfileWithLogMeta(std::optional<std::string> value) {
        DeviceProfile profile;
        if (value) profile.meta[PlatformInterfaceAndroid::kLogMetaKey] = *value;
        return profile;
    }

    // A line of /proc, e.g. "VmRSS:" of /proc/self/status, as its first number.
    static std::int64_t ProcNumber(const char* file, const std::string& key) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            // stoll skips the blanks after the key and stops at the unit: "VmRSS:   1234 kB" gives
            // 1234. If no line matches, the result is -1.
            if (line.starts_with(key)) return std::stoll(line.substr(key.size()));
        }
        return -1;
    }
};

TEST_F(AndroidPlatformTest, DeviceFactsComeFromTheProfile) {
    DeviceProfile profile;
    profile.model = "Pixel 7";
    profile.mcc = "310";
    profile.mnc = "260";
    profile.hasNotch = true;
    profile.fcmToken = "fcm:token";
    profile.advertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
    profile.macAddress = "02:00:00:00:00:01";
    profile.deepLink = "vantle://open?level=3";
    profile.installedPackages = {"com.facebook.katana"};
    profile.notificationsEnabled = true;
    UseProfile(profile);

    PlatformInterface& platform = Platform();
    EXPECT_TRUE(platform.IsSystemAndroid());
    EXPECT_FALSE(platform.IsSystemIOS());
    EXPECT_EQ(platform.GetOSName(), "Android");
    EXPECT_EQ(platform.GetDeviceModel(), "Pixel 7");
    // Joined into one string so that a failure shows both codes together.
    EXPECT_EQ(platform.GetMCC() + "/" + platform.GetMNC(), "310/260");
    EXPECT_TRUE(platform.HasNotch());
    EXPECT_EQ(platform.GetFcmToken(), "fcm:token");
    EXPECT_EQ(platform.GetAdvertisingIdentifier(), "38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_EQ(platform.GetMacAddress(), "02:00:00:00:00:01");
    EXPECT_EQ(platform.GetDeeplinkUri(), "vantle://open?level=3");
    EXPECT_TRUE(platform.IsAppInstalled("com.facebook.katana"));
    // The same question for a package left out of the profile, so an answer that is simply true
    // each time would not pass.
    EXPECT_FALSE(platform.IsAppInstalled("com.facebook.orca"));
    EXPECT_TRUE(platform.IsNotificationsEnabled());
}

TEST_F(AndroidPlatformTest, ADefaultProfileHasNoDeepLinkAndKeepsTheEnginesModel) {
    // Read before this test first asks the platform, so the expected value is the engine's own.
    const std::string engineModel = Engine::SystemInfo::deviceModel();
    EXPECT_EQ(Platform().GetDeeplinkUri(), "");
    EXPECT_EQ(Platform().GetDeviceModel(), engineModel);
    EXPECT_FALSE(Platform().IsNotificationsEnabled());
}

TEST_F(AndroidPlatformTest, SystemFactsComeFromThisMachine) {
    PlatformInterface& platform = Platform();
    const std::optional<std::string> release = Engine::ReadFile("/proc/sys/kernel/osrelease");
    ASSERT_TRUE(release);
    // The /proc file ends in a newline and the platform's answer does not, so one is added before
    // comparing.
    EXPECT_EQ(platform.GetOSVersion() + "\n", *release);

    // /proc gives kB, so 1234 becomes 1263616 bytes.
    const std::int64_t rss = ProcNumber("/proc/self/status", "VmRSS:") * 1024;
    // Resident memory can change between the two readings, hence the margin of 4 MiB either way.
    EXPECT_NEAR(static_cast<double>(platform.GetMemoryUsed()), static_cast<double>(rss), 4.0 * 1024 * 1024);

    const auto space = std::filesystem::space(dataDir_);
    EXPECT_EQ(platform.GetTotalDiskSpaceInBytes(), static_cast<std::int64_t>(space.capacity));
    // Free space can change at any moment through other processes, so it is only checked against
    // its limits, while the capacity is compared exactly.
    EXPECT_GT(platform.GetRemainingDiskSpaceInBytes(), 0);
    EXPECT_LE(platform.GetRemainingDiskSpaceInBytes(), platform.GetTotalDiskSpaceInBytes());
}

TEST_F(AndroidPlatformTest, AppDataSizeIsWhatTheDataFolderHolds) {
    // Measured first because the folder may already hold something; the test checks only the
    // growth, 1000 + 24 = 1024 bytes.
    const std::int64_t before = Platform().GetAppDataSize();
    std::filesystem::create_directories(dataDir_ / "cdn" / "deep");
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the size is read. The nested folder checks that subfolders are counted.
    std::ofstream(dataDir_ / "cdn" / "deep" / "a.bin", std::ios::binary) << std::string(1000, 'a');
    std::ofstream(dataDir_ / "b.bin", std::ios::binary) << std::string(24, 'b');
    std::filesystem::create_symlink(dataDir_ / "b.bin", dataDir_ / "link.bin");  // not counted twice
    EXPECT_EQ(Platform().GetAppDataSize(), before + 1024);
}

TEST_F(AndroidPlatformTest, LocaleComesFromTheEnvironmentUnlessTheProfileSetsIt) {
    struct Case {
        const char* lcAll;
        const char* lang;
        std::optional<std::string> profileLocale;
        const char* locale;
        const char* country;
        const char* language;
    };
    // In order: LC_ALL wins over LANG; the encoding and the @ modifier are cut off; the C locale
    // becomes "en" with no country; so does an environment with nothing set; a locale in the
    // profile wins over LC_ALL.
    const Case cases[] = {
        {"fr_CA.UTF-8", "de_DE.UTF-8", std::nullopt, "fr_CA", "CA", "fr"},
        {nullptr, "pt_BR.UTF-8@latin", std::nullopt, "pt_BR", "BR", "pt"},
        {"C.UTF-8", nullptr, std::nullopt, "en", "", "en"},
        {nullptr, nullptr, std::nullopt, "en", "", "en"},
        {"fr_CA.UTF-8", nullptr, "ja_JP", "ja_JP", "JP", "ja"},
    };
    for (const Case& c : cases) {
        for (const auto& [name, value] : {std::pair{"LC_ALL", c.lcAll}, std::pair{"LANG", c.lang}}) {
            // A null entry stands for a variable that is not set, which differs from one set to an
            // empty string.
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        // Might be inherited from the shell that runs the tests, and none of the cases expects it.
        unsetenv("LC_MESSAGES");
        DeviceProfile profile;
        profile.locale = c.profileLocale;
        UseProfile(profile);
        EXPECT_EQ(Platform().GetLocale(), c.locale) << c.locale;
        EXPECT_EQ(Platform().GetCountry(), c.country) << c.locale;
        EXPECT_EQ(Platform().GetCurrentLanguage(), c.language) << c.locale;
    }
}

// One manifest value and the log switch it should give. No `meta` means that the key is absent,
// and `name` becomes the suffix of the test's name.
struct LogFlagCase {
    const char* name;
    std::optional<std::string> meta;
    bool on;
};

// googletest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const LogFlagCase& c, std::ostream* os) {
    *os << c.name;
}

class LogFlagTest : public AndroidPlatformTest, public testing::WithParamInterface<LogFlagCase> {};

TEST_P(LogFlagTest, TheManifestValueIsAskedForOnce) {
    UseProfile(ProfileWithLogMeta(GetParam().meta));
    // Wrapped before the first question, so the count includes the call that fills the cache.
    const auto host = vantle::test::CountingClass::Wrap(PlatformInterfaceAndroid::kHostClass);
    EXPECT_EQ(ProjectConfig::IS_LOG_ENABLED(), GetParam().on);
    EXPECT_EQ(ProjectConfig::IS_LOG_ENABLED(), GetParam().on);
    EXPECT_EQ(Platform().GetLogFlag(), GetParam().on);
    // Three questions through two entry points, yet one call to the host: ProjectConfig and the
    // platform share the remembered answer.
    EXPECT_EQ(host->calls("getMetaValue"), 1);
}

// Only the whole word "true" turns the log on, in any letter case and with blanks around it;
// "truest" rules out a mere prefix match. The names use letters only, as googletest accepts no
// blanks or punctuation in them.
INSTANTIATE_TEST_SUITE_P(
    MetaValues, LogFlagTest,
    testing::Values(LogFlagCase{"Missing", std::nullopt, false}, LogFlagCase{"Empty", "", false},
                    LogFlagCase{"True", "true", true}, LogFlagCase{"AnyCaseAndBlanks", " TRUE\n", true},
                    LogFlagCase{"False", "false", false}, LogFlagCase{"Yes", "yes", false},
                    LogFlagCase{"One", "1", false}, LogFlagCase{"TrueWithTail", "truest", false}),
    [](const testing::TestParamInfo<LogFlagCase>& param) { return std::string(param.param.name); });

TEST_F(AndroidPlatformTest, ALaterChangeOfTheManifestValueIsNotSeen) {
    UseProfile(ProfileWithLogMeta("true"));
    EXPECT_TRUE(Platform().GetLogFlag());
    // The first answer is already remembered, so the new value must not change the switch.
    AndroidHost::Install(ProfileWithLogMeta("false"), dataDir_);
    EXPECT_TRUE(Platform().GetLogFlag());
}

TEST_F(AndroidPlatformTest, AHostFailureReachesTheCallerAndTheLogSwitchStaysOff) {
    auto failing = std::make_shared<vantle::test::FailingHost>();
    AndroidBridge::JavaRuntime::RegisterClass(PlatformInterfaceAndroid::kHostClass, failing);
    PlatformInterface& platform = Platform();
    try {
        // The first question has to throw. Reaching the next line means that the error was lost on
        // the way.
        platform.GetLogFlag();
        ADD_FAILURE() << "the host failure was swallowed";
    } catch (const JavaException& e) {
        EXPECT_THAT(e.what(), HasSubstr("getMetaValue failed"));
    }
    // The second question gives false without asking the host again, which the call count of 1
    // confirms. The count is checked before GetMCC, which goes to the host itself.
    EXPECT_FALSE(platform.GetLogFlag());
    EXPECT_EQ(failing->calls, 1);
    // Only the log switch remembers the failure; other questions still pass the host's error on.
    EXPECT_THROW(platform.GetMCC(), JavaException);
}

TEST_F(AndroidPlatformTest, TheBridgeRefusesWhatTheHostDoesNotHave) {
    AndroidBridge::JavaRuntime::RegisterClass(PlatformInterfaceAndroid::kHostClass, nullptr);
    try {
        // Constructed directly instead of through Instance(), so the error from opening the class
        // is raised inside this try block.
        PlatformInterfaceAndroid platform;
        ADD_FAILURE() << "opened a host class that is not there";
    } catch (const JavaException& e) {
        EXPECT_THAT(e.what(), HasSubstr("ClassNotFoundException: com.lumora.Platform"));
    }

    AndroidBridge::JavaClass host(PlatformInterfaceAndroid::kPlayerClass);
    EXPECT_THROW(host.GetStatic<std::string>("currentActivity"), JavaException);  // an object, not a String
    // Brings back the host class replaced by null above; the next line could not open it
    // otherwise.
    AndroidBridge::JavaRuntime::ResetForTests();
    AndroidBridge::JavaClass platformClass(PlatformInterfaceAndroid::kHostClass);
    // Each pair holds a call the bridge must refuse and part of the message expected: an unknown
    // method, a wrong number of arguments, a wrong argument type, a String in place of the
    // activity, and a wrong return type. Arguments are numbered from 1.
    const std::pair<std::function<void()>, const char*> refusals[] = {
        {[&] { platformClass.CallStatic<std::string>("getNothing"); },
         "NoSuchMethodError: com.lumora.Platform.getNothing"},
        {[&] { platformClass.CallStatic<bool>("isAppInstalled"); },
         "NoSuchMethodError: com.lumora.Platform.isAppInstalled with 0"},
        {[&] { platformClass.CallStatic<bool>("isAppInstalled", std::int64_t{3}); },
         "argument 1 is long, not String"},
        {[&] { platformClass.CallStatic<std::string>("getMetaValue", std::string("x"), std::string("k")); },
         "argument 1 is String, not the activity"},
        {[&] { platformClass.CallStatic<std::int64_t>("getMCC"); }, "getMCC returned String, not long"},
    };
    for (const auto& [call, message] : refusals) {
        try {
            call();
            ADD_FAILURE() << "accepted: " << message;
        } catch (const JavaException& e) {
            EXPECT_THAT(e.what(), HasSubstr(message));
        }
    }
}

TEST_F(AndroidPlatformTest, WithoutADataFolderTheDiskFiguresFail) {
    AndroidHost::ResetForTests();
    // A missing folder must show as an exception, not as a figure such as 0 that a caller could
    // take for a real size.
    EXPECT_THROW(Platform().GetAppDataSize(), JavaException);
    EXPECT_THROW(Platform().GetRemainingDiskSpaceInBytes(), JavaException);
}

TEST_F(AndroidPlatformTest, OtherThreadsMayAskWhileTheProfileChanges) {
    DeviceProfile first = ProfileWithLogMeta("true");
    first.mcc = "310";
    // A copy of the first profile, so both have the log value "true" and only the mcc differs. The
    // flag must then be true whichever profile is in place.
    DeviceProfile second = first;
    second.mcc = "208";
    UseProfile(first);
    const auto host = vantle::test::CountingClass::Wrap(PlatformInterfaceAndroid::kHostClass);
    PlatformInterface& platform = Platform();

    // The threads only count bad answers, and the one expectation is checked after they have been
    // joined.
    std::atomic<int> wrong{0};
    std::vector<std::thread> askers;
    for (int t = 0; t < 4; ++t) {
        askers.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                const std::string mcc = platform.GetMCC();
                // Either code is right, since the profile may change at any time; a mixture of the
                // two or an empty string is not.
                if ((mcc != "310" && mcc != "208") || !platform.GetLogFlag() || platform.GetAppDataSize() < 0)
                    ++wrong;
            }
        });
    }
    // Swaps the two profiles while the askers run: even rounds install `second`, odd ones `first`.
    for (int i = 0; i < 200; ++i) AndroidHost::Install(i % 2 ? first : second, dataDir_);
    for (std::thread& asker : askers) asker.join();
    EXPECT_EQ(wrong.load(), 0);
    // Four threads may ask for the flag at the same moment, and still only one of them may reach
    // the host.
    EXPECT_EQ(host->calls("getMetaValue"), 1);
    // The mcc is not remembered: 4 threads times 200 rounds make 800 calls. The full count also
    // shows that the counting wrapper stays in place when Install changes the profile.
    EXPECT_EQ(host->calls("getMCC"), 800);
}

}  // namespace
