/*
 * Links the host's install referrer plugin to the shell. Create makes the bridge and gives it to
 * the plugin as its listener, StartQuery calls the plugin, and the plugin's answer comes back by
 * name through Invoke, which checks it and raises it as an event.
 */
#include "shell/sdk/InstallReferrerBridgeAndroid.h"

#include <fmt/format.h>

#include <limits>

#include "engine/core/Debug.h"
#include "shell/sdk/CurrentActivity.h"
#include "shell/sdk/InstallReferrerClientHost.h"
#include "shell/sdk/JavaClass.h"

namespace NimboSDK {

using AndroidBridge::JavaValue;

InstallReferrerBridgeAndroid::InstallReferrerBridgeAndroid(Token) : JavaProxy(InstallReferrerClientHost::kListener) {}

std::shared_ptr<InstallReferrerBridgeAndroid> InstallReferrerBridgeAndroid::Create() {
    // The bridge must belong to a shared_ptr before the plugin is constructed, because the plugin
    // receives it as a shared listener object.
    auto bridge = std::make_shared<InstallReferrerBridgeAndroid>(Token{});
    const AndroidBridge::JavaClass plugin(InstallReferrerClientHost::kClass);
    bridge->androidInstallReferrerClient =
        plugin.New(CurrentActivity(), std::shared_ptr<AndroidBridge::JavaObject>(bridge));
    return bridge;
}

void InstallReferrerBridgeAndroid::StartQuery() { AndroidBridge::CallJava(*androidInstallReferrerClient, "start"); }

JavaValue InstallReferrerBridgeAndroid::Invoke(std::string_view method, std::span<const JavaValue> args) {
    if (method != "onReceive") ThrowNoSuchMethod(method, args.size());
    const std::int64_t code = Argument<std::int64_t>(method, args, 2, 0);
    // Bridge integrals are 64 bits wide, so a code such as 2147483648, one above the int maximum,
    // is refused here instead of being narrowed.
    if (code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max()) {
        throw AndroidBridge::JavaException("java.lang.IllegalArgumentException: onReceive: code is not an int");
    }
    auto report = std::make_shared<InstallReferrerEvent>();
    report->Code = static_cast<int>(code);
    // A Java null reads as an empty string, so Data is set by now and the log line may dereference
    // it.
    report->Data = Argument<std::string>(method, args, 2, 1);
    Engine::Debug::Log(fmt::format("InstallReferrerClient onReceive:code={}, data={}", report->Code, *report->Data));
    onReceived_.Invoke(this, std::move(report));
    return std::monostate{};
}

}  // namespace NimboSDK
