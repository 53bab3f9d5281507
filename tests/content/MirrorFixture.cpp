/*
 * Sets up a small world for the hotfix tests: a package with one content build, three local
 * servers offering a newer one, and a manager running in the engine. The constructor writes a
 * source tree, builds it twice with different data, starts the servers, enters their addresses in
 * the package settings and only then starts the engine and the manager. Tests start routines
 * through Run, which steps frames until the routine ends, and read the results from the server
 * logs and the recorded events. The destructor undoes the shared static state.
 */
#include "tests/content/MirrorFixture.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "apps/content-tool/ContentBuilder.h"
#include "engine/core/GameObject.h"
#include "shell/foundation/ErrorMonitorLink.h"
#include "shell/startup/PackageSettings.h"
#include "shell/startup/ProjectConfig.h"

namespace vantle::test {

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Both parameters are taken by value, so they live in the coroutine's frame. If Run gives up
// waiting, the routine may still finish later and can set the flag, since it shares ownership of
// it.
Engine::Routine Flagging(Engine::Routine routine, std::shared_ptr<bool> done) {
    co_await std::move(routine);
    *done = true;
}

}  // namespace

MirrorFixture::MirrorFixture() : output_(temp_.path() / "out") {
    // Inpack() reads from ProjectConfig, so the reset has to come before the first build uses it.
    ProjectConfig::ResetForTests();
    ProjectConfig::SetTestMode(false);
    AddressableManager::ResetForTests();
    const fs::path source = temp_.path() / "src";
    WriteSource(source, "v1");
    ContentTool::ContentBuilder({source, output_, Inpack(), Inpack()}).Build();
    // The package gets its copy of the "v1" build before the same source tree is overwritten with
    // "v2". The second build goes to the kRemote folder but is given the in-pack version too, so
    // its catalog keeps the file name the client asks for.
    fs::copy(output_ / Inpack(), packageDir_ / "content", fs::copy_options::recursive);
    WriteSource(source, "v2");
    ContentTool::ContentBuilder({source, output_, kRemote, Inpack()}).Build();
    // Older bundles stay on the servers beside the new ones, as they do on a CDN.
    for (const fs::directory_entry& entry : fs::directory_iterator(output_ / Inpack()))
        if (entry.path().extension() == ".bundle")
            fs::copy(entry.path(), output_ / kRemote / entry.path().filename(),
                     fs::copy_options::skip_existing);
    PackageSettings settings = PackageSettings::Defaults();
    // Each server is started before its address is read, and the finished settings are made
    // current before the engine and the manager are created.
    for (std::size_t i = 0; i < servers_.size(); ++i) {
        servers_[i] = std::make_unique<DevServer::ContentServer>(output_);
        EXPECT_TRUE(servers_[i]->Start());
        settings.net.content.mirrors[i] = servers_[i]->Url("");
    }
    PackageSettings::SetCurrent(settings);
    // The callback holds this, so it must not outlive the fixture; the destructor removes it
    // first.
    ErrorMonitorLink::Install([this](const std::string& event, const std::string& action,
                                     const std::string& scene, const std::string& message) {
        events_.push_back({event, action, scene, message});
    });
    StartEngine();
    MakeManager();
}

// Goes from the users to what they use: the event callback is removed and the engine stopped
// before the manager's state is reset and the servers go down.
MirrorFixture::~MirrorFixture() {
    ErrorMonitorLink::Install(nullptr);
    StopEngine();
    AddressableManager::ResetForTests();
    for (auto& server : servers_) server->Stop();
    PackageSettings::SetCurrent(PackageSettings::Defaults());
    ProjectConfig::ResetForTests();
}

std::string MirrorFixture::Inpack() const {
    return ProjectConfig::CLIENT_INPACK_VERSION();
}

