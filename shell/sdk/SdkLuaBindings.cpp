/*
 * Exposes the SDK managers, clients, payloads and events to Lua, with BindSdk running one binder
 * per group. Events reach Lua as objects with Add, Remove and RemoveAllListeners, built by one of
 * two templates. MainThreadHandlers calls Lua directly, for the events SDKManager raises while
 * draining its queues; RelayedHandlers posts the call through MainThreadQueue, for events a client
 * may raise on an SDK thread. Both register an identity beside the callback, which is how a script
 * removes a handler by passing the same function again.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/MainThreadQueue.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaCallback.h"
#include "shell/sdk/AdManager.h"
#include "shell/sdk/AiHelpManager.h"
#include "shell/sdk/FacebookManager.h"
#include "shell/sdk/FirebaseManager.h"
#include "shell/sdk/InstallReferrerClient.h"
#include "shell/sdk/LoginClient.h"
#include "shell/sdk/LuaBindings.h"
#include "shell/sdk/MainThreadShared.h"
#include "shell/sdk/NotificationManager.h"
#include "shell/sdk/SDKManager.h"

namespace {

using namespace NimboSDK;
using Scripting::ClassBinder;
using Scripting::LuaFunction;

// Wraps the type's own Instance as a getter for StaticProperty. For a client built on
// SdkSingleton, a script's first read of Instance creates the client if nothing has done so yet.
template <typename T>
T* InstanceOf() {
    return T::Instance();
}

// Lua handlers on an event raised on the main thread.
template <typename Sender, typename Payload>
struct MainThreadHandlers {
    using Event = ConcurrentEvent<Sender*, std::shared_ptr<Payload>>;

    // An empty function is ignored. Otherwise the reference is used twice: copied into the
    // identity that Remove compares against, then moved into the callback that makes the call. The
    // identity has to be made first, because the move leaves fn without its function.
    static void Add(Event* event, LuaFunction fn) {
        if (!fn) return;
        auto identity = MakeMainThreadShared<Scripting::LuaHandlerIdentity>(fn);
        auto callback = MakeMainThreadShared<Scripting::LuaCallback<Sender*, std::shared_ptr<Payload>>>(std::move(fn));
        // The handler captures the shared pointer, so copying the handler copies no Lua reference.
        event->Add([callback](Sender* sender, std::shared_ptr<Payload> report) { (*callback)(sender, report); },
                   std::move(identity));
    }

    // Wraps the function in a fresh identity and lets the event look for its match, so the script
    // needs no handle from Add. An empty function gives false without touching the event.
    static bool Remove(Event* event, LuaFunction fn) {
        return fn && event->Remove(Scripting::LuaHandlerIdentity(std::move(fn)));
    }

    // Event is a separate C++ type for each sender and payload pair, so each pair is bound under a
    // name of its own.
    static void Bind(Scripting::LuaEnv& env, std::string name) {
        ClassBinder<Event>(env, std::move(name))
            .template Method<&Add>("Add")
            .template Method<&Remove>("Remove")
            .template Method<&Event::Clear>("RemoveAllListeners");
    }
};

// Lua handlers on a client's event, which its SDK raises on any thread: the call is handed to the
// main thread, with the client as sender. The Lua references are only copied by shared pointer
// there and released on the main thread.
template <typename Client, typename Payload>
struct RelayedHandlers {
    using Event = SdkEvent<Payload>;
    using Callback = Scripting::LuaCallback<Client*, std::shared_ptr<Payload>>;

    // Takes the same two references as the main-thread variant, but the event gets a handler that
    // forwards instead of calling Lua itself.
    static void Add(Event* event, LuaFunction fn) {
        if (!fn) return;
        auto identity = MakeMainThreadShared<Scripting::LuaHandlerIdentity>(fn);
        auto callback = MakeMainThreadShared<Callback>(std::move(fn));
        // Looked up while the handler is being added, so the SDK thread that raises the event does
        // not have to call Instance. The raw pointer relies on the client outliving the posted
        // calls.
        Client* client = Client::Instance();
        event->Add(
            [callback, client](const void* /*sender*/, std::shared_ptr<Payload> report) {
                // The outer handler runs on the raising thread and only copies pointers; the inner
                // one calls Lua once the main-thread queue gets to it. Capturing report by value
                // keeps the payload alive in between.
                Engine::MainThreadQueue::Post([callback, client, report] { (*callback)(client, report); });
            },
            std::move(identity));
    }

    // Matches by identity as above. A call posted before the removal still runs, since the posted
    // job holds its own share of the callback.
    static bool Remove(Event* event, LuaFunction fn) {
        return fn && event->Remove(Scripting::LuaHandlerIdentity(std::move(fn)));
    }

    // SdkEvent has const void* as its sender type, which makes it a different type from the
    // manager's event for the same payload. LoginEventArgs, for example, is bound once here for
    // LoginClient and once through ManagerHandlers, under different names.
    static void Bind(Scripting::LuaEnv& env, std::string name) {
        ClassBinder<Event>(env, std::move(name))
            .template Method<&Add>("Add")
            .template Method<&Remove>("Remove")
            .template Method<&Event::Clear>("RemoveAllListeners");
    }
};

