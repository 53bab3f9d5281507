/*
 * Runs the remote code helper inside a Lua host while a real store server listens in the same
 * process. The fixture points the package settings at that server and loads a small window script,
 * which collects the helper's messages in the Lua table notices. Transfers go on in the
 * background, so a test starts one from Lua, steps frames through WaitFor until a Lua condition
 * holds, and then checks notices, callbacks and files on both sides.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "apps/devserver/ContentServer.h"
#include "apps/devserver/FileStore.h"
#include "engine/core/FileUtil.h"
#include "shell/lua/LuaEnvBinders.h"
#include "shell/lua/RemoteCodeBindings.h"
#include "shell/lua/ZipHelper.h"
#include "shell/startup/PackageSettings.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/lua_host/LuaHostFixture.h"
#include "tests/remote_code/ZipFixtures.h"

// LuaRemoteHelper driven from Lua, against the dev server's file store on 127.0.0.1.
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using vantle::test::ListTree;

// The fixture's dispatcher hands a window function the argument array itself.
constexpr const char* kWindow = R"lua(
local Window = {}
function Window.SetInputText(argv) notices[#notices + 1] = argv[1] end
function Window.OnDownloadSuccessful() record("OnDownloadSuccessful") end
return Window
)lua";

// Ends the notice of a failed download: the old remote code has been deleted and the device now
// uses the code in its package.
constexpr const char* kOldCodeRemoved = "（旧的远端代码已删除，设备现在使用包内代码）";

// Returns the path it created, so a member initializer can make the folder before the members that
// take it are built.
fs::path MadeFolder(fs::path folder) {
    fs::create_directories(folder);
    return folder;
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class LuaRemoteHelperTest : public vantle::test::LuaHostFixture {
protected:
    LuaRemoteHelperTest() {
        // A static local is initialized once per process, while a fixture is built for each test,
        // so the binder is added a single time. The comma expression only supplies a value to
        // store.
        static const bool bound = (LuaEnvBinders::Add(&BindRemoteCode), true);
        (void)bound;
        store_.Install(server_.http());
        server_.http().set_keep_alive_max_count(1);  // the engine's pooled connections do not hold up Stop
        EXPECT_TRUE(server_.Start());
        // The address is asked for once the server has started, and the settings are in place
        // before Initialize brings up the Lua host.
        PackageSettings settings = PackageSettings::Defaults();
        settings.lua.cdnUrl = server_.Url("");
        PackageSettings::SetCurrent(settings);
        AddScript("TestLuaRemoteWindow", kWindow);
        Initialize();
        // SetInputText appends to this global, so it must exist before the helper sends its first
        // notice.
        Run("notices = {}");
    }
    // The current settings are shared by the whole process; without this, later tests would
    // inherit the address of a stopped server.
    ~LuaRemoteHelperTest() override { PackageSettings::SetCurrent(PackageSettings::Defaults()); }

    // Transfers finish in real time; frames go on until the condition holds.
    bool WaitFor(const std::string& luaCondition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            Step();
            // Checked after a step, so at least one frame runs even if the condition already
            // holds. The text is pasted behind "return" and must be a single Lua expression.
            if (Eval<bool>("return " + luaCondition)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::vector<std::string> Notices() {
        std::vector<std::string> lines;
        // The table crosses over as one string joined with newlines and is split again here, so a
        // notice containing a newline would count as two. An empty table gives an empty vector.
        std::istringstream text(Eval<std::string>("return table.concat(notices, '\\n')"));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }

    // Uploads the raw scripts under folder; the callback's (ok, message) as "true ''" and so on.
    std::string Upload(const std::string& folder) {
        // The global is cleared first; otherwise the result of an earlier upload would end the
        // wait at once. Success has an empty message, hence the trailing space in "true ".
        Run("uploaded = nil; CS.LuaRemoteHelper.UploadLuaFile(function(ok, message) uploaded = tostring(ok) "
            ".. "
            "' ' .. message end, '" +
            folder + "')");
        return WaitFor("uploaded ~= nil") ? Eval<std::string>("return uploaded") : "(no callback)";
    }

    // Only starts the transfer; callers wait for its notices or calls. The address is the folder,
    // to which the helper adds /Lua.zip.
    void Download(const std::string& address) {
        Run("CS.LuaRemoteHelper.Instance:DownloadLuaCode('" + address + "')");
    }

    // Declared first because the store and the server are both constructed from this path. The
    // server is destroyed before the store whose handlers it holds.
    fs::path storeDir_ = MadeFolder(temp_ / "store");
    DevServer::FileStore store_{storeDir_};
    DevServer::ContentServer server_{storeDir_};
};

TEST_F(LuaRemoteHelperTest, AnUploadPacksTheRawScriptsAndASecondOneReplacesTheStoredArchive) {
    WriteFile("Scripts/LuaRaw/Demo.Remote.lua", "return 'first'");
    WriteFile("Scripts/LuaRaw/UI/Shop.lua", "return 'shop'");
    WriteFile("Scripts/LuaRaw/readme.md", "left out by the .lua filter");
    EXPECT_EQ(Upload("alice"), "true ");
    EXPECT_THAT(Notices(), ElementsAre("创建 Lua.zip 成功", "上传Lua.zip成功"));
    EXPECT_FALSE(fs::exists(packageDir_ / "Scripts/Lua.zip"));  // the local archive goes once uploaded
    const fs::path stored = storeDir_ / "Vantle/Codes/alice/Lua.zip";
    ASSERT_TRUE(ZipHelper::UnZip(stored.string(), (temp_ / "first").string()));
    EXPECT_THAT(ListTree(temp_ / "first"), ElementsAre("Demo.Remote.lua", "UI", "UI/Shop.lua"));

    // Deleting a script on the developer's side must show in the next archive. That one is
    // unpacked into a folder of its own, so nothing from the first listing can mix in.
    fs::remove(packageDir_ / "Scripts/LuaRaw/UI/Shop.lua");
    WriteFile("Scripts/LuaRaw/Demo.Remote.lua", "return 'second'");
    EXPECT_EQ(Upload("alice"), "true ");
    ASSERT_TRUE(ZipHelper::UnZip(stored.string(), (temp_ / "second").string()));
    EXPECT_THAT(ListTree(temp_ / "second"), ElementsAre("Demo.Remote.lua"));  // no file left in UI/
    EXPECT_EQ(*Engine::ReadFile(temp_ / "second/Demo.Remote.lua"), "return 'second'");
}

TEST_F(LuaRemoteHelperTest, AFailedUploadReportsItsErrorToTheCallbackAndTheWindow) {
    WriteFile("Scripts/LuaRaw/Main.lua", "return 1");
    EXPECT_THAT(Upload(".."), HasSubstr("false \"..\" is not a folder name"));
    // Changed after Initialize, so this upload fails to connect only if the helper looks up the
    // address when it is called.
    PackageSettings settings = PackageSettings::Current();
    settings.lua.cdnUrl = "http://127.0.0.1:1";  // nothing listens there
    PackageSettings::SetCurrent(settings);
    // Drops what the refused ".." upload may have reported, so that only the second attempt is
    // compared.
    Run("notices = {}");
    EXPECT_THAT(Upload("alice"), HasSubstr("false Cannot connect to destination host"));
    EXPECT_THAT(Notices(),
                ElementsAre("创建 Lua.zip 成功", testing::StartsWith("上传失败，error:Cannot connect")));
    // Unlike after a success, the packed archive stays in the package when the upload fails.
    EXPECT_TRUE(fs::exists(packageDir_ / "Scripts/Lua.zip"));
}

TEST_F(LuaRemoteHelperTest, ADownloadReplacesEveryOldScriptAndTheLoaderTakesTheNewOnes) {
    Write(temp_ / "dev/Demo.Remote.lua", "return 'remote'");
    Write(temp_ / "dev/Tools/Deep/Probe.lua", "return 'deep'");
    fs::create_directories(storeDir_ / "Vantle/Codes/bob");
    ZipHelper::CreateZip((temp_ / "dev").string(), (storeDir_ / "Vantle/Codes/bob/Lua.zip").string(), ".lua");
    // Both leftovers stand for an earlier download. The script must vanish, because the new
    // archive replaces the folder instead of being merged into it.
    Write(dataDir_ / "Lua/Deleted.lua", "return 'deleted on the developer side'");
    Write(dataDir_ / "Lua.zip", "an old archive");

    Download(server_.Url("/Vantle/Codes/bob"));
    // Awake is already the first recorded call, so a second one signals the end of the download.
    // The notices are printed on failure because they carry the reason.
    ASSERT_TRUE(WaitFor("#calls > 1")) << testing::PrintToString(Notices());
    EXPECT_THAT(Calls(), ElementsAre(testing::StartsWith("Awake"), "OnDownloadSuccessful"));
    EXPECT_THAT(Notices(),
                ElementsAre("正在下载Lua.zip代码，请勿关闭游戏", "下载Lua.zip完成,正在解压，请勿关闭游戏",
                            "解压代码成功，点击启用远端代码，重启生效"));
    EXPECT_THAT(ListTree(dataDir_ / "Lua"),
                ElementsAre("Demo.Remote.lua", "Tools", "Tools/Deep", "Tools/Deep/Probe.lua"));

    // Test mode and the manager's flag are both switched on before require, so the loader looks in
    // the data folder. The dot in Demo.Remote stays part of the file name, while the slashes in
    // Tools/Deep/Probe lead through folders.
    ProjectConfig::SetTestMode(true);
    manager_->USE_REMOTE_CODE = true;
    EXPECT_EQ(Eval<std::string>("return require('Demo.Remote')"), "remote");
    EXPECT_EQ(Eval<std::string>("return require('Tools/Deep/Probe')"), "deep");
    EXPECT_TRUE(Logged("Load远端代码(zip) ->Demo.Remote"));
    // The test mode is static state and would otherwise carry over into the next test.
    ProjectConfig::ResetForTests();
}

TEST_F(LuaRemoteHelperTest, AFailedDownloadSaysTheOldScriptsAreGone) {
    Write(dataDir_ / "Lua/Old.lua", "return 'old'");
    const std::string address = server_.Url("/Vantle/Codes/nobody");
    Download(address);
    // Two notices are the start of the download and its error; the unpacking notice is not
    // reached.
    ASSERT_TRUE(WaitFor("#notices == 2"));
    EXPECT_THAT(Notices()[1], testing::StrEq("下载遇到错误, url:" + address +
                                             "/Lua.zip  error:HTTP/1.1 404 Not Found" + kOldCodeRemoved));
    // The old scripts go even though nothing replaced them, which is what the end of the notice
    // tells the user.
    EXPECT_FALSE(fs::exists(dataDir_ / "Lua"));
    EXPECT_THAT(Calls(), ElementsAre(testing::StartsWith("Awake")));
}

TEST_F(LuaRemoteHelperTest, AHostileDownloadIsRefusedWithNothingWritten) {
    fs::create_directories(storeDir_ / "Vantle/Codes/mallory");
    // The mode S_IFLNK marks an entry as a symbolic link whose data is its target. The entry after
    // it would pass through that link, and the last one climbs out with "..".
    vantle::test::WriteZip(storeDir_ / "Vantle/Codes/mallory/Lua.zip",
                           {{"Main.lua", "return 'fine'", {}, false},
                            {"link", (temp_ / "outside").string(), S_IFLNK | 0777, false},
                            {"link/escaped.lua", "return 'escaped'", {}, false},
                            {"../escaped.lua", "return 'escaped'", {}, false}});
    fs::create_directories(temp_ / "outside");
    Download(server_.Url("/Vantle/Codes/mallory"));
    ASSERT_TRUE(WaitFor("#notices == 3"));
    EXPECT_THAT(Notices()[2], HasSubstr("refused: the entry \"link\" is a symbolic link"));
    EXPECT_THAT(Notices()[2], HasSubstr(kOldCodeRemoved));
    // Main.lua is harmless and comes first, yet it is not unpacked either: one refused entry
    // rejects the whole archive. Only the downloaded file itself remains.
    EXPECT_THAT(ListTree(dataDir_), ElementsAre("Lua.zip"));
    EXPECT_THAT(ListTree(temp_ / "outside"), ElementsAre());
    EXPECT_FALSE(fs::exists(temp_ / "escaped.lua"));
}

TEST_F(LuaRemoteHelperTest, ScriptsReachTheTransfersAndTheArchiveOperations) {
    Write(storeDir_ / "hello.txt", "hello");
    Run("got = nil; CS.LuaRemoteHelper.Instance:DownLoadFile('" + server_.Url("/hello.txt") +
        "', function(ok, bytes) got = tostring(ok) .. ' ' .. bytes end)");
    ASSERT_TRUE(WaitFor("got ~= nil"));
    EXPECT_EQ(Eval<std::string>("return got"), "true hello");

    // C++ turns \\0 into \0, which Lua reads as a zero byte, so the body is the three bytes a, 0,
    // b. The comparison passes the length 3 because a plain C string would stop at the zero.
    Run("put = nil; CS.LuaRemoteHelper.UploadFile('" + server_.Url("/up/x.bin") +
        "', 'a\\0b', function(ok, message) put = tostring(ok) end)");
    ASSERT_TRUE(WaitFor("put ~= nil"));
    EXPECT_EQ(*Engine::ReadFile(storeDir_ / "up/x.bin"), std::string("a\0b", 3));

    Write(temp_ / "src/a.lua", "return 'a'");
    const std::string zip = (temp_ / "a.zip").string();
    Run("CS.ZipHelper.CreateZip('" + (temp_ / "src").string() + "', '" + zip + "')");
    // Without a target, the archive is unpacked beside itself into a folder named after it: a.zip
    // goes to a/. A missing archive yields false instead of a Lua error.
    EXPECT_TRUE(Eval<bool>("return CS.ZipHelper.UnZip('" + zip + "')"));
    EXPECT_TRUE(fs::is_regular_file(temp_ / "a/a.lua"));
    EXPECT_FALSE(Eval<bool>("return CS.ZipHelper.UnZip('" + (temp_ / "none.zip").string() + "')"));
    EXPECT_EQ(Eval<std::string>("return CS.LuaRemoteHelper.LUA_ZIP_NAME .. ' ' .. CS.LuaRemoteHelper.cdnUrl"),
              "Lua.zip " + server_.Url(""));
    EXPECT_EQ(Eval<std::string>("return CS.LuaRemoteHelper.Instance.gameObject.name"), "LuaRemoteHelper");
}

TEST(RemoteCodeSettingsTest, TheStoreAddressIsAPackageSettingAndBadOnesAreRefused) {
    EXPECT_EQ(PackageSettings::Defaults().lua.cdnUrl, "https://test-automation.vantle-game.example");
    EXPECT_EQ(PackageSettings::Parse(R"({"lua": {"cdnUrl": "http://127.0.0.1:8090"}})", "s").lua.cdnUrl,
              "http://127.0.0.1:8090");
    // In order: a scheme other than http or https, a trailing slash, no host, a number where a
    // string belongs, and a lua value that is not an object.
    for (const char* json :
         {R"({"lua": {"cdnUrl": "ftp://store"}})", R"({"lua": {"cdnUrl": "https://store/"}})",
          R"({"lua": {"cdnUrl": "https://"}})", R"({"lua": {"cdnUrl": 3}})", R"({"lua": 1})"}) {
        EXPECT_THROW(PackageSettings::Parse(json, "s"), SettingsError) << json;
    }
}

}  // namespace
