/*
 * Checks how Lua modules are loaded over HTTP, using a real server inside the test process.
 * ScriptServer answers requests from a map of path to body and records a header of what it was
 * asked, while RemoteCodeTest switches remote code on in the preferences and registers a packaged
 * `net.api`. The served and packaged copies return different strings, so the result of a require
 * tells which source was used. The tests start their server before Initialize() and leave it to
 * the destructor to release the port.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <chrono>

#include <map>
#include <mutex>
#include <thread>

#include "engine/core/LogType.h"
#include "engine/core/PlayerPrefs.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/lua_host/LuaHostFixture.h"

// The developer's script server: plain HTTP on the fixed port 8000 of the address stored in
// "use_remote_code_ip". These tests hold the CTest lock of that port.
namespace {

using testing::HasSubstr;
using Files = std::map<std::string, std::string>;

class ScriptServer {
public:
    static constexpr int kPort = 8000;

    // The pattern ".*" sends unknown paths through the same handler, so a request that ends in 404
    // has its header recorded too. Keys of `files` need the leading slash of the request path, as
    // in "/net.api.lua".
    explicit ScriptServer(std::map<std::string, std::string> files) : files_(std::move(files)) {
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            {
                const std::lock_guard lock(mutex_);
                contentTypes_.push_back(request.get_header_value("Content-Type"));
            }
            const auto it = files_.find(request.path);
            if (it == files_.end()) {
                response.status = 404;
                return;
            }
            response.set_content(it->second, "text/plain");
        });
        // Binding on the calling thread lets a taken port throw before thread_ is started; a
        // joinable std::thread destroyed during unwinding would end the process.
        if (!server_.bind_to_port("127.0.0.1", kPort)) throw std::runtime_error("port 8000 is taken");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // httplib's stop() does nothing before the accept loop runs: a server stopped at once would hang.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server_.is_running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ScriptServer() {
        // stop() makes listen_after_bind() return, which lets join() finish. The join has to come
        // before the members are destroyed, because the thread is still using server_.
        server_.stop();
        thread_.join();
    }

    std::vector<std::string> contentTypes() {
        // The handler appends on a server thread, so the list is copied out under the lock.
        const std::lock_guard lock(mutex_);
        return contentTypes_;
    }

private:
    std::map<std::string, std::string> files_;
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> contentTypes_;
};

class RemoteCodeTest : public vantle::test::LuaHostFixture {
protected:
    RemoteCodeTest() {
        ProjectConfig::SetTestMode(true);
        Engine::PlayerPrefs::SetInt("use_remote_code", 1);
        Engine::PlayerPrefs::SetString("use_remote_code_ip", "127.0.0.1");
        AddScript("net.api", "return 'packaged'");
    }
    ~RemoteCodeTest() override { ProjectConfig::ResetForTests(); }

    std::string Require(const std::string& module) {
        return Eval<std::string>("return require('" + module + "')");
    }
    bool ErrorLogged(const std::string& text) {
        for (const auto& line : LinesOfType(Engine::LogType::Error)) {
            // Compares the whole message, so a line that merely contains the text does not count.
            if (line.message == text) return true;
        }
        return false;
    }
};

TEST_F(RemoteCodeTest, ScriptsComeFromTheDevelopersServer) {
    ScriptServer server(Files{{"/net.api.lua", "return 'from the server'"}});
    Initialize();
    EXPECT_EQ(Require("net.api"), "from the server");
    // The dot of the module name stays in the URL: `net.api` becomes /net.api.lua, not
    // /net/api.lua.
    EXPECT_TRUE(Logged("Load远端代码(url) ->http://127.0.0.1:8000/net.api.lua"));
    EXPECT_THAT(server.contentTypes(), testing::ElementsAre("text/html;charset=UTF-8"));
}

TEST_F(RemoteCodeTest, AMissingOrUnreachableScriptFallsBackToThePackagedCopy) {
    {
        ScriptServer server(Files{});
        Initialize();
        EXPECT_EQ(Require("net.api"), "packaged");
    }
    EXPECT_TRUE(ErrorLogged("error: Load远端代码(url) ->http://127.0.0.1:8000/net.api.lua"));
    // Without this the line logged by the first require would satisfy the second ErrorLogged.
    log_.clear();
    // require hands back what package.loaded holds; with the entry gone it has to search again.
    Run("package.loaded['net.api'] = nil");
    EXPECT_EQ(Require("net.api"), "packaged");  // nothing listens any more
    EXPECT_TRUE(ErrorLogged("error: Load远端代码(url) ->http://127.0.0.1:8000/net.api.lua"));
}

TEST_F(RemoteCodeTest, HttpGetFromLuaReturnsTheBodyOrRaisesAnError) {
    ScriptServer server(Files{{"/hello.txt", "hello"}});
    Initialize();
    EXPECT_EQ(Eval<std::string>("return CS.LuaManager.HttpGet('http://127.0.0.1:8000/hello.txt')"), "hello");
    // pcall's two results are joined with a space, so one substring covers both the `false` and
    // the start of the message.
    EXPECT_THAT(Eval<std::string>("local ok, e = pcall(CS.LuaManager.HttpGet, 'http://127.0.0.1:8000/none'); "
                                  "return tostring(ok) .. ' ' .. e"),
                HasSubstr("false HttpGet: GET http://127.0.0.1:8000/none failed"));
}

}  // namespace
