#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iomanip>
#include <thread>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/MainThreadQueue.h"
#include "shell/foundation/CrashReportLog.h"
#include "shell/foundation/ErrorMonitorLink.h"
#include "shell/sdk/AiHelpManager.h"
#include "shell/sdk/FirebaseManager.h"
#include "shell/sdk/InstallReferrerClient.h"
#include "shell/sdk/InstallReferrerClientHost.h"
#include "shell/sdk/JavaRuntime.h"
#include "shell/sdk/NotificationManager.h"
#include "shell/sdk/SDKManager.h"
#include "shell/sdk/VendorThreads.h"
#include "tests/sdk/SdkFixture.h"

// Crash reporting and analytics, customer support, the install referrer and local notifications.
namespace {

using namespace NimboSDK;
using testing::HasSubstr;
using testing::Not;

class ServicesTest : public vantle::test::SdkFixture {
protected:
    // A file that cannot be read comes back as "", so a test comparing with "" accepts both a
    // missing file and an empty one.
    std::string DataFile(const char* name) const { return Engine::ReadFile(dataDir_ / name).value_or(""); }

    // Throwing on a missing package makes the one test fail with a message instead of
    // dereferencing null. The result is a reference, not a copy, so tests ask again after a cancel
    // or a restart.
    static const std::vector<GameNotification>& Scheduled(NotificationManager* manager) {
        const GameNotificationsManager* package = manager->notificationManager.get();
        if (package == nullptr) throw std::runtime_error("the notifications package is gone");
        return package->scheduled();
    }

    // Lets the stand-ins answer and their answers reach the main thread.
    void Settle() {
        // The order matters: WaitAll() lets the vendor threads finish and queue their answers, and
        // Step() then runs what was queued. Stepping first could find the queue still empty.
        VendorThreads::WaitAll();
        Step();
    }

    // Changes only the dependency status and leaves the rest of the quick profile alone. It is
    // called before Check(), so that the check answers with this status.
    void UseCrashReportStatus(const std::string& status) {
        DeviceProfile profile = QuickProfile();
        profile.vendors.crashReport.dependencyStatus = status;
        UseProfile(profile);
    }
};

TEST_F(ServicesTest, AUserIdSetBeforeTheCheckIsAppliedOnceItSucceeds) {
    FirebaseManager* firebase = FirebaseManager::Instance();
    // Two early calls with different fates: the user id is remembered until the app exists, while
    // the event is thrown away and never sent later.
    firebase->SetUserId("early-7");
    firebase->LogEvent("dropped");  // no app yet
    firebase->Check();
    // Check() only starts the work. The app does not exist until the answer has been handled,
    // which takes Settle().
    EXPECT_FALSE(firebase->firebaseApp());
    Settle();
    ASSERT_TRUE(firebase->firebaseApp());
    EXPECT_THAT(DataFile("crash-report.log"), HasSubstr("user early-7"));
    firebase->LogLevelUpEvent(12);
    firebase->LogEvent("shop_open");
    const std::string analytics = DataFile("analytics.log");
    // The trailing newline pins the end of the line: "level=12\n" would not match a line that says
    // level=120.
    EXPECT_THAT(analytics, HasSubstr("user early-7\n"));
    EXPECT_THAT(analytics, HasSubstr("event level_up level=12\n"));
    EXPECT_THAT(analytics, HasSubstr("event shop_open\n"));
    EXPECT_THAT(analytics, Not(HasSubstr("dropped")));
}

TEST_F(ServicesTest, AFailedCheckNeverAppliesTheUserId) {
    UseCrashReportStatus("UnavailableMissing");
    FirebaseManager* firebase = FirebaseManager::Instance();
    firebase->SetUserId("early-7");
    firebase->Check();
    Settle();
    EXPECT_FALSE(firebase->firebaseApp());
    EXPECT_TRUE(Logged("Could not resolve all Firebase dependencies: UnavailableMissing"));
    // With no app the log call writes nothing. The empty file also proves that the remembered user
    // id was not written after the failed check.
    firebase->CrashlyticsLog("lost");
    EXPECT_EQ(DataFile("crash-report.log"), "");
}

// The crash-report log seam of the rest of the shell writes through the manager, from any thread.
TEST_F(ServicesTest, TheCrashReportLogSeamWritesThroughTheManagerOnceReady) {
    FirebaseManager* firebase = FirebaseManager::Instance();
    ASSERT_TRUE(CrashReportLog::installed());
    // The seam is already installed here, but with no app behind it the text is dropped, not held
    // back: the last expectation looks for its absence.
    CrashReportLog::Write("before the app");
    firebase->Check();
    Settle();
    // Joining at once means the write has returned before the file is read. No Step() follows, so
    // a write from another thread must not depend on the main thread.
    std::thread([] { CrashReportLog::Write("from a loader thread"); }).join();
    firebase->CrashlyticsSetKeyValue("scene", "Boot");
    const std::string crash = DataFile("crash-report.log");
    EXPECT_THAT(crash, HasSubstr("log from a loader thread\n"));
    EXPECT_THAT(crash, HasSubstr("key scene=Boot\n"));
    EXPECT_THAT(crash, Not(HasSubstr("before the app")));
}

// The conversion is more than lower-casing: EN_US loses its region, while ZH_TW keeps it in
// capitals as zh_TW.
TEST_F(ServicesTest, LangConvertNamesTheSupportLanguages) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"EN_US", "en"}, {"ZH_TW", "zh_TW"}, {"FR", "fr"}, {"DE", "de"}, {"KO", "ko"}, {"JA", "ja"}};
    for (const auto& [language, code] : cases) EXPECT_EQ(AiHelpManager::LangConvert(language), code) << language;
}

