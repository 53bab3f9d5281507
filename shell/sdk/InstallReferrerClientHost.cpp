/*
 * Answers as the referrer plugin from the device profile. New has the arguments checked and keeps
 * the listener weakly; start takes the profile's answer and gives VendorThreads a task that calls
 * the listener's onReceive.
 */
#include "shell/sdk/InstallReferrerClientHost.h"

#include <cstdint>

#include "shell/sdk/AndroidHost.h"
#include "shell/sdk/HostPluginArgs.h"
#include "shell/sdk/VendorThreads.h"

namespace {

using AndroidBridge::JavaObject;
using AndroidBridge::JavaValue;

class InstallReferrerClientInstance final : public JavaObject {
public:
    explicit InstallReferrerClientInstance(std::shared_ptr<JavaObject> listener) : listener_(std::move(listener)) {}

    std::string_view className() const override { return InstallReferrerClientHost::kClass; }

    JavaValue Call(std::string_view method, std::span<const JavaValue> args) override {
        if (method != "start" || !args.empty()) ThrowNoSuchMethod(method, args.size());
        // The answer is copied before the task is queued, so the task delivers the profile as it
        // was when start was called.
        const InstallReferrerAnswer answer = AndroidHost::profile()->vendors.installReferrer;
        auto listener = listener_.lock();
        if (!listener) return std::monostate{};
        VendorThreads::Run(VendorThreads::ProfileDelay(), [listener, answer] {
            // The code is widened to std::int64_t, the one integral type a JavaValue holds.
            AndroidBridge::CallJava(*listener, "onReceive", static_cast<std::int64_t>(answer.code), answer.data);
        });
        return std::monostate{};
    }

private:
    // Weak: the listener is the shell's bridge, which holds this object; a call made while the
    // listener lives keeps it until the answer is delivered.
    std::weak_ptr<JavaObject> listener_;
};

}  // namespace

std::shared_ptr<JavaObject> InstallReferrerClientHost::New(std::span<const JavaValue> args) {
    // Bad arguments throw before an instance exists. The returned pointer is stored only weakly,
    // so unless someone else owns the listener, start returns without an answer.
    return std::make_shared<InstallReferrerClientInstance>(TakePluginListener(kClass, args, kListener));
}
