#pragma once

// Makes the SDK managers' components known to scene documents ("NimboSDK.SDKManager",
// "NimboSDK.AdManager", "NimboSDK.NotificationManager", "NimboSDK.GameNotificationsManager").
void RegisterSdkComponents();