// SDKManager passes itself when it raises these events, so Lua handlers receive the manager as
// sender and not the client that reported.
template <typename Payload>
using ManagerHandlers = MainThreadHandlers<SDKManager, Payload>;

// The quoted names are what scripts use: a C++ member can be renamed freely, but changing its
// string breaks the scripts that read it. Payloads travel as shared pointers, so the handlers of
// one report all look at the same object.
void BindPayloads(Scripting::LuaEnv& env) {
    ClassBinder<LoginEventArgs>(env, "NimboSDK.LoginEventArgs")
        .Field<&LoginEventArgs::Result>("Result")
        .Field<&LoginEventArgs::UserId>("UserId")
        .Field<&LoginEventArgs::AccessToken>("AccessToken")
        .Field<&LoginEventArgs::Name>("Name")
        .Field<&LoginEventArgs::Email>("Email")
        .Field<&LoginEventArgs::AuthCode>("AuthCode")
        .Field<&LoginEventArgs::Picture>("Picture")
        .Field<&LoginEventArgs::RawResult>("RawResult")
        .Field<&LoginEventArgs::Log>("Log");
    ClassBinder<AdReadyEventArgs>(env, "NimboSDK.AdReadyEventArgs").Field<&AdReadyEventArgs::Ready>("Ready");
    ClassBinder<AdCloseEventArgs>(env, "NimboSDK.AdCloseEventArgs")
        .Field<&AdCloseEventArgs::Reward>("Reward")
        .Field<&AdCloseEventArgs::Message>("Message");
    ClassBinder<AdEarnedEventArgs>(env, "NimboSDK.AdEarnedEventArgs")
        .Field<&AdEarnedEventArgs::currency>("currency")
        .Field<&AdEarnedEventArgs::revenue>("revenue")
        .Field<&AdEarnedEventArgs::network>("network")
        .Field<&AdEarnedEventArgs::country>("country")
        .Field<&AdEarnedEventArgs::ltv>("ltv")
        .Field<&AdEarnedEventArgs::data>("data");
    ClassBinder<HelpMessageEventArgs>(env, "NimboSDK.HelpMessageEventArgs").Field<&HelpMessageEventArgs::Count>("Count");
    ClassBinder<InstallReferrerEvent>(env, "NimboSDK.InstallReferrerEvent")
        .Field<&InstallReferrerEvent::Code>("Code")
        .Field<&InstallReferrerEvent::Data>("Data");
}

// An event member as the object Lua adds handlers to.
template <auto Member, typename Owner>
auto* EventOf(Owner* owner) {
    // Returns the address of the event inside the owner, with no copy, so handlers added through
    // it land on the real event and the pointer is good only while the owner lives. Member is a
    // template argument, which gives each event its own getter: EventOf<&SDKManager::LuaOnLogin,
    // SDKManager> takes a manager and returns the address of its LuaOnLogin.
    return &(owner->*Member);
}

