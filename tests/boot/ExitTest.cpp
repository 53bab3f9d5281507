/*
 * Checks that ApplicationManager::Exit informs Lua before it returns and requests the quit with or
 * without a running Lua runtime.
 */
#include <gtest/gtest.h>

#include "shell/boot/ApplicationManager.h"
#include "shell/boot/LuaBindings.h"
#include "shell/lua/LuaEnvBinders.h"
#include "tests/lua_host/LuaHostFixture.h"

namespace vantle::test {
namespace {

// The Lua runtime with the boot's bindings; the fixture's entry script records what reaches Lua.
class ExitTest : public LuaHostFixture {
protected:
    ExitTest() {
        // The binder list is process-wide, so a function-local static adds BindBoot once however
        // many tests construct the fixture.
        static const bool bound = [] {
            LuaEnvBinders::Add(&BindBoot);
            return true;
        }();
        (void)bound;
        ApplicationManager::Register();
    }
};

TEST_F(ExitTest, ExitFromLuaTellsLuaOfFocusLossThenPauseBeforeTheEngineQuits) {
    Initialize();
    // Drops whatever start-up recorded, leaving only the calls caused by Exit.
    ClearCalls();
    Run("CS.ApplicationManager.Exit(); record('Exit returned')");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"focus false", "pause true", "Exit returned"}));
    EXPECT_TRUE(runtime().quitRequested());
}

TEST_F(ExitTest, ExitWithoutTheLuaRuntimeStillQuits) {
    ApplicationManager::Exit();
    EXPECT_TRUE(runtime().quitRequested());
}

}  // namespace
}  // namespace vantle::test
