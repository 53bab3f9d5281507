/*
 * Moves reports from the SDK clients to the Lua events in two halves. Init hooks handlers onto the
 * client events that push the shared payload into the queue of its kind; Update later empties
 * those queues and invokes the matching Lua event. Facebook and LoginClient feed the same login
 * queue, so scripts see their results merged in ticket order.
 */
#include "shell/sdk/SDKManager.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/sdk/AdManager.h"
#include "shell/sdk/AiHelpManager.h"
#include "shell/sdk/FacebookManager.h"
#include "shell/sdk/InstallReferrerClient.h"
#include "shell/sdk/LoginClient.h"

namespace NimboSDK {

namespace {

using Engine::Debug;

// A client event's handler that keeps only the payload, in the queue.
template <typename Payload>
auto EnqueueInto(std::shared_ptr<SDKManager::Queue<Payload>> queue) {
    return [queue = std::move(queue)](const void* /*sender*/, std::shared_ptr<Payload> report) {
        queue->Enqueue(std::move(report));
    };
}

}  // namespace

void SDKManager::Register() { Engine::ComponentRegistry::Register<SDKManager>(); }

void SDKManager::Init() {
    FacebookManager* facebook = FacebookManager::Instance();
    facebook->Init();
    facebook->OnLogined.Add(EnqueueInto(loginEventArgsQueue));

    LoginClient::Instance()->OnLogin.Add(EnqueueInto(loginEventArgsQueue));

    adManager = AdManager::Instance();
    adManager->OnAdReady.Add(EnqueueInto(adReadyEventArgsQueue));
    adManager->OnAdClose.Add(EnqueueInto(adCloseEventArgsQueue));
    adManager->OnAdEarned.Add(EnqueueInto(adEarnedEventArgsQueue));

    AiHelpManager* support = AiHelpManager::Instance();
    support->Init();
    support->OnMessageCountArrived.Add(EnqueueInto(helpMessageEventArgsQueue));

    InstallReferrerClient::Instance()->OnReceived.Add(
        [queue = installReferrerEventArgsQueue](const void* /*sender*/, std::shared_ptr<InstallReferrerEvent> report) {
            // Code and Data are copied out first: moving report into Enqueue leaves it null, and
            // the log line below still needs both values. A report without Data is logged with
            // empty text.
            const int code = report->Code;
            const std::string data = report->Data.value_or("");
            queue->Enqueue(std::move(report));
            Debug::Log(fmt::format("SDKManager: InstallReferrer: code={} data={}", code, data));
        });
}

void SDKManager::Update() {
    Drain(*loginEventArgsQueue, LuaOnLogin);
    Drain(*adReadyEventArgsQueue, LuaOnAdReady);
    Drain(*adCloseEventArgsQueue, LuaOnAdClose, "LuaOnAdClose");
    Drain(*adEarnedEventArgsQueue, LuaOnAdEarned, "LuaOnAdEarned");
    Drain(*helpMessageEventArgsQueue, LuaOnMessageCountArrived);
    Drain(*installReferrerEventArgsQueue, LuaOnInstallReferrerReceived, nullptr, "InstallReferrer Queue Invoke.");
}

template <typename Payload>
void SDKManager::Drain(Queue<Payload>& queue, LuaEvent<Payload>& event, const char* logBefore, const char* logAfter) {
    // The loop also stops while the producer of the oldest ticket is still writing; that report
    // waits for a later Update. An item has left its queue before Invoke runs, so a report whose
    // handler throws is not delivered again.
    while (std::optional<std::shared_ptr<Payload>> item = queue.TryDequeue()) {
        if (logBefore != nullptr) Debug::Log(logBefore);
        event.Invoke(this, std::move(*item));
        if (logAfter != nullptr) Debug::Log(logAfter);
    }
}

}  // namespace NimboSDK
