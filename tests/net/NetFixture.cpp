/*
 * Brings up an engine with a network manager on loopback settings, drives its frames and puts the
 * global settings back afterwards. A test calls StartNetwork first, then Pump as often as it waits
 * for something.
 */
#include "tests/net/NetFixture.h"

#include "engine/core/GameObject.h"
#include "shell/startup/ProjectConfig.h"

namespace vantle::test {

namespace {

void PointAt(NetChannelSettings& channel, const std::string& url) {
    channel.testHost = url;
    channel.mirrors = {url, url, url};
}

}  // namespace

NetFixture::~NetFixture() {
    // The engine stops first, so the manager is gone before the global settings it was started
    // with are replaced.
    StopEngine();
    PackageSettings::SetCurrent(PackageSettings::Defaults());
    ProjectConfig::ResetForTests();
}

NetLibManager& NetFixture::StartNetwork(const std::string& channelUrl,
                                        const std::function<void()>& beforeInit) {
    PackageSettings settings = PackageSettings::Defaults();
    NetSettings& net = settings.net;
    for (NetChannelSettings* channel :
         {&net.business, &net.content, &net.signOn, &net.analytics, &net.control}) {
        PointAt(*channel, channelUrl);
    }
    net.signatureSecret = kSecret;
    // Current settings are global, and they are in place before the engine and the manager start.
    PackageSettings::SetCurrent(std::move(settings));
    StartEngine();
    manager_ = Engine::GameObject::Create("Net")->AddComponent<NetLibManager>();
    if (beforeInit) beforeInit();
    manager_->Init();
    return *manager_;
}

// The condition is tested before the first frame, so one that already holds costs no frame. The
// deadline is looked at between frames and cannot cut short a Step that hangs.
bool NetFixture::Pump(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace vantle::test