// dataText goes into the script, the level data and the numbered extra files, so those differ
// between the two builds. The welcome text, b.txt and the group list are the same in both.
void MirrorFixture::WriteSource(const fs::path& source, const std::string& dataText) const {
    std::string groups = R"({"remoteLoadPathPrefix": "http://vantle-content-placeholder", "groups": [
        {"name": "lua", "remote": true, "labels": ["Lua"], "include": ["Assets/Scripts/"]},
        {"name": "data", "remote": true, "labels": ["Default"], "include": ["Assets/Data/"]},
        {"name": "texts", "remote": false, "labels": ["Default"], "include": ["Assets/Texts/"]})";
    // The groups array is still open here. Each extra group begins with its own comma, and "]}" is
    // added when the file is written, so the text is valid JSON for any number of extras.
    for (int i = 0; i < kExtraBundles; ++i) {
        const std::string n = std::to_string(i);
        groups += R"(, {"name": "extra)" + n +
                  R"(", "remote": true, "labels": ["Extra"], "include": ["Assets/Extra/)" + n + R"(/"]})";
        Write(source / "Assets/Extra" / n / "a.txt", "extra " + n + " " + dataText);
    }
    Write(source / "Assets/Extra" / std::to_string(kExtraBundles - 1) / "b.txt", "shares the bundle");
    Write(source / "groups.json", groups + "]}");
    Write(source / "Assets/Scripts/main.lua.bytes", "return '" + dataText + "'");
    Write(source / "Assets/Data/levels.json", "{\"name\": \"" + dataText + "\"}");
    Write(source / "Assets/Texts/welcome.txt", "Welcome");
}

void MirrorFixture::MakeManager() {
    manager_ = Engine::GameObject::Create("AddressableManager")->AddComponent<AddressableManager>();
    manager_->Init();
}

// The old object is destroyed before the static state is reset and a new manager is made. manager_
// then points to the new one, so a pointer copied earlier must not be used. Servers, stored
// settings, the data folder, events_ and the request marks are left as they are.
void MirrorFixture::Reboot() {
    Engine::Object::DestroyImmediate(manager_->gameObject());
    AddressableManager::ResetForTests();
    MakeManager();
}

// Steps at least one frame before asking pred, even if it already holds. The steady clock keeps
// the limit independent of changes to the system time.
bool MirrorFixture::Pump(const std::function<bool()>& pred) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        Step();
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// True means that the routine ended in time, not that what it did succeeded.
bool MirrorFixture::Run(Engine::Routine routine) {
    auto done = std::make_shared<bool>(false);
    manager_->StartCoroutine(Flagging(std::move(routine), done));
    return Pump([&] { return *done; });
}

std::vector<std::string> MirrorFixture::Asked(int server, const std::string& fragment) const {
    std::vector<std::string> paths;
    const auto records = servers_[static_cast<std::size_t>(server)]->requests();
    // Starts at the mark set by ClearRequests: with a mark of 4 and 6 records, only records 4 and
    // 5 are looked at. The server index must be 0 to 2.
    for (std::size_t i = requestMarks_[static_cast<std::size_t>(server)]; i < records.size(); ++i)
        if (records[i].method == "GET" && records[i].path.find(fragment) != std::string::npos)
            paths.push_back(records[i].path);
    return paths;
}

int MirrorFixture::AskedEverywhere(const std::string& fragment) const {
    std::size_t count = 0;
    for (int i = 0; i < 3; ++i) count += Asked(i, fragment).size();
    return static_cast<int>(count);
}

// The scene "*" stands for any scene. The matches are copied, so they remain valid after events_
// is cleared.
std::vector<SentEvent> MirrorFixture::EventsOf(const std::string& action, const std::string& scene) const {
    std::vector<SentEvent> found;
    for (const SentEvent& e : events_)
        if (e.action == action && (scene == "*" || e.scene == scene)) found.push_back(e);
    return found;
}

// Uses a prefix fault, so one call on a folder path also reaches the files below it.
void MirrorFixture::FaultEverywhere(const std::string& path, DevServer::PathFault fault) {
    for (auto& server : servers_) server->SetPrefixFault(path, fault);
}

// Moves the marks to the current end of each server's log instead of emptying it. A request logged
// after this call counts as new, even if it was sent before.
void MirrorFixture::ClearRequests() {
    for (std::size_t i = 0; i < servers_.size(); ++i) requestMarks_[i] = servers_[i]->requests().size();
}

}  // namespace vantle::test
