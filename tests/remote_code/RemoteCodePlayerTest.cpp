/*
 * Plays both sides of a script transfer with separate processes that share only files and a local
 * port. StoreProcess starts the server and learns its port, MakePackage writes that port into a
 * copied package, and Play runs the player once with a given data folder. The order matters: the
 * store must be up before the package can name it, and state passes from one device run to the
 * next through the data folder. Lua asserts inside the scripts surface as a failing exit code.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/FileUtil.h"
#include "tests/remote_code/ZipFixtures.h"
#include "tests/support/TempDir.h"

// The whole round trip on 127.0.0.1 with the built programs: a developer's player uploads its raw
// scripts to `vantle-devserver --store`, a device's player downloads them into its own data
// folder, and on its next start the loader takes them.
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using vantle::test::RunCommand;

// vantle-devserver --store DIR --port 0, stopped at the end; the port it printed.
class StoreProcess {
public:
    explicit StoreProcess(const fs::path& dir) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // The child's standard output becomes the pipe's write end; both original descriptors
            // can then be closed, as the duplicate stays open.
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            // Port 0 lets the system choose a free port, so runs side by side do not collide. The
            // printed line is how the parent learns the number.
            execl(VANTLE_DEVSERVER, VANTLE_DEVSERVER, "--store", dir.c_str(), "--port", "0", nullptr);
            // Reached only if execl fails. _exit leaves without running the exit handlers and
            // flushing the stream buffers that fork copied from the test.
            _exit(127);
        }
        // While the parent held the write end too, a child that died without printing would never
        // cause end of file, and fgets would block.
        close(out[1]);
        FILE* stream = fdopen(out[0], "r");
        char line[512] = {};
        // "Serving DIR on http://127.0.0.1:PORT"
        if (stream && std::fgets(line, sizeof line, stream)) {
            const std::string text = line;
            const std::size_t colon = text.rfind(':');
            if (text.find("http://127.0.0.1:") != std::string::npos && colon != std::string::npos)
                port_ = std::atoi(text.c_str() + colon + 1);
        }
        if (stream) std::fclose(stream);
    }
    ~StoreProcess() {
        // Without a child pid_ is not positive, and kill(-1) would signal every process the user
        // may signal.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        // Reaps the child, and makes sure the server is gone before the fixture removes the folder
        // it serves.
        waitpid(pid_, nullptr, 0);
    }
    // Stays -1 when no address line could be read, so tests check for a positive port first.
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = -1;
};

class RemoteCodePlayerTest : public ::testing::Test {
protected:
    // A copy of the demo package with raw scripts and the store's address in its settings.
    void MakePackage(int port) {
        fs::copy(fs::path(VANTLE_PLAYER).parent_path() / "package", package_, fs::copy_options::recursive);
        std::ofstream(package_ / "settings.json")
            << R"({"lua": {"cdnUrl": "http://127.0.0.1:)" << port << R"("}})";
        Write(package_ / "Scripts/LuaRaw/Demo.Remote.lua", "return {source = 'remote'}");
        Write(package_ / "Scripts/LuaRaw/Tools/Deep/Probe.lua", "return 'deep'");
    }

    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // The data folder's name decides who is playing: "developer" and "device" share the package
    // but keep separate data, and repeating a name continues with what the last run left.
    vantle::test::CommandResult Play(const std::string& dataDir, const std::string& script, bool testMode) {
        const fs::path file = temp_ / "exec.lua";
        Write(file, script);
        return RunCommand(std::string(VANTLE_PLAYER) + " --fps -1 --seconds 20 --package '" +
                          package_.string() + "' --data-dir '" + (temp_ / dataDir).string() + "'" +
                          (testMode ? " --test-mode" : "") + " --exec '" + file.string() + "'");
    }

    vantle::test::TempDir temp_;
    fs::path package_ = temp_ / "package";
};

TEST_F(RemoteCodePlayerTest, ADevelopersScriptsTravelThroughTheStoreAndTheDeviceLoadsThem) {
    fs::create_directories(temp_ / "store");
    StoreProcess store(temp_ / "store");
    ASSERT_GT(store.port(), 0);
    MakePackage(store.port());

    // The explicit nil also trims require to a single value, so result starts out empty and the
    // wait really lasts until the callback. A failed upload raises its own message.
    const auto upload = Play("developer", R"lua(
        local Window, result = require("TestLuaRemoteWindow"), nil
        Window.Upload("e2e", function(ok, message) result = {ok, message} end)
        WaitFor(function() return result ~= nil end)
        assert(result[1], result[2])
    )lua",
                             false);
    ASSERT_EQ(upload.exitCode, 0) << upload.output;
    EXPECT_THAT(upload.output, HasSubstr("[TestLuaRemoteWindow] 上传Lua.zip成功"));
    const fs::path stored = temp_ / "store/Vantle/Codes/e2e/Lua.zip";
    // An independent tool tests the archive, so a mistake common to the player's packing and
    // unpacking would still show.
    const auto check = RunCommand("unzip -t '" + stored.string() + "'");
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_THAT(check.output, HasSubstr("No errors detected"));

    // Planted before the download to prove that old scripts are removed and not just overwritten.
    Write(temp_ / "device/Lua/Stale.lua", "return 'stale'");
    const auto download = Play("device", R"lua(
        local Window = require("TestLuaRemoteWindow")
        Window.Download("e2e")
        WaitFor(function() return Window.downloaded end)
        Window.UseRemoteCode(true)
    )lua",
                               true);
    ASSERT_EQ(download.exitCode, 0) << download.output;
    EXPECT_THAT(download.output, HasSubstr("[TestLuaRemoteWindow] 解压代码成功，点击启用远端代码，重启生效"));
    EXPECT_FALSE(fs::exists(temp_ / "device/Lua/Stale.lua"));
    EXPECT_TRUE(fs::is_regular_file(temp_ / "device/Lua/Tools/Deep/Probe.lua"));

    // A new process on the same data folder: the scripts and the choice made by UseRemoteCode must
    // both have survived the restart.
    const auto run = Play("device", R"lua(
        assert(require("Demo.Remote").source == "remote")
        assert(require("Tools/Deep/Probe") == "deep")
        CS.Engine.Debug.Log("[exec] remote code in use")
    )lua",
                          true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("Load远端代码(zip) ->Demo.Remote"));
    EXPECT_THAT(run.output, HasSubstr("[exec] remote code in use"));
}

TEST_F(RemoteCodePlayerTest, AHostileArchiveInTheStoreIsRefusedByTheDeviceWithNothingWritten) {
    fs::create_directories(temp_ / "store/Vantle/Codes/mallory");
    fs::create_directories(temp_ / "outside");
    // Written straight into the store's folder, since the player's upload would not pack such
    // entries. From device/Lua the path ../../outside is the outside folder next to device; the
    // others try an absolute path and a link.
    vantle::test::WriteZip(temp_ / "store/Vantle/Codes/mallory/Lua.zip",
                           {{"Main.lua", "return 'fine'", {}, false},
                            {"../../outside/escaped.lua", "return 'escaped'", {}, false},
                            {(temp_ / "outside/absolute.lua").string(), "return 'escaped'", {}, false},
                            {"link", (temp_ / "outside").string(), S_IFLNK | 0777, false},
                            {"link/through.lua", "return 'escaped'", {}, false}});
    StoreProcess store(temp_ / "store");
    ASSERT_GT(store.port(), 0);
    MakePackage(store.port());

    const auto download = Play("device", R"lua(
        local Window = require("TestLuaRemoteWindow")
        Window.Download("mallory")
        WaitFor(function() return #Window.notices == 3 end)
        assert(not Window.downloaded)
    )lua",
                               true);
    ASSERT_EQ(download.exitCode, 0) << download.output;
    EXPECT_THAT(download.output,
                HasSubstr("refused: the entry \"../../outside/escaped.lua\" leaves the target folder"));
    EXPECT_THAT(download.output, HasSubstr("旧的远端代码已删除"));
    EXPECT_THAT(vantle::test::ListTree(temp_ / "outside"), testing::ElementsAre());
    // The slash matters: the downloaded Lua.zip may remain, but nothing may lie inside a Lua
    // folder.
    EXPECT_THAT(vantle::test::ListTree(temp_ / "device"),
                testing::Not(testing::Contains(testing::StartsWith("Lua/"))));
}

}  // namespace
