/*
 * Runs Lua snippets against the CS tables that BindStartup() and BindPlatform() fill, and compares
 * what the scripts see with the C++ side. Run() executes a snippet, Eval() brings one value back
 * and ErrorOf() turns a raised error into text. A failed assert inside a snippet surfaces as an
 * exception from Run() and so fails the test. Writes made by scripts are checked through
 * ProjectConfig and PlayerPrefs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/PlayerPrefs.h"
#include "scripting/lua/LuaCoroutine.h"
#include "scripting/lua/LuaEnv.h"
#include "scripting/lua/LuaException.h"
#include "scripting/lua/Stack.h"
#include "shell/sdk/JavaRuntime.h"
#include "shell/sdk/LuaBindings.h"
#include "shell/sdk/PlatformInterfaceAndroid.h"
#include "shell/startup/LuaBindings.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/platform/PlatformFixture.h"

// What the scripts see of ProjectConfig and the platform interface, driven by real Lua code.
namespace {

using testing::HasSubstr;

class LuaExposureTest : public vantle::test::PlatformFixture {
protected:
    // The base fixture has already started the engine and env_ exists by the time this body runs,
    // so the profile can be swapped and the bindings added here.
    LuaExposureTest() {
        DeviceProfile profile;
        profile.mcc = "440";
        profile.mnc = "10";
        profile.installedPackages = {"jp.naver.line.android"};
        profile.meta["merge.log.enable"] = "true";
        UseProfile(profile);
        Scripting::BindCoroutineSupport(env_);  // startup's load handle is an async operation
        BindStartup(env_);
        BindPlatform(env_);
    }

    void Run(const std::string& code) { env_.DoString(code, "test"); }

    template <typename T>
    T Eval(const std::string& code) {
        // The code becomes a function body, so it needs its own return, and a Lua line comment at
        // its end would swallow the closing "end)()". The value travels through the global
        // "result", which the next Eval() overwrites.
        Run("result = (function() " + code + " end)()");
        lua_getglobal(env_.state(), "result");
        // Must be read before the pop, while the value is still on the stack; the pop then leaves
        // the stack at the height it had before.
        T value = Scripting::Stack<T>::Get(env_.state(), -1);
        lua_pop(env_.state(), 1);
        return value;
    }

    // An empty result means the code ran without an error. Only LuaException is caught; other
    // exceptions go on to the test.
    std::string ErrorOf(const std::string& code) {
        try {
            Run(code);
        } catch (const Scripting::LuaException& e) {
            return e.message();
        }
        return "";
    }

    // Declared in the derived class, so the Lua state is destroyed before the fixture's destructor
    // resets the platform and the bridge.
    Scripting::LuaEnv env_;
};

TEST_F(LuaExposureTest, ScriptsReadTheProjectConfiguration) {
    Run(R"lua(
        local C = CS.ProjectConfig
        assert(C.IS_TEST_MODE == false)
        assert(C.IS_LOG_ENABLED == true)
        assert(C.CLIENT_INPACK_VERSION == "1.34.0")
        assert(C.NET_CLIENT_HEADER_KEY == "Game-Client")
        assert(C.CLIENT_CODE_VERSION == "1.34.0")
        assert(C.BUILD_TIME == "Tue, 12 Dec 2023 12:59:36 GMT")
        assert(C.CHANGE_USER_LAST_HOTFIX_FOLDER == "")
        assert(C.IsAbroadVersion() == true)
    )lua");
    EXPECT_EQ(Eval<std::string>("return CS.ProjectConfig.GenerateClientHeader('1.34.9')"),
              ProjectConfig::GenerateClientHeader("1.34.9"));
    EXPECT_THAT(Eval<std::string>("return CS.ProjectConfig.GenerateClientHeader('1.34.9')"),
                HasSubstr("game(vantle#C60#1.34.9#abroad);device(Android#"));
}

TEST_F(LuaExposureTest, ScriptsWriteTheWritableMembers) {
    // The user comes first because writing REMOTE_HOTFIX_FOLDER stamps the record with it, giving
    // "1.34.0#1.34.2#1001".
    Engine::PlayerPrefs::SetInt(ProjectConfig::UserIdForHostKey, 1001);
    Run(R"lua(
        local C = CS.ProjectConfig
        C.CLIENT_CODE_VERSION = "1.34.6"
        C.REMOTE_HOTFIX_FOLDER = "1.34.2"
        C.BUILD_TIME = "Wed, 13 Dec 2023 08:00:00 GMT"
        C.CHANGE_USER_LAST_HOTFIX_FOLDER = "1.30.1"
        assert(C.REMOTE_HOTFIX_FOLDER == "1.34.2")
    )lua");
    EXPECT_EQ(ProjectConfig::CLIENT_CODE_VERSION(), "1.34.6");
    EXPECT_EQ(Engine::PlayerPrefs::GetString(ProjectConfig::RemoteHotfixFolderKey), "1.34.0#1.34.2#1001");
    EXPECT_EQ(ProjectConfig::BUILD_TIME(), "Wed, 13 Dec 2023 08:00:00 GMT");
    EXPECT_EQ(ProjectConfig::CHANGE_USER_LAST_HOTFIX_FOLDER(), "1.30.1");
    Run("CS.ProjectConfig.CLIENT_CODE_VERSION = ''");
    EXPECT_EQ(Eval<std::string>("return CS.ProjectConfig.CLIENT_CODE_VERSION"), "1.34.0");
}

// Two kinds of closed member: assigning to a read-only one raises an error, while a hidden one
// simply reads as nil.
TEST_F(LuaExposureTest, ReadOnlyAndHiddenMembersStayOutOfReach) {
    for (const char* member :
         {"IS_TEST_MODE", "IS_LOG_ENABLED", "CLIENT_INPACK_VERSION", "NET_CLIENT_HEADER_KEY"}) {
        EXPECT_THAT(ErrorOf(std::string("CS.ProjectConfig.") + member + " = 'x'"),
                    HasSubstr("no writable static member"))
            << member;
    }
    EXPECT_TRUE(Eval<bool>(R"lua(
        local C = CS.ProjectConfig
        return C.PROJECT_ID == nil and C.GAME_TOKEN == nil and C.RemoteHotfixFolderKey == nil
            and C.UserIdForHostKey == nil and C.SaveCacheRemoteHotfixFolder == nil and C.SetTestMode == nil)lua"));
}

// The callback must run before RequestATTPermission() returns, or granted would still be nil at
// the assert. The memory figure is checked with math.type because a float would pass the
// comparison with 0. The UUID's 36 characters are 32 hex digits and 4 hyphens.
TEST_F(LuaExposureTest, ScriptsAskThePlatformThroughItsInstance) {
    Run(R"lua(
        local P = CS.NimboSDK.PlatformInterface.Instance
        assert(P == CS.NimboSDK.PlatformInterface.Instance)
        assert(P:IsSystemAndroid() and not P:IsSystemIOS())
        assert(P:GetChannel() == CS.NimboSDK.Channels.GOOGLEPLAY and CS.NimboSDK.Channels.IOS_GLOBAL == 61)
        assert(P:GetMCC() .. P:GetMNC() == "44010")
        assert(P:IsAppInstalled("jp.naver.line.android") and not P:IsAppInstalled("com.whatsapp"))
        assert(P:GetOSName() == "Android" and P:GetLogFlag())
        assert(math.type(P:GetMemoryUsed()) == "integer" and P:GetMemoryUsed() > 0)
        assert(#P:GenerateUUID() == 36)
        local granted
        P:RequestATTPermission(function(status) granted = status end)
        assert(granted == true)
        P:SetString2Clipboard("code 7#)")
        assert(P:GetStringFromClipboard() == "code 7#)")
    )lua");
}

TEST_F(LuaExposureTest, AHostFailureBecomesALuaErrorNamingTheMember) {
    AndroidBridge::JavaRuntime::RegisterClass(NimboSDK::PlatformInterfaceAndroid::kHostClass,
                                              std::make_shared<vantle::test::FailingHost>());
    // The current instance is dropped after the failing class is registered, so that the next use
    // of Instance opens the host again and meets FailingHost.
    NimboSDK::PlatformInterface::SetInstance(nullptr);
    const std::string error = ErrorOf("CS.NimboSDK.PlatformInterface.Instance:GetMCC()");
    // The match is case-sensitive: "GetMCC" is the member the script called, while "getMCC" in the
    // next check is the Java method that failed.
    EXPECT_THAT(error, HasSubstr("GetMCC"));
    EXPECT_THAT(error, HasSubstr("java.lang.RuntimeException: getMCC failed"));
}

}  // namespace
