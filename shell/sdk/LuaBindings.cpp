/*
 * Publishes the platform interface to Lua as one enum and one class. Scripts read the static
 * property Instance to get the C++ singleton and call the bound methods on it. Every binding pairs
 * a C++ member with the name that scripts use, so this list decides what Lua can reach.
 */
#include "shell/sdk/LuaBindings.h"

#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaCallback.h"
#include "shell/sdk/Channels.h"
#include "shell/sdk/PlatformInterface.h"

namespace {

using NimboSDK::PlatformInterface;

// The process-wide instance, borrowed by Lua.
PlatformInterface* InstanceForLua() {
    // The pointer comes from a reference, so the getter does not hand Lua a null.
    return &PlatformInterface::Instance();
}

}  // namespace

// The quoted names are the contract with the scripts. Renaming a C++ member without updating its
// binding fails to compile, but changing a quoted name compiles and breaks the scripts that use
// it. Spellings such as LaunchReviewFLow must therefore stay as they are unless the scripts change
// with them.
void BindPlatform(Scripting::LuaEnv& env) {
    // Channel values are listed by hand, so one added to the C++ enum has no name in Lua until it
    // gets a Value entry here.
    Scripting::EnumBinder(env, "NimboSDK.Channels")
        .Value("GOOGLEPLAY", NimboSDK::GOOGLEPLAY)
        .Value("IOS_GLOBAL", NimboSDK::IOS_GLOBAL);
    // Methods are bound as template arguments, fixed at compile time. A new method of
    // PlatformInterface needs its own entry before scripts can call it.
    Scripting::ClassBinder<PlatformInterface>(env, "NimboSDK.PlatformInterface")
        .StaticProperty<&InstanceForLua>("Instance")
        .Method<&PlatformInterface::IsSystemIOS>("IsSystemIOS")
        .Method<&PlatformInterface::IsSystemAndroid>("IsSystemAndroid")
        .Method<&PlatformInterface::GetChannel>("GetChannel")
        .Method<&PlatformInterface::GetLocale>("GetLocale")
        .Method<&PlatformInterface::GetCountry>("GetCountry")
        .Method<&PlatformInterface::GenerateUUID>("GenerateUUID")
        .Method<&PlatformInterface::GetMCC>("GetMCC")
        .Method<&PlatformInterface::GetMNC>("GetMNC")
        .Method<&PlatformInterface::GetVendorID>("GetVendorID")
        .Method<&PlatformInterface::GetVendorIDFromKeychain>("GetVendorIDFromKeychain")
        .Method<&PlatformInterface::GetDeviceModel>("GetDeviceModel")
        .Method<&PlatformInterface::GetOSName>("GetOSName")
        .Method<&PlatformInterface::GetOSVersion>("GetOSVersion")
        .Method<&PlatformInterface::GetPackageName>("GetPackageName")
        .Method<&PlatformInterface::GetAdvertisingIdentifier>("GetAdvertisingIdentifier")
        .Method<&PlatformInterface::GetIMEI>("GetIMEI")
        .Method<&PlatformInterface::GetAndroidDeviceID>("GetAndroidDeviceID")
        .Method<&PlatformInterface::GetMacAddress>("GetMacAddress")
        .Method<&PlatformInterface::HasNotch>("HasNotch")
        .Method<&PlatformInterface::GetCurrentLanguage>("GetCurrentLanguage")
        .Method<&PlatformInterface::GetStringFromClipboard>("GetStringFromClipboard")
        .Method<&PlatformInterface::SetString2Clipboard>("SetString2Clipboard")
        .Method<&PlatformInterface::GetFcmToken>("GetFcmToken")
        .Method<&PlatformInterface::GetDeeplinkUri>("GetDeeplinkUri")
        .Method<&PlatformInterface::OpenAppSettings>("OpenAppSettings")
        .Method<&PlatformInterface::IsAppInstalled>("IsAppInstalled")
        .Method<&PlatformInterface::GetMemoryUsed>("GetMemoryUsed")
        .Method<&PlatformInterface::GetRemainingDiskSpaceInBytes>("GetRemainingDiskSpaceInBytes")
        .Method<&PlatformInterface::GetTotalDiskSpaceInBytes>("GetTotalDiskSpaceInBytes")
        .Method<&PlatformInterface::GetAppDataSize>("GetAppDataSize")
        .Method<&PlatformInterface::LaunchReviewFLow>("LaunchReviewFLow")
        .Method<&PlatformInterface::GetLogFlag>("GetLogFlag")
        .Method<&PlatformInterface::RequestATTPermission>("RequestATTPermission")
        .Method<&PlatformInterface::IsNotificationsEnabled>("IsNotificationsEnabled")
        .Method<&PlatformInterface::SetFirebaseEmail>("SetFirebaseEmail")
        .Method<&PlatformInterface::PopupAppUpdate>("PopupAppUpdate")
        .Method<&PlatformInterface::GetLocalIP>("GetLocalIP");
}