// Binds the event types, then the manager whose properties return pointers to them. The six Lua
// events carry six different payloads, so each needs one binding; a second event with an existing
// payload could reuse that payload's binding.
void BindManager(Scripting::LuaEnv& env) {
    ManagerHandlers<LoginEventArgs>::Bind(env, "NimboSDK.SDKManager.LoginEvent");
    ManagerHandlers<AdReadyEventArgs>::Bind(env, "NimboSDK.SDKManager.AdReadyEvent");
    ManagerHandlers<AdCloseEventArgs>::Bind(env, "NimboSDK.SDKManager.AdCloseEvent");
    ManagerHandlers<AdEarnedEventArgs>::Bind(env, "NimboSDK.SDKManager.AdEarnedEvent");
    ManagerHandlers<HelpMessageEventArgs>::Bind(env, "NimboSDK.SDKManager.HelpMessageEvent");
    ManagerHandlers<InstallReferrerEvent>::Bind(env, "NimboSDK.SDKManager.InstallReferrerEvent");
    ClassBinder<SDKManager>(env, "NimboSDK.SDKManager")
        .Base<Engine::Behaviour>()
        .StaticProperty<&InstanceOf<SDKManager>>("Instance")
        .Property<&EventOf<&SDKManager::LuaOnLogin, SDKManager>>("LuaOnLogin")
        .Property<&EventOf<&SDKManager::LuaOnAdReady, SDKManager>>("LuaOnAdReady")
        .Property<&EventOf<&SDKManager::LuaOnAdClose, SDKManager>>("LuaOnAdClose")
        .Property<&EventOf<&SDKManager::LuaOnAdEarned, SDKManager>>("LuaOnAdEarned")
        .Property<&EventOf<&SDKManager::LuaOnMessageCountArrived, SDKManager>>("LuaOnMessageCountArrived")
        .Property<&EventOf<&SDKManager::LuaOnInstallReferrerReceived, SDKManager>>("LuaOnInstallReferrerReceived")
        .Property<&SDKManager::adManager>("adManager");
}

// Hands Lua adReward as a plain int, the form in which BindAds also passes the RVShowStatus
// values. It returns a value and not a reference, so it gives scripts nothing to assign through.
int AdRewardOf(AdManager* manager) { return static_cast<int>(manager->adReward); }

// The numbers are taken from the C++ enum, so Lua follows the header: End arrives as 3 and
// Failed_UnOpen as -2. A new enumerator needs its own line here before scripts can name it.
void BindAds(Scripting::LuaEnv& env) {
    Scripting::EnumBinder(env, "NimboSDK.RVShowStatus")
        .Value("Init", static_cast<int>(RVShowStatus::Init))
        .Value("Open", static_cast<int>(RVShowStatus::Open))
        .Value("Start", static_cast<int>(RVShowStatus::Start))
        .Value("End", static_cast<int>(RVShowStatus::End))
        .Value("Reward", static_cast<int>(RVShowStatus::Reward))
        .Value("Click", static_cast<int>(RVShowStatus::Click))
        .Value("Failed_UnOpen", static_cast<int>(RVShowStatus::Failed_UnOpen))
        .Value("Failed_UnStart", static_cast<int>(RVShowStatus::Failed_UnStart))
        .Value("Failed_Other", static_cast<int>(RVShowStatus::Failed_Other));
    ClassBinder<AdManager>(env, "NimboSDK.AdManager")
        .Base<Engine::Behaviour>()
        .StaticProperty<&InstanceOf<AdManager>>("Instance")
        .Method<&AdManager::IsRVReady>("IsRVReady")
        .Method<&AdManager::ShowRV>("ShowRV")
        .Method<&AdManager::GetLoadedNetwork>("GetLoadedNetwork")
        .Method<&AdManager::LoadRewardedAd>("LoadRewardedAd")
        .Property<&AdManager::retryAttempt>("retryAttempt")
        .Property<&AdRewardOf>("adReward")
        .Field<&AdManager::adUnitId>("adUnitId");
}

// Lets a script leave the argument out: a missing request counts as false, so Login() in Lua
// becomes Login(false).
void FacebookLogin(FacebookManager* manager, std::optional<bool> request) { manager->Login(request.value_or(false)); }

// FacebookManager is bound without an event; its login results reach scripts through SDKManager's
// LuaOnLogin. LoginClient's results take that route too and are also offered on its own OnLogin,
// so a script listening on both hears of one login twice.
void BindSignIn(Scripting::LuaEnv& env) {
    ClassBinder<FacebookManager>(env, "NimboSDK.FacebookManager")
        .StaticProperty<&InstanceOf<FacebookManager>>("Instance")
        .Method<&FacebookLogin>("Login")
        .Method<&FacebookManager::isLogined>("isLogined")
        .Method<&FacebookManager::Logout>("Logout")
        .StaticMethod<&FacebookManager::GetSavedName>("GetSavedName")
        .StaticMethod<&FacebookManager::GetSavedEmail>("GetSavedEmail")
        .StaticMethod<&FacebookManager::GetSavedPicture>("GetSavedPicture");
    RelayedHandlers<LoginClient, LoginEventArgs>::Bind(env, "NimboSDK.LoginClient.LoginEvent");
    ClassBinder<LoginClient>(env, "NimboSDK.LoginClient")
        .StaticProperty<&InstanceOf<LoginClient>>("Instance")
        .Method<&LoginClient::Login>("Login")
        .Method<&LoginClient::Logout>("Logout")
        .Property<&EventOf<&LoginClient::OnLogin, LoginClient>>("OnLogin");
}

