/*
 * Chooses the bridge at run time: the Android one if the host plugin can be constructed, otherwise
 * the silent default. Only a JavaException leads to the default; other exceptions reach the
 * caller.
 */
#include "shell/sdk/InstallReferrerBridge.h"

#include "engine/core/Debug.h"
#include "shell/sdk/InstallReferrerBridgeAndroid.h"
#include "shell/sdk/JavaValue.h"

namespace NimboSDK {

std::shared_ptr<IInstallReferrerBridge> InstallReferrerBridge::createInstance() {
    try {
        return InstallReferrerBridgeAndroid::Create();
    } catch (const AndroidBridge::JavaException& e) {
        Engine::Debug::LogWarning(std::string("InstallReferrerClient: no referrer plugin, no referrer: ") + e.what());
        return std::make_shared<InstallReferrerBridge>();
    }
}

}  // namespace NimboSDK
