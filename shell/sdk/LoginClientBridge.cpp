/*
 * Chooses the sign-in bridge: the Android one if its plugin can be constructed, otherwise this
 * class, which answers each Login with a failure report.
 */
#include "shell/sdk/LoginClientBridge.h"

#include "engine/core/Debug.h"
#include "shell/sdk/JavaValue.h"
#include "shell/sdk/LoginClientBridgeAndroid.h"

namespace NimboSDK {

std::shared_ptr<ILoginClientBridge> LoginClientBridge::createInstance() {
    try {
        return LoginClientBridgeAndroid::Create();
    } catch (const AndroidBridge::JavaException& e) {
        Engine::Debug::LogWarning(std::string("LoginClient: no sign-in plugin, sign-in is not supported: ") + e.what());
        return std::make_shared<LoginClientBridge>();
    }
}

void LoginClientBridge::Login(const std::string& /*param*/) {
    // UserId is set to an empty text, while the fields not assigned here, such as Name and Email,
    // stay unset and so are nil in Lua.
    auto report = std::make_shared<LoginEventArgs>();
    report->Result = false;
    report->UserId = "";
    report->Log = "Not Support.";
    onLogin_.Invoke(this, report);
}

}  // namespace NimboSDK
