/*
 * Starts the player as a separate process on a small Lua script and judges it by exit code and
 * captured output. Exec writes the script into the test's own temporary folder and runs the
 * command. Conditions that only the running game can see are asserted inside the script, so a
 * failed one ends the run with an error, and the exit code check prints the whole output.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

// vantle-player --exec, run as the built binary on the demo package placed beside it.
namespace {

using testing::HasSubstr;

class PlayerExecTest : public ::testing::Test {
protected:
    vantle::test::CommandResult Exec(const std::string& script) {
        const auto file = temp_ / "script.lua";
        // The temporary stream closes at the end of this statement, so the whole script is on disk
        // before the player starts.
        std::ofstream(file) << script;
        // --seconds bounds a script that never ends.
        const std::string command = std::string(VANTLE_PLAYER) + " --fps -1 --seconds 20 --data-dir '" +
                                    (temp_ / "data").string() + "' --exec '" + file.string() + "'";
        return vantle::test::RunCommand(command);
    }

    vantle::test::TempDir temp_;
};

TEST_F(PlayerExecTest, AScriptThatEndsLetsThePlayerExitZeroAfterTheTeardown) {
    const vantle::test::CommandResult result = Exec(R"lua(
        for _, name in ipairs({"LuaUpdate", "LuaFixedUpdate", "LuaLateUpdate", "LuaDestroy", "LuaOnApplicationFocus",
                               "LuaOnApplicationPause", "CreateLuaComponentByName", "Awake", "HostCallLuaMethod"}) do
            assert(type(_G[name]) == "function", name .. " is not defined by the entry script")
        end
        local first = CS.Engine.Time.frameCount
        WaitFor(0.1)
        assert(CS.Engine.Time.frameCount > first)
        CS.Engine.Debug.Log("[exec] finished " .. json.encode({initialized = CS.LuaManager.Instance.Initialized}))
    )lua");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr("[exec] finished {\"initialized\":true}"));
    EXPECT_THAT(result.output, HasSubstr("[Demo] Lua stops after"));  // the manager's teardown ran
}

// The booted player's game, paused and resumed from a script: frames go on, game time does not.
TEST_F(PlayerExecTest, AScriptPausesAndResumesThePlayer) {
    // WaitFor() without a time waits one frame: five of them add 5 to frameCount and nothing to
    // time. The first frame after the resume adds nothing either, so the pause does not show up as
    // a jump.
    const vantle::test::CommandResult result = Exec(R"lua(
        WaitFor(0.05)
        CS.LuaManager.SetApplicationPaused(true)
        assert(CS.LuaManager.applicationPaused)
        local time, frame = CS.Engine.Time.time, CS.Engine.Time.frameCount
        for _ = 1, 5 do WaitFor() end
        assert(CS.Engine.Time.frameCount == frame + 5 and CS.Engine.Time.time == time, "time moved while paused")
        CS.LuaManager.SetApplicationPaused(false)
        WaitFor()
        assert(CS.Engine.Time.time == time, "the first frame after the pause added time")
        WaitFor(0.05)
        CS.Engine.Debug.Log("[exec] resumed " .. tostring(CS.LuaManager.applicationPaused))
    )lua");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr("[exec] resumed false"));
}

TEST_F(PlayerExecTest, ALuaErrorPrintsItsMessageAndTracebackAndFailsTheRun) {
    const vantle::test::CommandResult result =
        Exec("local function inner() error('exec failed on purpose') end\nWaitFor()\ninner()\n");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_THAT(result.output, HasSubstr("script.lua:1: exec failed on purpose"));
    EXPECT_THAT(result.output, HasSubstr("stack traceback:"));
    EXPECT_THAT(result.output, HasSubstr("in local 'inner'"));
}

// A compile error ends with the same exit code 1 as a runtime error; the text tells them apart.
TEST_F(PlayerExecTest, AScriptThatDoesNotCompileFailsTheRun) {
    const vantle::test::CommandResult result = Exec("local x = = 1");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_THAT(result.output, HasSubstr("unexpected symbol"));
}

}  // namespace