TEST_F(ServicesTest, TheSupportScreenOpensTheAskedEntranceOrE001) {
    // Set before Init(), so the first screen takes its language from here: "KO" becomes ko.
    AiHelpManager::SetLanguageSource([] { return std::string("KO"); });
    AiHelpManager* support = AiHelpManager::Instance();
    support->Init();
    // An empty entrance falls back to E001; a named one such as E042 below is used as given.
    support->ShowFAQ("");
    EXPECT_TRUE(Logged("[AIHelp] support screen: entrance E001, language ko, "
                       "\"Welcome to Coralune Customer Support Center!\""));
    // From here on the updated language wins, although the language source still answers "KO".
    support->UpdateLang("ZH_TW");
    support->ShowFAQ("E042");
    EXPECT_TRUE(Logged("[AIHelp] support screen: entrance E042, language zh_TW"));
}

// The init answer comes on the SDK's thread; the error monitor is only reached on the main thread.
TEST_F(ServicesTest, TheSupportInitAnswerReachesTheErrorMonitorOnTheMainThread) {
    DeviceProfile profile = QuickProfile();
    profile.vendors.support.initSuccess = false;
    profile.vendors.support.initMessage = "bad key";
    UseProfile(profile);
    std::vector<std::string> events;
    std::vector<bool> onMain;
    ErrorMonitorLink::Install([&](const std::string& event, const std::string& action, const std::string& scene,
                                  const std::string& msg) {
        onMain.push_back(Engine::MainThreadQueue::IsMainThread());
        events.push_back(event + "/" + action + "/" + scene + "/" + msg);
    });
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    AiHelpManager* support = AiHelpManager::Instance();
    // Starts from true so that the false expected at the end must have been set by the failed
    // answer and cannot be a leftover default.
    support->isInited = true;
    support->Init();
    VendorThreads::WaitAll();  // the answer has come, on the SDK's thread
    // Only the report made by Init() itself is there. The answer has arrived but waits in the main
    // thread's queue until Step().
    EXPECT_EQ(events.size(), 1u);
    Step();
    // The second report says that an answer came, not that it was good: it is sent here although
    // initSuccess is false.
    EXPECT_THAT(events, testing::ElementsAre("net/ai_init//net2", "net/ai_suc//net2"));
    EXPECT_THAT(onMain, testing::Each(true));
    EXPECT_FALSE(support->isInited);
    EXPECT_TRUE(Logged("AIHelp init message: bad key"));
}

TEST_F(ServicesTest, TheUnreadCountReachesLuaThroughTheManager) {
    DeviceProfile profile = QuickProfile();
    profile.vendors.support.unreadCount = 5;
    UseProfile(profile);
    SDKManager* manager = SDKManager::Instance();
    std::vector<int> counts;
    // Subscribed before UpdateUserInfo(), the call after which the unread count of 5 arrives.
    manager->LuaOnMessageCountArrived.Add([&](SDKManager*, auto r) { counts.push_back(r->Count); });
    AiHelpManager::Instance()->UpdateUserInfo("u1", "Ana", "vip", "{}");
    Settle();
    EXPECT_THAT(counts, testing::ElementsAre(5));
    EXPECT_EQ(AiHelpManager::Instance()->GetMessageCount(), 5);
    EXPECT_TRUE(Logged("AIHelp Message Count Arrived : 5"));
}

