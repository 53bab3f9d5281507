/*
 * Checks which copy of a Lua module `require` returns when downloaded, remote-folder and packaged
 * copies compete. Most tests register packaged scripts, start the manager and then compare the
 * string a module returns, which tells the copy it came from. Downloaded files and their list
 * entries may be added once the manager runs, but the remote-code switch has to be set before the
 * manager exists. Log messages are checked too, since they show which route a load took or that it
 * was missed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/LogType.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/scene/SceneDocument.h"
#include "shell/assets/Crypt.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/lua_host/LuaHostFixture.h"

namespace {

class LoaderTest : public vantle::test::LuaHostFixture {
protected:
    // Test mode is held in static state, so without this reset it would carry over into later
    // tests of the same process.
    ~LoaderTest() override { ProjectConfig::ResetForTests(); }

    void WriteFileAt(const std::filesystem::path& path, const std::string& bytes) {
        // An output stream does not create missing folders, so the parent must exist before the
        // file is opened.
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps enciphered bytes from being altered as line endings. The temporary
        // stream closes at the end of the statement, so the file is complete on return.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A downloaded copy as the content download stores it: enciphered, under the CDN folder.
    void WriteDownloaded(const std::string& module, std::string source) {
        // Enciphers the by-value copy, so the caller's text stays plain. The tests expect the
        // plain result back, which means the loader has to decipher the file.
        Crypt::CryptBytes(source);
        WriteFileAt(dataDir_ / "cdn" / (module + ".lua.bytes"), source);
    }
    void WriteRemoteFolderCopy(const std::string& module, const std::string& source) {
        WriteFileAt(dataDir_ / "Lua" / (module + ".lua"), source);
    }
    // The entry is keyed by the file name with the module's dots kept: `cfg.m0` is listed as
    // `cfg.m0.lua.bytes`, the same name WriteDownloaded gives the file.
    void ListDownloaded(const std::string& module) {
        Run("CS.LuaManager.Instance:ResetCdnConfigFileVersionMap():Add('" + module + ".lua.bytes', true)");
    }
    std::string Require(const std::string& module) {
        return Eval<std::string>("return require('" + module + "')");
    }
    // The extra parentheses cut pcall's results down to its success flag, so a failed load comes
    // back as false and not as a thrown error.
    bool Loads(const std::string& module) { return Eval<bool>("return (pcall(require, '" + module + "'))"); }
    int ErrorsMentioning(const std::string& text) {
        int count = 0;
        for (const auto& line : LinesOfType(Engine::LogType::Error))
            count += line.message.find(text) != std::string::npos;
        return count;
    }
    // Test build with the remote-code switch on; before the manager is created.
    void EnableRemoteCode() {
        ProjectConfig::SetTestMode(true);
        Engine::PlayerPrefs::SetInt("use_remote_code", 1);
    }
};

struct DownloadCase {
    bool listed;
    bool filePresent;
    const char* expected;
};

TEST_F(LoaderTest, TheDownloadedCopyIsUsedWhenListedAndPresent) {
    const DownloadCase cases[] = {{true, true, "downloaded"},
                                  {true, false, "packaged"},
                                  {false, true, "packaged"},
                                  {false, false, "packaged"}};
    // `require` caches its results, so each case gets its own module, `cfg.m0` to `cfg.m3`. A
    // shared name would keep returning the first case's answer.
    const auto moduleOf = [](std::size_t i) { return "cfg.m" + std::to_string(i); };
    for (std::size_t i = 0; i < std::size(cases); ++i) AddScript(moduleOf(i), "return 'packaged'");
    Initialize();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const DownloadCase& c = cases[i];
        const std::string module = moduleOf(i);
        SCOPED_TRACE(module);
        if (c.filePresent) WriteDownloaded(module, "return 'downloaded'");
        Run("CS.LuaManager.Instance:ResetCdnConfigFileVersionMap()");
        if (c.listed) ListDownloaded(module);
        EXPECT_EQ(Require(module), c.expected);
    }
}

TEST_F(LoaderTest, ModuleNamesAreUsedVerbatim) {
    AddScript("ui.main", "return 'dotted key'");
    scripts_["Assets/Scripts/Lua/ui/main.lua.bytes"] = "return 'slashed key'";
    scripts_["Assets/Scripts/Lua/ui/other.lua.bytes"] = "return 'slashed key'";
    Initialize();
    EXPECT_EQ(Require("ui.main"), "dotted key");
    // This module exists only under a slashed key. The loader does not turn dots into slashes, so
    // the dotted name finds nothing.
    EXPECT_FALSE(Loads("ui.other"));
    WriteDownloaded("ui.main", "return 'downloaded dotted'");
    ListDownloaded("ui.main");
    // Drops the cached result; otherwise `require` would return 'dotted key' again without asking
    // a loader.
    Run("package.loaded['ui.main'] = nil");
    EXPECT_EQ(Require("ui.main"), "downloaded dotted");
}

TEST_F(LoaderTest, MissesAreLoggedUnlessExpected) {
    Initialize();
    const std::pair<const char*, int> cases[] = {
        {"TestCodeExecuter", 0}, {"perf.frame", 0}, {"no.such.module", 1}};
    for (const auto& [module, errors] : cases) {
        SCOPED_TRACE(module);
        EXPECT_FALSE(Loads(module));
        // The searched text includes the module name, so the misses of earlier cases do not add to
        // this count.
        EXPECT_EQ(ErrorsMentioning(std::string("CustomLoader failed to load ") + module), errors);
    }
}

TEST_F(LoaderTest, RemoteFolderCodeComesBeforeThePackagedCopyInTestBuilds) {
    EnableRemoteCode();
    AddScript("net.api", "return 'packaged'");
    AddScript("net.util", "return 'packaged util'");
    WriteRemoteFolderCopy("net.api", "return 'remote'");
    Initialize();
    EXPECT_TRUE(manager_->USE_REMOTE_CODE);
    EXPECT_EQ(Require("net.api"), "remote");
    EXPECT_TRUE(Logged("Load远端代码(zip) ->net.api"));
    EXPECT_EQ(Require("net.util"), "packaged util");
    // A module without a remote copy still loads from the package, but the failed remote attempt
    // leaves one error.
    EXPECT_EQ(ErrorsMentioning("error: Load远端代码(zip) ->net.util"), 1);
}

TEST_F(LoaderTest, TheDownloadedCopyComesBeforeRemoteCode) {
    EnableRemoteCode();
    AddScript("net.api", "return 'packaged'");
    WriteRemoteFolderCopy("net.api", "return 'remote'");
    Initialize();
    WriteDownloaded("net.api", "return 'downloaded'");
    ListDownloaded("net.api");
    EXPECT_EQ(Require("net.api"), "downloaded");
    EXPECT_FALSE(Logged("Load远端代码"));
}

TEST_F(LoaderTest, RemoteCodeNeedsATestBuild) {
    Engine::PlayerPrefs::SetInt("use_remote_code", 1);
    AddScript("net.api", "return 'packaged'");
    WriteRemoteFolderCopy("net.api", "return 'remote'");
    Initialize();
    EXPECT_FALSE(manager_->USE_REMOTE_CODE);
    EXPECT_EQ(Require("net.api"), "packaged");
    EXPECT_FALSE(Logged("Load远端代码"));
}

TEST_F(LoaderTest, TheMapEditorSceneUsesOnlyLuasOwnLoaders) {
    AddScript("net.api", "return 'packaged'");
    // The manager is created before the scene change and initialised after it, so Initialize
    // already finds the map editor scene loaded. Initialize reuses this manager because `manager_`
    // is set.
    CreateManager();
    runtime().LoadScene("MapEditor", std::make_shared<const Engine::SceneDocument>(),
                        Engine::LoadSceneMode::Single);
    Step();
    Initialize();
    // The packaged copy is in the map, yet the load fails and no miss is logged, which shows that
    // the custom loader was not asked.
    EXPECT_FALSE(Loads("net.api"));
    EXPECT_FALSE(Logged("CustomLoader failed"));
}

}  // namespace
