/*
 * Runs a real monitor against a local sink: Boot() points the analytics settings at the sink,
 * starts the engine and creates the network manager and then the monitor. Pump() and Drain() step
 * frames until a condition holds, and the Received functions parse the bodies the sink kept. The
 * sink belongs to the fixture and not to the engine, so it keeps its bodies and its knob across
 * Restart().
 */
#include "tests/diagnostics/MonitorFixture.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "shell/diagnostics/RestartWindowSeams.h"
#include "shell/net/NetLibManager.h"
#include "shell/startup/PackageSettings.h"
#include "shell/startup/ProjectConfig.h"

namespace vantle::test {

MonitorFixture::MonitorFixture() : sink_(temp_.path()) {
    // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(sink_.Start());
}

MonitorFixture::~MonitorFixture() {
    // The engine stops while the sink is still up. The static settings and seams are reset after
    // that, so nothing running sees them change and the next test starts from the defaults.
    StopEngine();
    sink_.Stop();
    PackageSettings::SetCurrent(PackageSettings::Defaults());
    ProjectConfig::ResetForTests();
    RestartWindowSeams::ResetForTests();
}

CSErrorMonitor& MonitorFixture::Boot() {
    PackageSettings settings = PackageSettings::Defaults();
    const std::string url = sink_.Url("");
    settings.net.analytics.testHost = url;
    // The test host and all three mirrors are the sink, so an upload lands there whichever address
    // is chosen.
    settings.net.analytics.mirrors = {url, url, url};
    PackageSettings::SetCurrent(std::move(settings));
    StartEngine();
    Engine::GameObject::Create("NetLibManager")->AddComponent<NetLibManager>()->Init();
    monitor_ = Engine::GameObject::Create("CSErrorMonitor")->AddComponent<CSErrorMonitor>();
    monitor_->Init();
    return *monitor_;
}

CSErrorMonitor& MonitorFixture::Restart() {
    StopEngine();
    return Boot();
}

bool MonitorFixture::Pump(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        // The condition is tested before the deadline, so one that already holds returns true
        // without a step.
        if (std::chrono::steady_clock::now() > deadline) return false;
        Step();
        // The replies come from the sink's threads in real time, so the loop gives them a moment
        // between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool MonitorFixture::Drain() {
    // Both parts are needed, as an upload may still be open. Boot() must have set monitor_ before
    // this is called.
    return Pump([this] { return monitor_->queuedUnits() == 0 && !monitor_->isSending(); });
}

std::vector<std::string> MonitorFixture::ReceivedRecords() const {
    std::vector<std::string> records;
    for (const std::string& body : sink_.analyticsBodies()) {
        rapidjson::Document document;
        document.Parse(body.data(), body.size());
        if (document.HasParseError() || !document.IsObject() || !document.HasMember("data")) {
            // A malformed body fails the test here, while ReceivedMessages() just skips it.
            ADD_FAILURE() << "not an upload body: " << body;
            continue;
        }
        for (const auto& record : document["data"].GetArray()) {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            // Written out again from the parsed form, so the order of members is kept but the
            // exact bytes need not be.
            record.Accept(writer);
            records.emplace_back(buffer.GetString(), buffer.GetSize());
        }
    }
    return records;
}

std::vector<std::string> MonitorFixture::ReceivedMessages() const {
    std::vector<std::string> messages;
    for (const std::string& body : sink_.analyticsBodies()) {
        rapidjson::Document document;
        document.Parse(body.data(), body.size());
        if (document.HasParseError() || !document.IsObject() || !document.HasMember("data")) continue;
        // Every record must have a "msg" string, since RapidJSON asserts when a member is missing.
        for (const auto& record : document["data"].GetArray()) messages.emplace_back(record["msg"].GetString());
    }
    return messages;
}

}  // namespace vantle::test
