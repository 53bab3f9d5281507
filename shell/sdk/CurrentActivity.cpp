/*
 * Reads the running activity from the static field of the engine's player class, afresh on each
 * call, with nothing cached.
 */
#include "shell/sdk/CurrentActivity.h"

#include "shell/sdk/JavaClass.h"
#include "shell/sdk/PlatformInterfaceAndroid.h"

namespace NimboSDK {

std::shared_ptr<AndroidBridge::JavaObject> CurrentActivity() {
    const AndroidBridge::JavaClass player(PlatformInterfaceAndroid::kPlayerClass);
    return player.GetStatic<std::shared_ptr<AndroidBridge::JavaObject>>(PlatformInterfaceAndroid::kActivityField);
}

}  // namespace NimboSDK
