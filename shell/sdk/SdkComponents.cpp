/*
 * Gathers the four managers' Register calls in one function; SDKManager's adds its type to the
 * engine's component registry.
 */
#include "shell/sdk/SdkComponents.h"

#include "shell/sdk/AdManager.h"
#include "shell/sdk/GameNotificationsManager.h"
#include "shell/sdk/NotificationManager.h"
#include "shell/sdk/SDKManager.h"

void RegisterSdkComponents() {
    NimboSDK::SDKManager::Register();
    NimboSDK::AdManager::Register();
    NimboSDK::NotificationManager::Register();
    NimboSDK::GameNotificationsManager::Register();
}
