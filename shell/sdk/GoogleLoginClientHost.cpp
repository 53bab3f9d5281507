/*
 * Creates the login client a plugin caller asks for and answers its login call through the
 * listener, after the profile's delay and on another thread. The answer is copied from the profile
 * when login is called, so a later profile change does not alter it.
 */
#include "shell/sdk/GoogleLoginClientHost.h"

#include "shell/sdk/AndroidHost.h"
#include "shell/sdk/HostPluginArgs.h"
#include "shell/sdk/VendorThreads.h"

namespace {

using AndroidBridge::JavaObject;
using AndroidBridge::JavaValue;

class GoogleLoginClientInstance final : public JavaObject {
public:
    explicit GoogleLoginClientInstance(std::shared_ptr<JavaObject> listener) : listener_(std::move(listener)) {}

    std::string_view className() const override { return GoogleLoginClientHost::kClass; }

    JavaValue Call(std::string_view method, std::span<const JavaValue> args) override {
        // Both methods take no arguments, so any argument is refused before the name is looked at;
        // logout falls through to the empty return.
        if (!args.empty()) ThrowNoSuchMethod(method, args.size());
        if (method == "login") {
            Login();
        } else if (method != "logout") {
            ThrowNoSuchMethod(method, args.size());
        }
        return std::monostate{};
    }

private:
    void Login() const {
        const GoogleSignInAnswer answer = AndroidHost::profile()->vendors.googleSignIn;
        auto listener = listener_.lock();
        // With the listener gone there is nobody to answer, so no thread is started.
        if (!listener) return;
        VendorThreads::Run(VendorThreads::ProfileDelay(), [listener, answer] {
            AndroidBridge::CallJava(*listener, "OnSignInCallback", answer.result, answer.userId, answer.name,
                                    answer.email, answer.message);
        });
    }

    // Weak: the listener is the shell's bridge, which holds this object; a call made while the
    // listener lives keeps it until the answer is delivered.
    std::weak_ptr<JavaObject> listener_;
};

}  // namespace

std::shared_ptr<JavaObject> GoogleLoginClientHost::New(std::span<const JavaValue> args) {
    // Only a weak reference survives this call; the caller must keep the listener alive.
    return std::make_shared<GoogleLoginClientInstance>(TakePluginListener(kClass, args, kListener));
}