void ScheduleNotifi(NotificationManager* manager, const std::string& title, const std::string& content,
                    std::int64_t seconds) {
    // Lua supplies a 64-bit count while the manager takes an int, so the value is clamped before
    // it is narrowed: -5 becomes 0, and 3000000000 becomes 2147483647 where a plain cast would
    // give -1294967296.
    manager->ScheduleNotifi(title, content, static_cast<int>(std::clamp<std::int64_t>(seconds, 0, INT32_MAX)));
}

void BindServices(Scripting::LuaEnv& env) {
    ClassBinder<NotificationManager>(env, "NimboSDK.NotificationManager")
        .Base<Engine::Behaviour>()
        .StaticProperty<&InstanceOf<NotificationManager>>("Instance")
        .Method<&NotificationManager::CancelAllNotifi>("CancelAllNotifi")
        .Method<&ScheduleNotifi>("ScheduleNotifi")
        .Method<&NotificationManager::RequestAuthorization>("RequestAuthorization")
        .Method<&NotificationManager::IsNotificationsEnabled>("IsNotificationsEnabled");
    // LogEvent is overloaded, so a bare member pointer would be ambiguous; the casts pick the
    // three-argument and the single-string forms, and both are bound under one Lua name.
    ClassBinder<FirebaseManager>(env, "NimboSDK.FirebaseManager")
        .StaticProperty<&InstanceOf<FirebaseManager>>("Instance")
        .Method<&FirebaseManager::Check>("Check")
        .Method<&FirebaseManager::SetUserId>("SetUserId")
        .Method<&FirebaseManager::SetUserEmail>("SetUserEmail")
        .Method<&FirebaseManager::SetUserProperty>("SetUserProperty")
        .Method<&FirebaseManager::LogLevelUpEvent>("LogLevelUpEvent")
        .Method<static_cast<void (FirebaseManager::*)(const std::string&, const std::string&, int)>(
                    &FirebaseManager::LogEvent),
                static_cast<void (FirebaseManager::*)(const std::string&)>(&FirebaseManager::LogEvent)>("LogEvent")
        .Method<&FirebaseManager::CrashlyticsLog>("CrashlyticsLog")
        .Method<&FirebaseManager::CrashlyticsSetKeyValue>("CrashlyticsSetKeyValue");
    ClassBinder<AiHelpManager>(env, "NimboSDK.AiHelpManager")
        .StaticProperty<&InstanceOf<AiHelpManager>>("Instance")
        .StaticMethod<&AiHelpManager::LangConvert>("LangConvert")
        .Method<&AiHelpManager::UpdateLang>("UpdateLang")
        .Method<&AiHelpManager::UpdateUserInfo>("UpdateUserInfo")
        .Method<&AiHelpManager::ShowFAQ>("ShowFAQ")
        .Property<&AiHelpManager::GetMessageCount>("messageCount")
        .Field<&AiHelpManager::isInited>("isInited");
    // As with LoginClient, a referrer report reaches scripts both here, with the client as sender,
    // and through SDKManager's LuaOnInstallReferrerReceived.
    RelayedHandlers<InstallReferrerClient, InstallReferrerEvent>::Bind(env, "NimboSDK.InstallReferrerClient.ReferrerEvent");
    ClassBinder<InstallReferrerClient>(env, "NimboSDK.InstallReferrerClient")
        .StaticProperty<&InstanceOf<InstallReferrerClient>>("Instance")
        .Method<&InstallReferrerClient::StartQuery>("StartQuery")
        .Property<&EventOf<&InstallReferrerClient::OnReceived, InstallReferrerClient>>("OnReceived");
}

}  // namespace

// Payload classes are bound ahead of the events that carry them and the managers that expose those
// events. A new SDK class has to be added to one of these binders before scripts can reach it.
void BindSdk(Scripting::LuaEnv& env) {
    BindPayloads(env);
    BindManager(env);
    BindAds(env);
    BindSignIn(env);
    BindServices(env);
}
