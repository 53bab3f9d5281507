/*
 * Runs the HTTP server inside a stepped engine and sends it requests over the loopback interface.
 * Requests are dispatched while frames run, so a client has to wait on a worker thread while the
 * test thread calls Step; Get does both, and the arrival-order test does it by hand. Test mode and
 * port live in process-wide settings, which must be set before the server component is created and
 * are put back afterwards. The last two tests check which file names are accepted for the test
 * folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "engine/core/GameObject.h"
#include "shell/startup/PackageSettings.h"
#include "shell/startup/ProjectConfig.h"
#include "shell/testing/AutoTestingServer.h"
#include "shell/testing/TestFolderPath.h"
#include "tests/support/EngineFixture.h"

namespace {


class AutoTestingServerTest : public vantle::test::EngineFixture {
protected:
    // Each test its own port: ctest runs them side by side.
    void StartServer(bool testMode, int port) {
        // The settings come before the engine and the component, which reads them when it starts.
        // The closing Step gives it its first frame, after which listening() can be asked.
        port_ = port;
        ProjectConfig::ResetForTests();
        ProjectConfig::SetTestMode(testMode);
        PackageSettings settings = PackageSettings::Defaults();
        settings.testing.port = port_;
        PackageSettings::SetCurrent(settings);
        StartEngine();
        AutoTestingServer::Register();
        server_ = Engine::GameObject::Create("AutoTestingServer")->AddComponent<AutoTestingServer>();
        Step();
    }

    // The engine stops first, so no server is running when the shared settings change. Without the
    // reset, test mode and port would carry over into the next test of the process. The base
    // destructor stops the engine again, which does nothing by then.
    ~AutoTestingServerTest() override {
        StopEngine();
        ProjectConfig::ResetForTests();
        PackageSettings::SetCurrent(PackageSettings::Defaults());
    }

    // Sends on a worker while the frames run, as a driver would.
    httplib::Result Get(const std::string& path, const httplib::Headers& headers = {}) {
        // The blocking request must not run on the test thread, as no frame would then be stepped
        // to answer it. The path and headers are captured by copy.
        auto pending = std::async(std::launch::async, [=, this] {
            httplib::Client client("127.0.0.1", port_);
            return client.Get(path, headers);
        });
        while (pending.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) Step();
        return pending.get();
    }

    int port_ = 0;
    // The engine owns the component; the pointer is invalid once the object is destroyed or the
    // engine stops.
    AutoTestingServer* server_ = nullptr;
};

TEST_F(AutoTestingServerTest, DefaultAnswersAndCors) {
    StartServer(true, 19403);
    ASSERT_TRUE(server_->listening());
    auto root = Get("/");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->status, 200);
    EXPECT_EQ(root->body, "Server is Up.");
    // "Server is Up." has 13 bytes.
    EXPECT_EQ(root->get_header_value("Content-Length"), "13");
    EXPECT_EQ(root->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(root->get_header_value("Access-Control-Allow-Methods"), "GET, POST, DELETE, PUT, OPTIONS");

    // No handler has been set so far, so the server cannot know whether the path exists: it
    // answers 503, not 404.
    auto early = Get("/record");
    ASSERT_TRUE(early);
    EXPECT_EQ(early->status, 503);
    EXPECT_EQ(early->body, "Lua Handler not Ready. Tay again Later");

    // A handler that returns false declines the request, and the server then writes the 404
    // itself.
    server_->SetRequestHandleFunc([](std::shared_ptr<HttpListenerContext>) { return false; });
    auto missing = Get("/nothing", {{"Origin", "http://127.0.0.1:8080"}});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(missing->body, "Cannot find any handler to handle path:/nothing");
    EXPECT_EQ(missing->get_header_value("Access-Control-Allow-Origin"), "http://127.0.0.1:8080");

    // Without an Origin header the answer allows "*", and the loopback origin above is repeated
    // back. A foreign origin still gets an answer but no permission header, so a browser keeps the
    // body from that page.
    auto stranger = Get("/", {{"Origin", "http://evil.example"}});
    ASSERT_TRUE(stranger);
    EXPECT_FALSE(stranger->has_header("Access-Control-Allow-Origin"));
}

TEST_F(AutoTestingServerTest, RequestsOfOneFrameAreDispatchedInArrivalOrder) {
    StartServer(true, 19404);
    std::vector<std::string> order;
    // A handler that takes the request sets the status, fills the body, closes the context and
    // returns true. The paths are noted in the order of the calls.
    server_->SetRequestHandleFunc([&](std::shared_ptr<HttpListenerContext> context) {
        order.push_back(context->path());
        context->SetStatus(200);
        AutoTestingServer::FillResponseWithStr(*context, "ok " + context->path());
        context->Close();
        return true;
    });
    // Unlike Get, this does not step any frames, so both requests can pile up before the one Step
    // below.
    auto send = [this](std::string path) {
        return std::async(std::launch::async, [this, path] {
            httplib::Client client("127.0.0.1", port_);
            return client.Get(path);
        });
    };
    auto first = send("/first");
    // The first pause lets /first arrive before /second is sent, the second one lets /second
    // arrive before the frame. A request that came after the single Step would find no further
    // frame to answer it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto second = send("/second");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"/first", "/second"}));
    EXPECT_EQ(first.get()->body, "ok /first");
    EXPECT_EQ(second.get()->body, "ok /second");
}

TEST_F(AutoTestingServerTest, NothingListensWithoutTestMode) {
    StartServer(false, 19405);
    EXPECT_FALSE(server_->listening());
    httplib::Client client("127.0.0.1", port_);
    // Keeps the test short should the connection attempt hang instead of being refused.
    client.set_connection_timeout(std::chrono::milliseconds(300));
    EXPECT_FALSE(client.Get("/"));
}

// Destroyed in the frame after it started listening, before its accept loop may have run:
// the stop must still reach the loop (each round would otherwise hang in accept()).
TEST_F(AutoTestingServerTest, AServerDestroyedAtOnceStopsListening) {
    StartServer(true, 19407);
    // Whether the accept loop has started depends on thread timing, so one round would prove
    // little. The rounds share a port, so a server can listen only if the one before it has let go
    // of it.
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(server_->listening()) << round;
        Engine::Object::DestroyImmediate(server_->gameObject());
        server_ = Engine::GameObject::Create("AutoTestingServer")->AddComponent<AutoTestingServer>();
        Step();
    }
    // After the last round the surviving server must also answer, not just listen.
    EXPECT_TRUE(Get("/"));
}

TEST_F(AutoTestingServerTest, DownloadNamesCannotLeaveTheTestFolder) {
    StartServer(true, 19406);
    // "a/../../b" looks harmless at its start, but it goes down one level and up two, ending
    // beside the folder.
    for (const char* bad : {"../escape.bin", "/etc/passwd", "a/../../b", ""}) {
        EXPECT_FALSE(server_->DownloadFile("http://127.0.0.1:1/x", bad)) << bad;
    }
}

TEST(TestFolderPathTest, NamesStayInsideTheFolder) {
    // The test does not create this folder; the names alone decide the result.
    const std::filesystem::path folder = "/data/AutoTesting";
    EXPECT_EQ(TestFolderPath::Resolve(folder, "shots/one.png"), folder / "shots/one.png");
    // An accepted name is appended as written: the "./" is kept, and a path comparison would
    // notice its removal.
    EXPECT_EQ(TestFolderPath::Resolve(folder, "./a.bin"), folder / "./a.bin");
    using namespace std::string_view_literals;
    // The sv suffix keeps the full length, so "a\0b" arrives with three bytes; as a C string it
    // would end after "a", a valid name. "." and "./." stay inside but name the folder itself and
    // not a file in it.
    for (const std::string_view bad : {"../escape.bin"sv, "/etc/passwd"sv, "a/../../b"sv, ""sv, "."sv, "./."sv,
                                       "a\0b"sv}) {
        EXPECT_FALSE(TestFolderPath::Resolve(folder, bad)) << bad;
    }
}

}  // namespace
