#pragma once

namespace Scripting {
class LuaEnv;
}

// What the scripts see of the platform: CS.NimboSDK.PlatformInterface (the instance through
// .Instance, every operation under its own name) and CS.NimboSDK.Channels.
void BindPlatform(Scripting::LuaEnv& env);

// What the scripts see of the SDK bridge: CS.NimboSDK.SDKManager (its six Lua events and
// adManager), AdManager, RVShowStatus, FacebookManager, LoginClient, NotificationManager,
// FirebaseManager, AiHelpManager and InstallReferrerClient, each through .Instance, and the report
// payloads. Handlers added to a client's own event (LoginClient.OnLogin,
// InstallReferrerClient.OnReceived) are called on the main thread, with the client as sender.
void BindSdk(Scripting::LuaEnv& env);
