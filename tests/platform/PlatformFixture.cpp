/*
 * Sets up and tears down the shared state of the platform tests, and supplies two bridge classes
 * that count or refuse calls. UseProfile() installs the host first and then drops the platform
 * instance, so the next use works with the new profile.
 */
#include "tests/platform/PlatformFixture.h"

#include "shell/sdk/AndroidHost.h"
#include "shell/sdk/JavaRuntime.h"
#include "shell/sdk/PlatformInterface.h"
#include "shell/sdk/PlatformInterfaceAndroid.h"
#include "shell/startup/ProjectConfig.h"

namespace vantle::test {

PlatformFixture::PlatformFixture() {
    StartEngine();
    UseProfile(DeviceProfile::Defaults());
}

PlatformFixture::~PlatformFixture() {
    NimboSDK::PlatformInterface::SetInstance(nullptr);
    AndroidBridge::JavaRuntime::ResetForTests();
    AndroidHost::ResetForTests();
    ProjectConfig::ResetForTests();
}

void PlatformFixture::UseProfile(DeviceProfile profile) {
    AndroidHost::Install(std::move(profile), dataDir_);
    NimboSDK::PlatformInterface::SetInstance(nullptr);  // the next use opens the host afresh
}

std::shared_ptr<CountingClass> CountingClass::Wrap(const std::string& className) {
    // The original class is looked up before the counter takes over its name; the other way round
    // the lookup could not reach it.
    auto counter = std::make_shared<CountingClass>(AndroidBridge::JavaRuntime::FindClass(className));
    AndroidBridge::JavaRuntime::RegisterClass(className, counter);
    return counter;
}

AndroidBridge::JavaValue CountingClass::Call(std::string_view method,
                                             std::span<const AndroidBridge::JavaValue> args) {
    {
        // The lock covers only the count. Held across the inner call, it would deadlock if that
        // call came back here, as std::mutex is not recursive.
        const std::lock_guard lock(mutex_);
        ++calls_[std::string(method)];
    }
    return inner_->Call(method, args);
}

int CountingClass::calls(const std::string& method) const {
    const std::lock_guard lock(mutex_);
    auto it = calls_.find(method);
    return it == calls_.end() ? 0 : it->second;
}

std::string_view FailingHost::className() const {
    return NimboSDK::PlatformInterfaceAndroid::kHostClass;
}

AndroidBridge::JavaValue FailingHost::Call(std::string_view method,
                                           std::span<const AndroidBridge::JavaValue>) {
    // Counted before the throw, so failed attempts show up in calls.
    ++calls;
    throw AndroidBridge::JavaException("java.lang.RuntimeException: " + std::string(method) + " failed");
}

}  // namespace vantle::test
