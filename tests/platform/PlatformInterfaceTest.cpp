/*
 * Tests PlatformInterface without a subclass: its fixed defaults, the answers it takes from the
 * engine, and GetLocalIP(). The address search is fed through a constructor argument that lists
 * interfaces, so most cases use invented networks, and the captured log shows each step of the
 * search. The final test uses the machine's real interfaces and compares the result with the ip
 * tool, skipping itself where that tool can't be used.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/SystemInfo.h"
#include "shell/sdk/PlatformInterface.h"
#include "tests/platform/PlatformFixture.h"

// The base platform interface: its defaults, the engine-backed answers and the local address search.
namespace {

using NimboSDK::AddressFamily;
using NimboSDK::NetworkInterface;
using NimboSDK::PlatformInterface;

class PlatformInterfaceTest : public vantle::test::PlatformFixture {
protected:
    // Picks the address search's own lines out of the engine log, in the order they were written,
    // so that unrelated messages don't disturb the comparisons.
    std::vector<std::string> LocalIpLines() const {
        std::vector<std::string> lines;
        for (const auto& line : log_) {
            if (line.message.starts_with("GetLocalIP:")) lines.push_back(line.message);
        }
        return lines;
    }

    // Builds a separate platform whose interface list is fixed, leaving the shared instance alone.
    static std::string LocalIpOf(std::vector<NetworkInterface> interfaces) {
        PlatformInterface platform([interfaces] { return interfaces; });
        return platform.GetLocalIP();
    }
};

TEST_F(PlatformInterfaceTest, TheBaseAnswersWithItsDefaults) {
    PlatformInterface base;
    // The last entry joins eight answers into one string, which equals "" only if each of them is
    // empty.
    const std::pair<std::string, std::string> texts[] = {
        {base.GetLocale(), "zh_CN"},
        {base.GetCountry(), "CN"},
        {base.GetCurrentLanguage(), "zh_CN"},
        {base.GetMCC() + base.GetMNC() + base.GetVendorIDFromKeychain() + base.GetAdvertisingIdentifier() +
             base.GetIMEI() + base.GetMacAddress() + base.GetFcmToken() + base.GetDeeplinkUri(),
         ""},
    };
    for (const auto& [answer, expected] : texts) EXPECT_EQ(answer, expected);
    const std::pair<std::int64_t, const char*> figures[] = {
        {base.GetMemoryUsed(), "memory used"},
        {base.GetRemainingDiskSpaceInBytes(), "disk left"},
        {base.GetTotalDiskSpaceInBytes(), "disk total"},
        {base.GetAppDataSize(), "app data"}};
    for (const auto& [figure, name] : figures) EXPECT_EQ(figure, 0) << name;
    EXPECT_FALSE(base.IsSystemIOS());
    EXPECT_FALSE(base.IsSystemAndroid());
    EXPECT_EQ(base.GetChannel(), 60);
    EXPECT_FALSE(base.HasNotch());
    EXPECT_FALSE(base.IsAppInstalled("com.android.vending"));
    EXPECT_TRUE(base.GetLogFlag());
    EXPECT_FALSE(base.IsNotificationsEnabled());
}

TEST_F(PlatformInterfaceTest, EngineFactsComeFromTheEngine) {
    PlatformInterface base;
    const std::string id = base.GetVendorID();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{40}"))) << id;
    EXPECT_EQ(base.GetAndroidDeviceID(), id);
    // Put in place after base was created, so the expectations below also show that the engine is
    // asked at the time of the call. Name and version both return the whole operating system
    // string, "Linux 9".
    Engine::SystemInfo::SetOverrides(
        {.deviceModel = "Bench Rig", .deviceUniqueIdentifier = {}, .operatingSystem = "Linux 9"});
    EXPECT_EQ(base.GetDeviceModel(), "Bench Rig");
    EXPECT_EQ(base.GetOSName(), "Linux 9");
    EXPECT_EQ(base.GetOSVersion(), "Linux 9");
    EXPECT_EQ(base.GetPackageName(), "com.lumora.vantle");
    base.SetString2Clipboard("copied #1");
    EXPECT_EQ(Engine::Application::systemCopyBuffer(), "copied #1");
    Engine::Application::SetSystemCopyBuffer("from the system");
    EXPECT_EQ(base.GetStringFromClipboard(), "from the system");
}

TEST_F(PlatformInterfaceTest, UuidsAreRandomVersion4InTheHyphenatedLowerCaseForm) {
    PlatformInterface base;
    // The 4 that opens the third group is the UUID version, and 8, 9, a or b at the start of the
    // fourth marks the standard variant.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 32; ++i) {
        const std::string uuid = base.GenerateUUID();
        EXPECT_TRUE(std::regex_match(uuid, form)) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 32u);
}

TEST_F(PlatformInterfaceTest, TrackingPermissionIsGrantedBeforeTheRequestReturnsOnTheCallersThread) {
    PlatformInterface base;
    // Optional, so that a callback that never ran can be told apart from one that reported false.
    std::optional<bool> status;
    std::thread::id thread;
    base.RequestATTPermission([&](bool granted) {
        status = granted;
        thread = std::this_thread::get_id();
    });
    EXPECT_EQ(status, true);
    EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(PlatformInterfaceTest, LoopbackOnlyGivesNoAddress) {
    EXPECT_EQ(LocalIpOf({{"lo", {{AddressFamily::IPv4, "127.0.0.1"}, {AddressFamily::IPv6, "::1"}}}}), "");
    EXPECT_THAT(LocalIpLines(), testing::ElementsAre("GetLocalIP:"));
}

TEST_F(PlatformInterfaceTest, TheLastNonLoopbackIpv4AddressWins) {
    EXPECT_EQ(LocalIpOf({{"lo", {{AddressFamily::IPv4, "127.0.0.1"}}},
                         {"eth0", {{AddressFamily::IPv4, "10.0.0.5"}, {AddressFamily::IPv6, "fe80::1"}}},
                         {"wlan0", {{AddressFamily::IPv6, "fd00::7"}, {AddressFamily::IPv4, "192.168.1.7"}}},
                         {"lo2", {{AddressFamily::IPv4, "127.0.0.1"}}}}),
              "192.168.1.7");
    // Each IPv4 address logs the result so far; loopback keeps the previous one.
    EXPECT_THAT(LocalIpLines(), testing::ElementsAre("GetLocalIP:", "GetLocalIP:10.0.0.5",
                                                     "GetLocalIP:192.168.1.7", "GetLocalIP:192.168.1.7"));
}

// An interface with no addresses at all is accepted too, and the search ends without a log line.
TEST_F(PlatformInterfaceTest, Ipv6AddressesAreSkipped) {
    EXPECT_EQ(LocalIpOf({{"eth0", {{AddressFamily::IPv6, "2001:db8::1"}}}, {"empty", {}}}), "");
    EXPECT_TRUE(LocalIpLines().empty());
}

TEST_F(PlatformInterfaceTest, AFailureToListTheInterfacesReachesTheCaller) {
    PlatformInterface platform([]() -> std::vector<NetworkInterface> {
        throw std::system_error(std::make_error_code(std::errc::too_many_files_open), "getifaddrs");
    });
    EXPECT_THROW(platform.GetLocalIP(), std::system_error);
}

// `ip -4 -o addr` of iproute2: the IPv4 addresses by interface, in the kernel's order.
std::optional<std::vector<std::string>> IpToolAddresses() {
    // The shell's error output is discarded so that a missing tool doesn't clutter the test log.
    // popen itself succeeds in that case; the failure shows in the exit status.
    FILE* pipe = popen("ip -4 -o addr show 2>/dev/null", "r");
    if (!pipe) return std::nullopt;
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // A non-zero status, such as the shell's 127 for an unknown command, gives nullopt and leads
    // to a skip. An empty list means that the tool ran and found no IPv4 address.
    if (pclose(pipe) != 0) return std::nullopt;
    std::vector<std::string> addresses;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, std::regex(R"(inet (\d+\.\d+\.\d+\.\d+)/)")))
            addresses.push_back(match[1]);
    }
    return addresses;
}

TEST_F(PlatformInterfaceTest, OnThisMachineTheLastNonLoopbackAddressOfTheRealInterfacesIsFound) {
    const auto listed = IpToolAddresses();
    if (!listed) GTEST_SKIP() << "the ip tool is not available to cross-check";
    std::string expected;
    // Each later address replaces the earlier one, the same last-one-wins rule as in GetLocalIP();
    // with loopback alone, expected stays empty.
    for (const std::string& address : *listed) {
        if (address != "127.0.0.1") expected = address;
    }
    EXPECT_EQ(PlatformInterface().GetLocalIP(), expected);

    const auto interfaces = NimboSDK::SystemNetworkInterfaces();
    const auto lo =
        std::find_if(interfaces.begin(), interfaces.end(), [](auto& i) { return i.name == "lo"; });
    // Has to be a fatal check, because the next statement dereferences lo.
    ASSERT_NE(lo, interfaces.end());
    EXPECT_THAT(lo->addresses,
                testing::Contains(testing::Field(&NimboSDK::InterfaceAddress::text, "127.0.0.1")));
}

}  // namespace