TEST_F(ServicesTest, TheReferrerComesThroughThePluginOrNotAtAll) {
    DeviceProfile profile = QuickProfile();
    profile.vendors.installReferrer = {2, "utm_source=ads"};
    UseProfile(profile);
    std::vector<std::string> got;
    InstallReferrerClient::Instance()->OnReceived.Add(
        [&](const void*, auto r) { got.push_back(std::to_string(r->Code) + ":" + *r->Data); });
    InstallReferrerClient::Instance()->StartQuery();
    Settle();
    EXPECT_THAT(got, testing::ElementsAre("2:utm_source=ads"));
    EXPECT_TRUE(Logged("InstallReferrerClient onReceive:code=2, data=utm_source=ads"));

    // The second half starts again with a fresh client and no plugin class. The query must then
    // end without any report, not with an empty one, so the handler records every call whatever it
    // carries.
    InstallReferrerClient::ResetForTests();
    AndroidBridge::JavaRuntime::RegisterClass(InstallReferrerClientHost::kClass, nullptr);
    got.clear();
    InstallReferrerClient::Instance()->OnReceived.Add([&](const void*, auto) { got.push_back("report"); });
    InstallReferrerClient::Instance()->StartQuery();
    Settle();
    EXPECT_TRUE(got.empty());
}

// An hour ahead, with the icons, kept in a file a user can read.
TEST_F(ServicesTest, ScheduleNotifiKeepsTheNotificationAnHourAhead) {
    NotificationManager* notifications = NotificationManager::Instance();
    // Read before scheduling, so the delivery time can only be 3600 seconds ahead or slightly
    // more.
    const std::time_t now = std::time(nullptr);
    notifications->ScheduleNotifi("Energy full", "Come back", 3600);
    const auto& scheduled = Scheduled(notifications);
    ASSERT_EQ(scheduled.size(), 1u);
    const GameNotification& n = scheduled[0];
    EXPECT_EQ(n.SmallIcon, "small");
    EXPECT_EQ(n.LargeIcon, "large");
    EXPECT_FALSE(n.ShouldAutoCancel);
    EXPECT_EQ(n.Channel, NotificationManager::DefaultChannelId);
    std::tm when{};
    std::istringstream(n.DeliveryTime) >> std::get_time(&when, "%Y-%m-%d %H:%M:%S");
    // A negative value lets mktime work out whether daylight saving applies. With the zero left by
    // the initialiser, the result would be an hour off in summer time.
    when.tm_isdst = -1;
    // The text holds whole seconds and the clock may tick between the two readings, hence the
    // tolerance of 2 seconds.
    EXPECT_NEAR(static_cast<double>(std::mktime(&when) - now), 3600.0, 2.0);
    const std::string file = DataFile("notifications.json");
    EXPECT_THAT(file, HasSubstr("\"title\": \"Energy full\""));
    EXPECT_THAT(file, HasSubstr("\"id\": \"fcm_push\""));
    EXPECT_TRUE(Logged("[NotificationManager]CS ScheduleNotification Completed."));

    // Cancelling empties both the list in memory and the file, which is rewritten with an empty
    // array rather than left as it was.
    notifications->CancelAllNotifi();
    EXPECT_TRUE(Scheduled(notifications).empty());
    EXPECT_THAT(DataFile("notifications.json"), HasSubstr("\"scheduled\": []"));
}

TEST_F(ServicesTest, ABrokenNotificationsFileIsIgnoredAndReplaced) {
    // Valid JSON with a title of the wrong type, a number. The temporary stream is closed at the
    // end of the statement, so the file is complete before the manager is first asked for.
    std::ofstream(dataDir_ / "notifications.json") << R"({"scheduled": [{"title": 1}]})";
    NotificationManager* notifications = NotificationManager::Instance();
    EXPECT_TRUE(Scheduled(notifications).empty());
    EXPECT_TRUE(Logged("[Notifications] the kept notifications are ignored"));
    // The next schedule writes the file anew, so one bad file does not block later notifications.
    notifications->ScheduleNotifi("t", "c", 60);
    EXPECT_THAT(DataFile("notifications.json"), HasSubstr("\"title\": \"t\""));
}

TEST_F(ServicesTest, NotificationsKeptByAnEarlierRunAreReadBack) {
    NotificationManager::Instance()->ScheduleNotifi("kept", "c", 60);
    // Restarting the engine stands for a new run, so the entry can only come from what the first
    // one kept. at(0) throws if nothing was read back, which fails the test.
    StopEngine();
    StartEngine();
    EXPECT_EQ(Scheduled(NotificationManager::Instance()).at(0).Title, "kept");
}

}  // namespace
