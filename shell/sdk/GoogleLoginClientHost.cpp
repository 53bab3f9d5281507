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
        VendorThreads::Run(VendorThreads::ProfileDelay(), [listener = listener_, answer] {
            AndroidBridge::CallJava(*listener, "OnSignInCallback", answer.result, answer.userId, answer.name,
                                    answer.email, answer.message);
        });
    }

    std::shared_ptr<JavaObject> listener_;
};

}  // namespace

std::shared_ptr<JavaObject> GoogleLoginClientHost::New(std::span<const JavaValue> args) {
    return std::make_shared<GoogleLoginClientInstance>(TakePluginListener(kClass, args, kListener));
}
