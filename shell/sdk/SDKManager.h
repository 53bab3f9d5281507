#pragma once

#include <memory>

#include "shell/sdk/AdCloseEventArgs.h"
#include "shell/sdk/AdEarnedEventArgs.h"
#include "shell/sdk/AdReadyEventArgs.h"
#include "shell/sdk/ConcurrentEvent.h"
#include "shell/sdk/HelpMessageEventArgs.h"
#include "shell/sdk/InstallReferrerEvent.h"
#include "shell/sdk/KeptManager.h"
#include "shell/sdk/LoginEventArgs.h"
#include "shell/sdk/ReportQueue.h"

namespace NimboSDK {

class AdManager;

// Where the platform services' reports reach the scripts. The clients report on their SDKs'
// threads; the manager queues each report by kind and, once a frame on the main thread, raises
// the Lua events in a fixed order: login, ad ready, ad close, ad earned, message count, install
// referrer. Reports queued while a queue is drained are delivered in the same pass. A handler's
// error ends the drain at once (the engine logs it); what is left is delivered next frame.
class SDKManager final : public KeptManager<SDKManager> {
    VANTLE_TYPE(SDKManager, "NimboSDK.SDKManager")

public:
    static constexpr const char* kObjectName = "SDKManager";

    template <typename Payload>
    using LuaEvent = ConcurrentEvent<SDKManager*, std::shared_ptr<Payload>>;
    template <typename Payload>
    using Queue = ReportQueue<std::shared_ptr<Payload>>;

    static void Register();

    // Creates and wires the SDK clients, in order: social login, Google sign-in, rewarded ads,
    // customer support, install referrer.
    void Init();
    void Update() override;

    LuaEvent<LoginEventArgs> LuaOnLogin;
    // Shared with the clients' handlers, which may still run on an SDK thread after the manager.
    std::shared_ptr<Queue<LoginEventArgs>> loginEventArgsQueue = std::make_shared<Queue<LoginEventArgs>>();
    AdManager* adManager = nullptr;
    LuaEvent<AdReadyEventArgs> LuaOnAdReady;
    LuaEvent<AdCloseEventArgs> LuaOnAdClose;
    LuaEvent<AdEarnedEventArgs> LuaOnAdEarned;
    std::shared_ptr<Queue<AdReadyEventArgs>> adReadyEventArgsQueue = std::make_shared<Queue<AdReadyEventArgs>>();
    std::shared_ptr<Queue<AdCloseEventArgs>> adCloseEventArgsQueue = std::make_shared<Queue<AdCloseEventArgs>>();
    std::shared_ptr<Queue<AdEarnedEventArgs>> adEarnedEventArgsQueue = std::make_shared<Queue<AdEarnedEventArgs>>();
    LuaEvent<HelpMessageEventArgs> LuaOnMessageCountArrived;
    std::shared_ptr<Queue<HelpMessageEventArgs>> helpMessageEventArgsQueue =
        std::make_shared<Queue<HelpMessageEventArgs>>();
    LuaEvent<InstallReferrerEvent> LuaOnInstallReferrerReceived;
    std::shared_ptr<Queue<InstallReferrerEvent>> installReferrerEventArgsQueue =
        std::make_shared<Queue<InstallReferrerEvent>>();

private:
    // Delivers the queue's items oldest first while one can be taken, with a log line before or
    // after each raise when given.
    template <typename Payload>
    void Drain(Queue<Payload>& queue, LuaEvent<Payload>& event, const char* logBefore = nullptr,
               const char* logAfter = nullptr);
};

}  // namespace NimboSDK
