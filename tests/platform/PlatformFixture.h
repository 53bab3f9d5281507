#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "shell/sdk/DeviceProfile.h"
#include "shell/sdk/JavaObject.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {

// A running engine whose stand-in Android host answers with a profile of the test and the
// fixture's data folder; the platform instance, the bridge's classes and the project
// configuration start fresh and are put back afterwards.
class PlatformFixture : public EngineFixture {
protected:
    PlatformFixture();
    ~PlatformFixture() override;

    // Installs the profile on the host and makes a fresh platform instance.
    void UseProfile(DeviceProfile profile);
};

// Stands in front of a host class, counting the calls by method name before passing them on.
class CountingClass final : public AndroidBridge::JavaObject {
public:
    explicit CountingClass(std::shared_ptr<AndroidBridge::JavaObject> inner) : inner_(std::move(inner)) {}

    // Puts a counter in front of the named class of the bridge.
    static std::shared_ptr<CountingClass> Wrap(const std::string& className);

    std::string_view className() const override { return inner_->className(); }
    AndroidBridge::JavaValue Call(std::string_view method,
                                  std::span<const AndroidBridge::JavaValue> args) override;
    int calls(const std::string& method) const;

private:
    std::shared_ptr<AndroidBridge::JavaObject> inner_;
    mutable std::mutex mutex_;
    std::map<std::string, int, std::less<>> calls_;
};

// A host class whose every method fails, as a broken plugin would.
class FailingHost final : public AndroidBridge::JavaObject {
public:
    std::string_view className() const override;
    AndroidBridge::JavaValue Call(std::string_view method,
                                  std::span<const AndroidBridge::JavaValue> args) override;
    std::atomic<int> calls{0};
};

}  // namespace vantle::test
