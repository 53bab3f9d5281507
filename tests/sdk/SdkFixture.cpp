/*
 * Sets up and tears down the state that SDK tests run in. The constructor registers the
 * components, starts the engine and installs a profile without vendor delay; a test may install
 * another before it raises events and steps frames. Teardown runs while the engine is still up for
 * the clients and links, then stops the engine, and clears the main-thread queue and the host
 * last.
 */
#include "tests/sdk/SdkFixture.h"

#include <chrono>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "shell/foundation/CrashReportLog.h"
#include "shell/foundation/ErrorMonitorLink.h"
#include "shell/sdk/AiHelpManager.h"
#include "shell/sdk/AndroidHost.h"
#include "shell/sdk/FacebookManager.h"
#include "shell/sdk/FirebaseManager.h"
#include "shell/sdk/InstallReferrerClient.h"
#include "shell/sdk/JavaRuntime.h"
#include "shell/sdk/LoginClient.h"
#include "shell/sdk/SdkComponents.h"
#include "shell/sdk/VendorThreads.h"

namespace vantle::test {

SdkFixture::SdkFixture() {
    RegisterSdkComponents();
    StartEngine();
    UseProfile(QuickProfile());
}

SdkFixture::~SdkFixture() {
    // Comes before the resets, since a vendor thread still at work could otherwise report into a
    // client that is being reset.
    VendorThreads::WaitAll();
    NimboSDK::FacebookManager::ResetForTests();
    NimboSDK::LoginClient::ResetForTests();
    NimboSDK::AiHelpManager::ResetForTests();
    NimboSDK::InstallReferrerClient::ResetForTests();
    NimboSDK::FirebaseManager::ResetForTests();
    NimboSDK::AiHelpManager::SetLanguageSource(nullptr);
    ErrorMonitorLink::Install(nullptr);
    CrashReportLog::Install(nullptr);
    StopEngine();
    Engine::MainThreadQueue::Clear();
    AndroidBridge::JavaRuntime::ResetForTests();
    AndroidHost::ResetForTests();
}

DeviceProfile SdkFixture::QuickProfile() {
    DeviceProfile profile;
    profile.vendors.vendorDelayMs = 0;
    return profile;
}

void SdkFixture::UseProfile(DeviceProfile profile) { AndroidHost::Install(std::move(profile), dataDir_); }

bool SdkFixture::StepUntil(const std::function<bool()>& done, int maxFrames) {
    // The predicate is tested before each frame, so one that already holds runs no frame, and once
    // more after the last. With the default 2000 frames the sleeps alone give other threads at
    // least 0.4 seconds.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
}

std::vector<std::string> SdkFixture::Messages() const {
    std::vector<std::string> messages;
    for (const LogLine& line : log_) messages.push_back(line.message);
    return messages;
}

}  // namespace vantle::test
