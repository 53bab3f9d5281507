/*
 * Links the host's sign-in plugin to the shell. Create gives the bridge to the plugin as its
 * listener, Login and Logout call the plugin, and its callback arrives in Invoke, which turns five
 * positional arguments into one report and raises OnLogin.
 */
#include "shell/sdk/LoginClientBridgeAndroid.h"

#include "shell/sdk/CurrentActivity.h"
#include "shell/sdk/GoogleLoginClientHost.h"
#include "shell/sdk/JavaClass.h"

namespace NimboSDK {

using AndroidBridge::JavaValue;

LoginClientBridgeAndroid::LoginClientBridgeAndroid(Token) : JavaProxy(GoogleLoginClientHost::kListener) {}

std::shared_ptr<LoginClientBridgeAndroid> LoginClientBridgeAndroid::Create() {
    // The plugin takes the listener as a shared object, so the bridge must already be owned by a
    // shared_ptr.
    auto bridge = std::make_shared<LoginClientBridgeAndroid>(Token{});
    const AndroidBridge::JavaClass plugin(GoogleLoginClientHost::kClass);
    bridge->androidLoginImpl = plugin.New(CurrentActivity(), std::shared_ptr<AndroidBridge::JavaObject>(bridge));
    return bridge;
}

// The plugin takes no parameter.
void LoginClientBridgeAndroid::Login(const std::string& /*param*/) { AndroidBridge::CallJava(*androidLoginImpl, "login"); }

void LoginClientBridgeAndroid::Logout() { AndroidBridge::CallJava(*androidLoginImpl, "logout"); }

JavaValue LoginClientBridgeAndroid::Invoke(std::string_view method, std::span<const JavaValue> args) {
    if (method != "OnSignInCallback") ThrowNoSuchMethod(method, args.size());
    auto report = std::make_shared<LoginEventArgs>();
    // Each read checks for exactly five arguments, so a wrong count throws at this first one. A
    // wrong type throws too, and in both cases no event is raised.
    report->Result = Argument<bool>(method, args, 5, 0);
    // Null texts read as empty, so these four fields hold a value even when the host sent null.
    // AccessToken, AuthCode, Picture and RawResult are not part of this callback and stay unset.
    report->UserId = Argument<std::string>(method, args, 5, 1);
    report->Name = Argument<std::string>(method, args, 5, 2);
    report->Email = Argument<std::string>(method, args, 5, 3);
    report->Log = Argument<std::string>(method, args, 5, 4);
    onLogin_.Invoke(this, report);
    return std::monostate{};
}

}  // namespace NimboSDK
