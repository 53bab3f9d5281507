/*
 * Follows error records from the log or SendBIInfo through the monitor's queue to a local sink,
 * and checks what arrives, how often and in what order. Two paths are covered: the normal one,
 * paced by frames, and the forced one, used on a pause, which saves its batch in PlayerPrefs
 * before the reply and removes it once confirmed. The sink's knob supplies failures and delays,
 * and restarting the engine stands for closing the game. Boot() has to come first in a test,
 * unless the test builds its own monitor after StartEngine().
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "shell/diagnostics/ForceRestartWindow.h"
#include "shell/diagnostics/RestartWindowSeams.h"
#include "shell/diagnostics/SavedErrorLogStore.h"
#include "shell/foundation/ErrorMonitorLink.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/diagnostics/MonitorFixture.h"

namespace vantle::test {
namespace {

using Engine::Debug;

class CSErrorMonitorTest : public MonitorFixture {};

// A parse error marks the test as failed but the document is still returned, so the caller goes
// on.
rapidjson::Document Parse(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

TEST_F(CSErrorMonitorTest, ErrorsAndAssertionsBecomeRecordsWarningsAndLogsDoNot) {
    CSErrorMonitor& m = Boot();
    Debug::Log("plain");
    Debug::LogWarning("careful");
    EXPECT_EQ(m.queuedUnits(), 0u);
    Debug::LogAssertion("assert failed");
    Debug::LogError("broken");
    EXPECT_EQ(m.queuedUnits(), 2u);
    Debug::LogError("HTTP/1.1 404 Not Found: /x");  // the ignored prefix
    m.AddLogIgnorePrefix("[Noise]");
    m.AddLogIgnorePrefix("");
    Debug::LogError("[Noise] again");
    EXPECT_EQ(m.queuedUnits(), 2u);
    ASSERT_TRUE(Drain());
    const auto messages = ReceivedMessages();
    ASSERT_EQ(messages.size(), 2u);
    // The message is followed by a line break and not by the end of the text, so only the start is
    // compared.
    EXPECT_TRUE(messages[0].starts_with("assert failed\n"));
    EXPECT_TRUE(messages[1].starts_with("broken\n"));
}

TEST_F(CSErrorMonitorTest, OneTextIsReportedElevenTimesUntilReset) {
    CSErrorMonitor& m = Boot();
    for (int i = 0; i < 15; ++i) Debug::LogError("same failure");
    // Of fifteen equal texts the last four are dropped. ResetDatas() clears the count per text but
    // leaves the queue alone, so the next one makes 12 and not 1.
    EXPECT_EQ(m.queuedUnits(), 11u);
    m.ResetDatas();
    Debug::LogError("same failure");
    EXPECT_EQ(m.queuedUnits(), 12u);
}

TEST_F(CSErrorMonitorTest, TheThirtyFirstLuaExceptionOpensTheRestartWindowOnce) {
    int loads = 0;
    std::string shownKey;
    RestartWindowSeams::InstallGameText([](const std::string& key) { return "text of " + key; });
    RestartWindowSeams::InstallTemplateLoader(
        [&](const std::string& key, Engine::Transform* parent, const RestartWindowSeams::Loaded& done) {
            ++loads;
            EXPECT_EQ(key, CSErrorMonitor::ForceRestartTemplate);
            auto* window = Engine::GameObject::Create("Window")->AddComponent<ForceRestartWindow>();
            window->transform()->SetParent(parent);
            auto* text = Engine::GameObject::Create("Desc")->AddComponent<Engine::Text>();
            window->m_descText = text;
            done(window->gameObject());
            // Read after done(), because it is the monitor's handling of the loaded window that
            // fills in the description.
            shownKey = text->text();
        });
    CSErrorMonitor& m = Boot();
    // The numbers make the texts differ, so the limit for equal texts cannot interfere with the
    // count of Lua exceptions.
    for (int i = 1; i <= 30; ++i) Debug::LogError("LuaException: boom " + std::to_string(i));
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(m.errorWindowOpened());
    Debug::LogError("LuaException: boom 31");
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(m.errorWindowOpened());
    EXPECT_EQ(shownKey, "text of force_restart_desc");
    Debug::LogError("LuaException: boom 32");
    Debug::LogError("not Lua");
    EXPECT_EQ(loads, 1);
    // 30 + 1 + 1: counting goes on after the window has opened, and the error that is not from Lua
    // is left out.
    EXPECT_EQ(m.luaExceptionCount(), 32);

    // The reset also allows the window to open again, but only after another 31 exceptions.
    m.ResetDatas();
    EXPECT_EQ(m.luaExceptionCount(), 0);
    for (int i = 1; i <= 31; ++i) Debug::LogError("LuaException: again " + std::to_string(i));
    EXPECT_EQ(loads, 2);
}

TEST_F(CSErrorMonitorTest, RecordsKeepTheirMemberOrderAndDropEmptyActionAndScene) {
    ProjectConfig::SetTestMode(true);
    CSErrorMonitor& m = Boot();
    // The id is raised before use, so a stored 41 gives the two records 42 and 43, and the last
    // one used stays stored.
    Engine::PlayerPrefs::SetInt("BIMsgId", 41);
    m.SendBIInfo("net", "lua_ck_f", "boot", "quote \" slash \\ nl \n tab \t");
    m.SendBIInfo("shop", "", "", "second");
    ASSERT_TRUE(Drain());
    const auto records = ReceivedRecords();
    ASSERT_EQ(records.size(), 2u);
    const auto first = Parse(records[0]);
    const auto second = Parse(records[1]);
    EXPECT_STREQ(first["action"].GetString(), "lua_ck_f");
    EXPECT_STREQ(first["bi_id"].GetString(), "42");
    EXPECT_STREQ(first["msg"].GetString(), "quote \" slash \\ nl \n tab \t");
    EXPECT_STREQ(first["env"].GetString(), "0");
    // An empty action or scene is left out of the record altogether and not sent as "".
    EXPECT_FALSE(second.HasMember("action"));
    EXPECT_FALSE(second.HasMember("scene"));
    EXPECT_STREQ(second["bi_id"].GetString(), "43");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("BIMsgId"), 43);
    // RapidJSON keeps members in document order, so this loop sees the order that was sent.
    std::vector<std::string> order;
    for (const auto& member : first.GetObject()) order.emplace_back(member.name.GetString());
    const std::vector<std::string> expected = {"token",  "channelid", "env",   "os_name",     "os_version",
                                               "os_model", "event",   "action", "scene",      "bi_id",
                                               "msg",    "client_time", "userid", "cs_time", "app_version",
                                               "network"};
    EXPECT_EQ(order, expected);
    // The test-build copy holds each body after its message id.
    EXPECT_NE(m.TestCacheSendErrorLog().find("\n------------割以永治-------------\n"), std::string::npos);
    EXPECT_NE(m.TestCacheSendErrorLog().find("->{\"data\":[{\"token\":"), std::string::npos);
}

TEST_F(CSErrorMonitorTest, TheBodyIsTheRecordsJoinedWithTimeAndToken) {
    CSErrorMonitor::ReqData unit;
    // The records are already JSON text. BuildBody must put them in as they are, without quoting
    // them a second time.
    unit.messageList = {"{\"a\":\"1\"}", "{\"b\":\"2\"}"};
    const std::string body = CSErrorMonitor::BuildBody(unit);
    EXPECT_TRUE(body.starts_with("{\"data\":[{\"a\":\"1\"},{\"b\":\"2\"}],\"c_time\":")) << body;
    EXPECT_TRUE(body.ends_with(",\"token\":\"" + ProjectConfig::GAME_TOKEN() + "\"}")) << body;
    EXPECT_EQ(body.find(' '), std::string::npos);
}

TEST_F(CSErrorMonitorTest, ServerTimeIsZeroWithoutDeltaAndNeverDecreases) {
    CSErrorMonitor& m = Boot();
    EXPECT_EQ(m.GetServerTime(), "0");
    m.SetServerTimeDelta(1000);
    long last = 0;
    // Steps of 0.6 s read as 1000, 1001, 1001, 1002 and 1003: the fraction is cut off, so a value
    // may repeat but not fall.
    for (int i = 0; i < 5; ++i) {
        Step(0.6);
        const long now = std::stol(m.GetServerTime());
        EXPECT_GE(now, last);
        last = now;
    }
    EXPECT_EQ(last, 1000 + 3);  // 3.0 s after start, truncated
}

TEST_F(CSErrorMonitorTest, PauseSendsEverythingQueuedInOneSavedRequest) {
    CSErrorMonitor& m = Boot();
    // A pause with an empty queue must not leave an empty batch in the store.
    Engine::Application::InjectPause(true);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("SavedErrorLogs"), "");
    Engine::Application::InjectPause(false);
    for (const char* msg : {"one", "two", "three"}) m.SendBIInfo("e", "", "", msg);
    // Three units leave the queue together and become one saved batch and one request, which is
    // why a single body holds all three messages.
    Engine::Application::InjectPause(true);
    EXPECT_EQ(m.queuedUnits(), 0u);
    EXPECT_EQ(SavedErrorLogStore::ReadBatches().size(), 1u);
    // The saved batch goes away only when the reply comes in, so this waits for the confirmation.
    ASSERT_TRUE(Pump([&] { return m.savedBatches() == 0; }));
    ASSERT_EQ(sink_.analyticsBodies().size(), 1u);
    EXPECT_EQ(ReceivedMessages(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(Engine::PlayerPrefs::GetString("SavedErrorLogs"), "");
}

TEST_F(CSErrorMonitorTest, AConfirmedForcedBatchIsNotSentAgainAfterARestart) {
    CSErrorMonitor& m = Boot();
    m.SendBIInfo("e", "", "", "confirmed");
    m.TrySendBI(true);
    ASSERT_TRUE(Pump([&] { return m.savedBatches() == 0; }));
    Restart();
    ASSERT_TRUE(Drain());
    // Had the confirmed batch stayed in the store, the restarted monitor would queue it again. The
    // extra frames give such a second copy time to arrive.
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_EQ(ReceivedMessages(), (std::vector<std::string>{"confirmed"}));
}

TEST_F(CSErrorMonitorTest, AFailedForcedBatchIsRequeuedOnceAndSentByTheNormalPath) {
    CSErrorMonitor& m = Boot();
    // Only the first POST fails. The sink does not keep a body it refused, so one "retried" below
    // means one accepted upload.
    sink_.analyticsKnob().Set({.status = 503, .delaySeconds = 0, .times = 1});
    m.SendBIInfo("e", "", "", "retried");
    m.TrySendBI(true);
    ASSERT_TRUE(Pump([&] { return m.queuedUnits() == 1; }));  // the failed reply put it back
    EXPECT_EQ(m.savedBatches(), 1u);                           // and it stays saved until confirmed
    ASSERT_TRUE(Drain());
    EXPECT_EQ(m.savedBatches(), 0u);
    EXPECT_EQ(ReceivedMessages(), (std::vector<std::string>{"retried"}));
    EXPECT_EQ(Engine::PlayerPrefs::GetString("SavedErrorLogs"), "");
}

// Two pauses before the first reply, then the game closes: both batches are in the store and
// arrive after the next start. (Only the last one was kept before.)
TEST_F(CSErrorMonitorTest, EveryUnconfirmedForcedBatchSurvivesAQuit) {
    CSErrorMonitor& m = Boot();
    // The delay of 0.3 s holds the replies back long enough for StopEngine() to come first.
    sink_.analyticsKnob().Set({.status = 503, .delaySeconds = 0.3, .times = -1});
    m.SendBIInfo("e", "", "", "first");
    Engine::Application::InjectPause(true);
    Engine::Application::InjectPause(false);
    m.SendBIInfo("e", "", "", "second");
    Engine::Application::InjectPause(true);
    EXPECT_EQ(SavedErrorLogStore::ReadBatches().size(), 2u);
    StopEngine();  // before either reply
    sink_.analyticsKnob().Set({});
    CSErrorMonitor& again = Boot();
    // Each saved batch comes back as one unit of the queue, so the two are not merged.
    EXPECT_EQ(again.queuedUnits(), 2u);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(ReceivedMessages(), (std::vector<std::string>{"first", "second"}));
}

// A normal upload in flight while a pause force-sends the queue: the unit it carries is saved but
// not sent a second time, and its reply removes that unit, not whatever is at the head by then.
TEST_F(CSErrorMonitorTest, ANormalReplyRemovesTheUnitItSentNotTheNewHead) {
    CSErrorMonitor& m = Boot();
    m.SendBIInfo("e", "", "", "in flight");
    // Only the delay matters here: it keeps the first upload open while the forced send runs.
    sink_.analyticsKnob().Set({.status = 0, .delaySeconds = 0.3, .times = 1});
    // The forced send must find the unit already in flight, so the test waits for that state
    // instead of a number of frames.
    ASSERT_TRUE(Pump([&] { return m.isSending(); }));
    m.SendBIInfo("e", "", "", "before the pause");
    m.TrySendBI(true);
    EXPECT_EQ(SavedErrorLogStore::ReadBatches().size(), 2u);  // the batch and the unit in flight
    m.SendBIInfo("e", "", "", "after the pause");
    ASSERT_TRUE(Pump([&] { return !m.isSending() && m.savedBatches() == 0; }));
    // On a slow machine the frame pacing may already have sent the newest unit; it must never be the
    // one the late reply removed, which the messages below show.
    EXPECT_LE(m.queuedUnits(), 1u);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(m.savedBatches(), 0u);
    auto messages = ReceivedMessages();
    // The uploads overlap, so their order of arrival is not fixed. The sorted lists still differ
    // if a message is lost or arrives twice.
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages, (std::vector<std::string>{"after the pause", "before the pause", "in flight"}));
}

TEST_F(CSErrorMonitorTest, RecordsLoggedWhileTheEndpointFailsArriveInOrderOnceWhenItIsBack) {
    CSErrorMonitor& m = Boot();
    sink_.analyticsKnob().Set({.status = 500, .delaySeconds = 0, .times = -1});
    for (int i = 0; i < 5; ++i) m.SendBIInfo("e", "", "", "r" + std::to_string(i));
    for (int i = 0; i < 100; ++i) Step();
    // Retries that fail neither remove a unit nor add one.
    EXPECT_EQ(m.queuedUnits(), 5u);
    sink_.Stop();  // unreachable
    m.SendBIInfo("e", "", "", "r5");
    for (int i = 0; i < 70; ++i) Step();
    // The same port is needed because the monitor still has the address it was given in Boot().
    ASSERT_TRUE(sink_.Start("127.0.0.1", sink_.port()));
    sink_.analyticsKnob().Set({});
    ASSERT_TRUE(Drain());
    EXPECT_EQ(ReceivedMessages(), (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4", "r5"}));
}

TEST_F(CSErrorMonitorTest, OfflineNothingIsUploaded) {
    CSErrorMonitor& m = Boot();
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    m.SendBIInfo("e", "", "", "offline");
    for (int i = 0; i < 100; ++i) Step();
    EXPECT_EQ(m.queuedUnits(), 1u);
    // The sink is up and would have accepted the record, so an empty list shows that the monitor
    // held it back.
    EXPECT_TRUE(sink_.analyticsBodies().empty());
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(ReceivedMessages(), (std::vector<std::string>{"offline"}));
}

// The saved value may be a single batch or an array of them, and the confirmed ids are an object
// from message id to true. In the third case batches 7 and 9 are saved and 9 is confirmed, so one
// unit is queued. Text that cannot be read, or has the wrong types, must give an empty queue and
// no exception.
TEST_F(CSErrorMonitorTest, AnOlderBuildsSingleSavedBatchAndConfirmedIdsStillRead) {
    struct Case {
        const char* saved;
        const char* confirmed;
        std::size_t queued;
    };
    const Case cases[] = {
        {R"({"messageId":7,"messageList":["{\"msg\":\"old\"}"]})", "", 1},
        {R"({"messageId":7,"messageList":["{\"msg\":\"old\"}"]})", R"({"7":true})", 0},
        {R"([{"messageId":7,"messageList":["{}"]},{"messageId":9,"messageList":["{}"]}])", R"({"9":true})", 1},
        {"not json", "", 0},
        {R"({"messageId":"x"})", "{\"7\":1}", 0},
        {"[1, 2]", "[]", 0},
    };
    StartEngine();
    for (const Case& c : cases) {
        Engine::PlayerPrefs::SetString("SavedErrorLogs", c.saved);
        Engine::PlayerPrefs::SetString("SavedErrorLogMessageIds", c.confirmed);
        auto* m = Engine::GameObject::Create("M")->AddComponent<CSErrorMonitor>();
        // Offline before Init(), so nothing can be sent and the queue shows exactly what was
        // restored.
        Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
        m->Init();
        EXPECT_EQ(m->queuedUnits(), c.queued) << c.saved << " / " << c.confirmed;
        // Destroyed at once and the preferences wiped, so that no monitor or saved batch reaches
        // the next case.
        Engine::Object::DestroyImmediate(m->gameObject());
        Engine::PlayerPrefs::DeleteAll();
    }
}

TEST_F(CSErrorMonitorTest, WithoutANetworkManagerNothingIsLost) {
    StartEngine();
    // Built by hand because Boot() would also create the NetLibManager that has to be absent here.
    auto* m = Engine::GameObject::Create("M")->AddComponent<CSErrorMonitor>();
    m->Init();
    m->SendBIInfo("e", "", "", "kept");
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_EQ(m->queuedUnits(), 1u);
    m->TrySendBI(true);
    EXPECT_EQ(m->queuedUnits(), 1u);  // back in the queue at once
    // The unit is in the queue and in the store at the same time, so it would also survive a quit
    // at this point.
    EXPECT_EQ(SavedErrorLogStore::ReadBatches().size(), 1u);
}

TEST_F(CSErrorMonitorTest, TheLinkReachesTheMonitorOnceItIsInitialised) {
    CSErrorMonitor& m = Boot();
    ASSERT_TRUE(ErrorMonitorLink::exists());
    ErrorMonitorLink::Send("net", "lua_ck_f", "", "via link");
    EXPECT_EQ(m.queuedUnits(), 1u);
    StopEngine();
    // The link must not outlive the monitor, or a later Send() would reach a destroyed object.
    EXPECT_FALSE(ErrorMonitorLink::exists());
}

TEST_F(CSErrorMonitorTest, TheRestartWindowButtonRestartsThroughTheBootSeam) {
    int restarts = 0;
    RestartWindowSeams::InstallContentRestart([&] { ++restarts; });
    StartEngine();
    auto* window = Engine::GameObject::Create("W")->AddComponent<ForceRestartWindow>();
    // The Ref turns false once the window is destroyed, which a raw pointer could not show.
    const Engine::Ref<ForceRestartWindow> alive(window);
    auto* text = Engine::GameObject::Create("T")->AddComponent<Engine::Text>();
    window->m_descText = text;
    window->SetDescText("force_restart_desc");
    EXPECT_EQ(text->text(), "force_restart_desc");  // no game-text model: the key
    window->OnButtonClick();
    // The checks come one frame after the click: by then the restart has been asked for once and
    // the window is gone.
    Step();
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace vantle::test
