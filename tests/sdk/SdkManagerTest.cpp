/*
 * Raises events of the ad, login, help and referrer clients, runs frames, and compares what comes
 * out of the SDK manager's Lua events. The C++ tests subscribe through Record, which turns
 * deliveries into short tags in delivered_, checked for sender and thread on the way. The Lua
 * tests subscribe from scripts instead and read the results back from globals. In both, handlers
 * have to be added before the Step that drains the queues. The last test repeats the path under
 * load from several threads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "scripting/engine/EngineBindings.h"
#include "scripting/lua/LuaEnv.h"
#include "scripting/lua/LuaHeaders.h"
#include "shell/sdk/VendorThreads.h"
#include "engine/core/MainThreadQueue.h"
#include "shell/sdk/AdManager.h"
#include "shell/sdk/AiHelpManager.h"
#include "shell/sdk/FacebookManager.h"
#include "shell/sdk/InstallReferrerClient.h"
#include "shell/sdk/LoginClient.h"
#include "shell/sdk/LuaBindings.h"
#include "shell/sdk/SDKManager.h"
#include "tests/sdk/SdkFixture.h"

// The SDK manager: reports from any thread reach its Lua events once, on the main thread, in the
// fixed order of the queues.
namespace {

using namespace NimboSDK;
using testing::ElementsAre;

// P is named by the caller and the type of fill is deduced. The report is default-constructed
// first, so a field that fill leaves alone keeps its default, which is how tests get unset texts.
template <typename P>
std::shared_ptr<P> Make(auto fill) {
    auto report = std::make_shared<P>();
    fill(*report);
    return report;
}

class SdkManagerTest : public vantle::test::SdkFixture {
protected:
    // The first read of Instance creates the manager and its subscriptions to the clients, so a
    // test has to get here before it raises a client event that should arrive.
    SDKManager* manager() { return SDKManager::Instance(); }

    // Records what each Lua event delivers, by a short name, in delivery order.
    void Record() {
        // An unset text leaves just the prefix, so a login without a Log is noted as "login:".
        // Calling Record twice in a test would note every delivery twice.
        SDKManager* m = manager();
        m->LuaOnLogin.Add([this](SDKManager* s, auto r) { Note(s, "login:" + r->Log.value_or("")); });
        m->LuaOnAdReady.Add([this](SDKManager* s, auto r) { Note(s, r->Ready ? "ready" : "not-ready"); });
        m->LuaOnAdClose.Add([this](SDKManager* s, auto r) { Note(s, "close:" + std::to_string(r->Reward)); });
        m->LuaOnAdEarned.Add([this](SDKManager* s, auto r) { Note(s, "earned:" + r->currency.value_or("")); });
        m->LuaOnMessageCountArrived.Add([this](SDKManager* s, auto r) { Note(s, "help:" + std::to_string(r->Count)); });
        m->LuaOnInstallReferrerReceived.Add([this](SDKManager* s, auto r) { Note(s, "referrer:" + r->Data.value_or("")); });
    }

    void Note(SDKManager* sender, std::string what) {
        // Clients raise their events with a null sender in these tests, so this holds only if the
        // manager passes itself on as the sender.
        EXPECT_EQ(sender, manager());
        EXPECT_TRUE(Engine::MainThreadQueue::IsMainThread());
        delivered_.push_back(std::move(what));
    }

    // Both clients end in the same LuaOnLogin event; viaGoogle only picks which of them raises the
    // report.
    static void Login(const std::string& log, bool viaGoogle) {
        auto report = Make<LoginEventArgs>([&](auto& r) { r.Log = log; });
        if (viaGoogle) {
            LoginClient::Instance()->OnLogin.Invoke(nullptr, report);
        } else {
            FacebookManager::Instance()->OnLogined.Invoke(nullptr, report);
        }
    }

    std::vector<std::string> delivered_;
};

TEST_F(SdkManagerTest, QueuesDrainInTheirFixedOrderWhateverTheArrival) {
    Record();
    // Raises the kinds in the reverse of the expected order, so that a manager delivering by
    // arrival would fail. The two logins are expected as they were raised, google before social.
    std::thread sdk([this] {
        AdManager* ads = manager()->adManager;
        InstallReferrerClient::Instance()->OnReceived.Invoke(nullptr, Make<InstallReferrerEvent>([](auto& r) { r.Data = "x"; }));
        AiHelpManager::Instance()->OnMessageCountArrived.Invoke(nullptr, Make<HelpMessageEventArgs>([](auto& r) { r.Count = 3; }));
        ads->OnAdEarned.Invoke(nullptr, Make<AdEarnedEventArgs>([](auto& r) { r.currency = "USD"; }));
        ads->OnAdClose.Invoke(nullptr, Make<AdCloseEventArgs>([](auto& r) { r.Reward = 4; }));
        ads->OnAdReady.Invoke(nullptr, Make<AdReadyEventArgs>([](auto& r) { r.Ready = true; }));
        Login("google", true);
        Login("social", false);
    });
    // Joining before the Step puts all seven reports in the queues before a single drain;
    // otherwise some could slip into a later frame.
    sdk.join();
    Step();
    EXPECT_THAT(delivered_, ElementsAre("login:google", "login:social", "ready", "close:4", "earned:USD", "help:3",
                                        "referrer:x"));
    EXPECT_TRUE(Logged("LuaOnAdClose"));
    EXPECT_TRUE(Logged("LuaOnAdEarned"));
    EXPECT_TRUE(Logged("InstallReferrer Queue Invoke."));
    EXPECT_TRUE(Logged("SDKManager: InstallReferrer: code=0 data=x"));
}

TEST_F(SdkManagerTest, AReportQueuedDuringTheDrainArrivesInTheSameFrame) {
    Record();
    // std::exchange returns the old value and leaves false behind: the delivery of "first" queues
    // "second", and the delivery of "second" returns early. Without the flag each delivery would
    // queue another report.
    bool again = true;
    manager()->LuaOnInstallReferrerReceived.Add([&](SDKManager*, auto) {
        if (!std::exchange(again, false)) return;
        InstallReferrerClient::Instance()->OnReceived.Invoke(nullptr, Make<InstallReferrerEvent>([](auto& r) { r.Data = "second"; }));
    });
    InstallReferrerClient::Instance()->OnReceived.Invoke(nullptr, Make<InstallReferrerEvent>([](auto& r) { r.Data = "first"; }));
    Step();
    EXPECT_THAT(delivered_, ElementsAre("referrer:first", "referrer:second"));
}

TEST_F(SdkManagerTest, EmptyQueuesRaiseAndLogNothing) {
    Record();
    VendorThreads::WaitAll();  // the clients' start-up answers and their log lines
    Step();
    // The baseline is taken after a frame has handled the start-up answers, so any line added by
    // the next two frames comes from draining empty queues.
    const std::size_t before = log_.size();
    Step();
    Step();
    EXPECT_TRUE(delivered_.empty());
    EXPECT_EQ(log_.size(), before);
}

TEST_F(SdkManagerTest, ReadingInstanceTwiceMakesOneManagerAndStartsTheClientsOnce) {
    SDKManager* first = SDKManager::Instance();
    EXPECT_EQ(SDKManager::Instance(), first);
    EXPECT_EQ(first->gameObject()->name(), "SDKManager");
    EXPECT_EQ(first->adManager, AdManager::Instance());
    // One subscription per client: a report reaches the queue once.
    Record();
    Login("once", false);
    Step();
    EXPECT_THAT(delivered_, ElementsAre("login:once"));
    VendorThreads::WaitAll();
    Step();
    // The comparison adds 1 for a matching line and 0 otherwise. A second start of the help client
    // would log the message again and make the sum 2.
    int inits = 0;
    for (const auto& message : Messages()) inits += message == "AIHelp init message: init ok";
    EXPECT_EQ(inits, 1);
}

// A report drained before anyone listens reaches only the empty default handler.
TEST_F(SdkManagerTest, AReportWithoutListenersIsLost) {
    // Creates the manager so that it is subscribed when the login is raised. Without this the
    // report would be missed for want of a manager, not for want of listeners.
    manager();
    Login("early", false);
    Step();
    Record();
    Step();
    EXPECT_TRUE(delivered_.empty());
}

// env_ is a member of the derived class, so it is destroyed before the base destructor resets the
// clients and stops the engine.
class SdkLuaTest : public SdkManagerTest {
protected:
    SdkLuaTest() {
        Scripting::BindEngine(env_);
        BindSdk(env_);
    }
    // lua_tostring gives null for anything but strings and numbers, so a boolean or table also
    // reads as "(nil)"; scripts convert such values with tostring first. The text is copied before
    // the pop because Lua may free it once it leaves the stack.
    std::string Global(const char* name) {
        lua_getglobal(env_.state(), name);
        const char* text = lua_tostring(env_.state(), -1);
        std::string value = text ? text : "(nil)";
        lua_pop(env_.state(), 1);
        return value;
    }

    // Needs a script to have set the global table seen beforehand, and overwrites the global
    // joined on each call.
    std::string Seen() {
        env_.DoString("joined = table.concat(seen, ',')", "test");
        return Global("joined");
    }

    Scripting::LuaEnv env_;
};

TEST_F(SdkLuaTest, AHandlerErrorEndsTheFramesDrainAndTheRestArriveNextFrame) {
    env_.DoString(R"lua(
        seen = {}
        local sdk = CS.NimboSDK.SDKManager.Instance
        sdk.LuaOnLogin:Add(function(sender, args)
            assert(sender == sdk)
            seen[#seen + 1] = args.Log
            if args.Log == "bad" then error("handler failed on " .. args.Log) end
        end)
        sdk.LuaOnAdReady:Add(function(_, args) seen[#seen + 1] = "ready=" .. tostring(args.Ready) end)
    )lua", "test");
    // The handler stores the text before it raises the error, so "bad" is seen although its
    // handler failed. The second login and the ad report, a different kind, both stay queued for
    // the next frame, and "bad" is not delivered again.
    Login("bad", false);
    Login("after", true);
    manager()->adManager->OnAdReady.Invoke(nullptr, Make<AdReadyEventArgs>([](auto& r) { r.Ready = true; }));
    Step();
    EXPECT_EQ(Seen(), "bad");
    EXPECT_TRUE(Logged("handler failed on bad"));
    Step();
    EXPECT_EQ(Seen(), "bad,after,ready=true");
}

TEST_F(SdkLuaTest, ScriptsReadEveryPayloadFieldAndUnsetTextsAreNil) {
    // table.concat raises an error on booleans and nil, hence tostring around Result and the two
    // fields left unset below.
    env_.DoString(R"lua(
        CS.NimboSDK.SDKManager.Instance.LuaOnLogin:Add(function(_, a)
            got = table.concat({tostring(a.Result), a.UserId, a.Name, a.Email, tostring(a.AccessToken),
                                tostring(a.AuthCode), a.Log}, "|")
        end)
        CS.NimboSDK.SDKManager.Instance.LuaOnAdEarned:Add(function(_, a)
            earned = ("%s %.3f %s %s"):format(a.currency, a.revenue, a.network, tostring(a.country))
        end)
    )lua", "test");
    LoginClient::Instance()->OnLogin.Invoke(nullptr, Make<LoginEventArgs>([](auto& r) {
        r.Result = true;
        r.UserId = "u1";
        r.Name = "N";
        // Set but empty, unlike AccessToken and AuthCode: the script gets an empty string, visible
        // as the two adjacent bars in "N||nil", not nil.
        r.Email = "";
        r.Log = "ok";
    }));
    AdManager::_onAdEarnedEvent.Invoke("EUR", 0.25, "net");
    Step();  // the ad handler hands its work to the main thread
    Step();
    EXPECT_EQ(Global("got"), "true|u1|N||nil|nil|ok");
    EXPECT_EQ(Global("earned"), "EUR 0.250 net nil");
}

// Every manager the scripts use, from Lua; a handler on a client's own event runs on the main thread.
TEST_F(SdkLuaTest, ScriptsReachEveryManager) {
    // A failing assert ends the chunk before the login handler is added, which leaves relayed
    // unset and fails the check on it below.
    env_.DoString(R"lua(
        local SDK = CS.NimboSDK
        assert(SDK.SDKManager.Instance.adManager == SDK.AdManager.Instance)
        assert(SDK.AdManager.Instance:IsRVReady() == false)
        assert(SDK.AdManager.Instance:ShowRV() == false)
        assert(SDK.AdManager.Instance.adReward == SDK.RVShowStatus.Init)
        assert(SDK.RVShowStatus.Click == 5 and SDK.RVShowStatus.Failed_UnOpen == -2)
        assert(SDK.AiHelpManager.LangConvert("ZH_TW") == "zh_TW")
        SDK.AiHelpManager.Instance:ShowFAQ("")
        assert(SDK.FacebookManager.Instance:isLogined() == false)
        assert(SDK.FacebookManager.GetSavedName() == "")
        assert(SDK.NotificationManager.Instance:IsNotificationsEnabled() == false)
        SDK.FirebaseManager.Instance:SetUserId("u9")
        SDK.FirebaseManager.Instance:LogEvent("e", "p", 3)
        SDK.FirebaseManager.Instance:LogEvent("e")
        SDK.LoginClient.Instance.OnLogin:Add(function(sender, args)
            assert(sender == SDK.LoginClient.Instance)
            relayed = args.UserId .. "/" .. args.Log
        end)
        SDK.LoginClient.Instance:Login("")
    )lua", "test");
    EXPECT_EQ(Global("relayed"), "(nil)");  // the answer waits for the main thread
    VendorThreads::WaitAll();
    Step();
    // The leading slash shows that UserId came as an empty string; nil would have raised an error
    // in the handler's concatenation.
    EXPECT_EQ(Global("relayed"), "/no Google account on this device");
    EXPECT_TRUE(Logged("[AIHelp] support screen: entrance E001"));
}

// Several SDK threads report every kind at once, the ad ones through the ad manager's threaded
// entry points, while the main thread runs frames. Each report arrives once, each thread's in
// its own order. (The queue's cross-thread order is ReportQueueTest's.)
TEST_F(SdkManagerTest, StressEveryReportOnceInOrder) {
    const char* env = std::getenv("VANTLE_SDK_STRESS_REPORTS");
    // atoi yields 0 for text that is not a number, and the test then expects no reports at all.
    // Values above 1000000 would make the codes of neighbouring threads overlap.
    const int perThread = env ? std::atoi(env) : 300;
    constexpr int kThreads = 4;
    // Plain maps are enough: the handlers and the predicate of StepUntil run on the main thread,
    // and the workers never touch them.
    std::map<std::string, std::vector<int>> lastByKind;  // kind -> last index per thread
    std::map<std::string, int> counts;
    auto check = [&](const std::string& kind, int code) {
        // Code 2000017 is report 17 of thread 2. The last index starts at -1 so that 0 passes, and
        // must strictly rise, so a repeat fails as well as a swap. Together with the final counts
        // this proves that each report came exactly once.
        const int thread = code / 1000000, index = code % 1000000;
        auto& last = lastByKind.try_emplace(kind, kThreads, -1).first->second;
        EXPECT_GT(index, last[thread]) << kind << " out of order or twice";
        last[thread] = index;
        ++counts[kind];
    };
    SDKManager* m = manager();
    m->LuaOnLogin.Add([&](SDKManager*, auto r) { check("login", std::stoi(*r->Log)); });
    // This handler reads no code, so ready reports are checked by number only.
    m->LuaOnAdReady.Add([&](SDKManager*, auto) { ++counts["ready"]; });
    // The ad manager passes the text of a failed show on as Message, so the tag comes back there.
    m->LuaOnAdClose.Add([&](SDKManager*, auto r) { check("close", std::stoi(*r->Message)); });
    m->LuaOnAdEarned.Add([&](SDKManager*, auto r) { check("earned", std::stoi(*r->currency)); });
    m->LuaOnMessageCountArrived.Add([&](SDKManager*, auto r) { check("help", r->Count); });
    m->LuaOnInstallReferrerReceived.Add([&](SDKManager*, auto r) { check("referrer", std::stoi(*r->Data)); });

    // The clients are fetched here, before the workers start, so that no worker is the first to
    // ask for an instance.
    FacebookManager* facebook = FacebookManager::Instance();
    LoginClient* google = LoginClient::Instance();
    AiHelpManager* support = AiHelpManager::Instance();
    InstallReferrerClient* referrer = InstallReferrerClient::Instance();
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                const int code = t * 1000000 + i;
                const std::string tag = std::to_string(code);
                // Even indices go through Facebook and odd ones through Google, yet check wants
                // one rising sequence per thread, so the two clients' logins must keep a common
                // order.
                auto login = Make<LoginEventArgs>([&](auto& r) { r.Log = tag; });
                (i % 2 ? google->OnLogin : facebook->OnLogined).Invoke(nullptr, login);
                AdManager::_onAdLoadedEvent.Invoke(true, tag);
                AdManager::_onAdShowFailedEvent.Invoke(tag);
                AdManager::_onAdEarnedEvent.Invoke(tag, 0.01, "net");
                support->OnMessageCountArrivedCallback(code);
                referrer->OnReceived.Invoke(nullptr, Make<InstallReferrerEvent>([&](auto& r) { r.Data = tag; }));
            }
            running.fetch_sub(1);
        });
    }
    const int expected = kThreads * perThread;
    // An expectation and not an assertion, because returning early with joinable threads would
    // terminate the process. Login and help are missing from the condition; the loop at the end
    // checks their counts after one more frame.
    EXPECT_TRUE(StepUntil([&] { return running.load() == 0 && counts["referrer"] == expected && counts["close"] == expected &&
                                       counts["earned"] == expected && counts["ready"] == expected; },
                          200000));
    for (std::thread& thread : threads) thread.join();
    Step();
    for (const char* kind : {"login", "ready", "close", "earned", "help", "referrer"}) EXPECT_EQ(counts[kind], expected) << kind;
}

}  // namespace
