/*
 * Starts the player as a separate process with a device profile and judges it by exit code and
 * printed text. Each test hands Exec a Lua script that logs the client header; Exec saves it in
 * the test's temporary folder and builds the command line around it. The expected header combines
 * profile values with the country and language of the locale that Exec sets.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "shell/sdk/DeviceProfile.h"
#include "shell/sdk/MachineFacts.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

// vantle-player with a device profile, run as the built binary on the demo package placed beside it.
namespace {

using testing::HasSubstr;

class PlayerDeviceTest : public ::testing::Test {
protected:
    // Runs a script with --exec under a fixed locale; extra options go before it.
    vantle::test::CommandResult Exec(const std::string& script, const std::string& options = "") {
        const auto file = temp_ / "script.lua";
        // The stream is a temporary that closes at the end of this statement, so the script is on
        // disk before the player opens it.
        std::ofstream(file) << script;
        // --seconds bounds a script that never ends.
        const std::string command = "env -u LC_ALL -u LC_MESSAGES LANG=de_AT.UTF-8 " +
                                    std::string(VANTLE_PLAYER) + " --fps -1 --seconds 20 --data-dir '" +
                                    (temp_ / "data").string() + "' " + options + " --exec '" + file.string() +
                                    "'";
        // LC_ALL and LC_MESSAGES would take precedence over LANG, so both are unset; de_AT then
        // yields the AT and de in the header.
        return vantle::test::RunCommand(command);
    }

    static constexpr const char* kPrintHeader =
        "CS.Engine.Debug.Log('[header] ' .. "
        "CS.ProjectConfig.GenerateClientHeader(CS.ProjectConfig.CLIENT_CODE_VERSION))";

    vantle::test::TempDir temp_;
};

TEST_F(PlayerDeviceTest, TheHeaderComesFromThePackagesProfileAndThisMachine) {
    const DeviceProfile profile = DeviceProfile::Load(VANTLE_DEMO_PACKAGE "/device.json");
    const vantle::test::CommandResult result = Exec(kPrintHeader);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr("[header] ver(1.0);game(vantle#C60#1.34.0#abroad);device(Android#" +
                                         profile.model + "#stock#" + MachineFacts::OsRelease() +
                                         ");system(AT#" + profile.mcc + profile.mnc + "#de)"));
}

TEST_F(PlayerDeviceTest, DeviceChoosesAnotherProfile) {
    const auto device = temp_ / "tablet.json";
    // The json delimiter is needed because the model's (5G)" would end a plain raw string. Its #
    // and brackets reach the header unchanged, 262 and 01 join to 26201, and osVersion 14 appears
    // where the test above expects the machine's release.
    std::ofstream(device) << R"json({"model": "Tab#S9 (5G)", "mcc": "262", "mnc": "01", "osVersion": "14",
                                     "meta": {"merge.log.enable": "false"}})json";
    const vantle::test::CommandResult result =
        Exec(std::string(kPrintHeader) +
                 "\nCS.Engine.Debug.LogError('[log] ' .. tostring(CS.ProjectConfig.IS_LOG_ENABLED))",
             "--device '" + device.string() + "'");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr("[header] ver(1.0);game(vantle#C60#1.34.0#abroad);"
                                         "device(Android#Tab#S9 (5G)#stock#14);system(AT#26201#de)"));
    EXPECT_THAT(result.output, HasSubstr("[log] false"));
}

TEST_F(PlayerDeviceTest, ABadProfileStopsTheRunNamingTheKey) {
    const auto device = temp_ / "bad.json";
    std::ofstream(device) << R"({"hasNotch": "sometimes"})";
    const vantle::test::CommandResult result = Exec(kPrintHeader, "--device '" + device.string() + "'");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_THAT(result.output, HasSubstr("bad.json: hasNotch: expected true or false"));
    // No header in the output means the script never got to run.
    EXPECT_THAT(result.output, testing::Not(HasSubstr("[header]")));
}

}  // namespace
