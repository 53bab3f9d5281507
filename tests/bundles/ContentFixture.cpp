/*
 * Sets up an installed package with older content and a local server with newer content, both
 * built from the same source folder. Content systems made here reach the server through a hook
 * that rewrites placeholder URLs. Tests drive them by stepping frames until an operation finishes
 * or the time limit passes.
 */
#include "tests/bundles/ContentFixture.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "apps/content-tool/ContentBuilder.h"
#include "engine/web/WebRequest.h"

namespace vantle::test {

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

// The order matters. The first build is copied into the package before the sources are rewritten
// for the second, and the server starts once its root folder exists. Both builds use kInpack for
// the catalog name, so the newer catalog is found under the name the package knows.
ContentFixture::ContentFixture() : source_(temp_.path() / "src"), output_(temp_.path() / "out") {
    WriteSource("levels v1");
    ContentTool::ContentBuilder({source_, output_, kInpack, kInpack}).Build();
    fs::copy(output_ / kInpack, packageDir_ / "content", fs::copy_options::recursive);
    WriteSource("levels v2");
    remoteCatalog_ = ContentTool::ContentBuilder({source_, output_, kRemote, kInpack}).Build();
    server_ = std::make_unique<DevServer::ContentServer>(output_);
    // ASSERT macros return from the function and do not compile in a constructor, hence EXPECT.
    EXPECT_TRUE(server_->Start());
    StartEngine();
}

ContentFixture::~ContentFixture() {
    server_->Stop();
}

// The text goes into the lua, data and big groups. The texts group stays the same in both builds,
// so its content has no update.
void ContentFixture::WriteSource(const std::string& dataText) {
    Write(source_ / "groups.json", std::string(R"({"remoteLoadPathPrefix": ")") + kPrefix + R"(",
        "groups": [
          {"name": "lua", "remote": true, "labels": ["Lua"], "include": ["Assets/Scripts/"]},
          {"name": "data", "remote": true, "labels": ["Default"], "include": ["Assets/Data/"]},
          {"name": "big", "remote": true, "labels": ["Default"], "include": ["Assets/Big/"]},
          {"name": "texts", "remote": false, "labels": ["Default"], "include": ["Assets/Texts/"]}]})");
    Write(source_ / "Assets/Scripts/main.lua.bytes", "return 1 -- " + dataText);
    Write(source_ / "Assets/Data/levels.json", "{\"name\": \"" + dataText + "\"}");
    Write(source_ / "Assets/Texts/welcome.txt", "Welcome");
    Write(source_ / "Assets/Data/Level.scene.json", R"({"objects": [{"id": 1, "name": "LevelRoot"}]})");
    Write(source_ / "Assets/Data/hero.prefab.json", R"({"objects": [{"id": 1, "name": "Hero"}]})");
    std::string big;
    // Writes numbers until 300000 characters are reached, with a line break at each multiple of
    // 13: 0, then 7919, and 2944 for i = 13. No number recurs within this length. The version text
    // comes last, so the two builds differ in the final character.
    for (int i = 0; big.size() < 300000; ++i)
        big += std::to_string(i * 7919 % 100003) + (i % 13 ? "," : "\n");
    Write(source_ / "Assets/Big/table.txt", big + dataText);
}

std::unique_ptr<Engine::ContentSystem> ContentFixture::MakeSystem(Engine::DownloadSettings download) {
    // A time-out of 60 becomes 10, while other values pass unchanged, so a test cannot ask for
    // exactly 60 seconds here.
    download.timeoutSeconds = download.timeoutSeconds == 60 ? 10 : download.timeoutSeconds;
    Engine::ContentSettings settings = Engine::ContentSettings::ForFolders(packageDir_, dataDir_, kInpack);
    settings.download = download;
    auto system = std::make_unique<Engine::ContentSystem>(settings);
    system->SetWebRequestOverride(HookTo(*server_));
    return system;
}

Engine::WebRequestOverride ContentFixture::HookTo(DevServer::ContentServer& server) {
    // The URL is computed once, so the server must already be listening on its final port.
    return HookToBase(server.Url("/" + std::string(kRemote)));
}

Engine::WebRequestOverride ContentFixture::HookToBase(std::string base) {
    // The hook captures the fixture and must not outlive it. It records the URL before rewriting:
    // placeholder/remoteLoadFolder/x is logged as such and becomes base/x. Other URLs go out
    // unchanged.
    return [this, base](Engine::WebRequest& request) {
        hookedUrls_.push_back(request.url());
        const std::string placeholder = std::string(kPrefix) + "/remoteLoadFolder";
        if (request.url().starts_with(placeholder))
            request.SetUrl(base + request.url().substr(placeholder.size()));
    };
}

// A failed ASSERT returns from this helper alone; the calling test goes on unless it checks
// HasFatalFailure.
void ContentFixture::UpdateCatalog(Engine::ContentSystem& system) {
    ASSERT_TRUE(Await(system.Initialize()));
    const auto check = system.CheckForCatalogUpdates();
    ASSERT_TRUE(Await(check)) << check->error();
    const auto update = system.UpdateCatalogs(check->result());
    ASSERT_TRUE(Await(update)) << update->error();
}

bool ContentFixture::Pump(const std::function<bool()>& pred) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        Step();
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

const Engine::BundleInfo& ContentFixture::RemoteBundle(const std::string& name) const {
    // The name must be a group of the remote build, since the pointer is used unchecked.
    return *remoteCatalog_.FindBundle(name);
}

std::string ContentFixture::BundlePath(const std::string& name) const {
    return "/" + std::string(kRemote) + "/" + RemoteBundle(name).fileName();
}

}  // namespace vantle::test
