#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "shell/boot/ApplicationManager.h"
#include "shell/boot/BootServices.h"
#include "shell/boot/PreInitView.h"
#include "shell/sdk/AndroidHost.h"
#include "shell/sdk/DeviceProfile.h"
#include "shell/sdk/PlatformInterface.h"
#include "tests/boot/BootPackage.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

// The boot routine on the demo's loading view, with a content update that fails until the
// "server" comes back and a scene load that only counts.
class BootTest : public UiFixture {
protected:
    BootTest() {
        UseDemoBootPackage(packageDir_);
        BootServices& services = BootServices::Current();
        // The captured this lives in the lambda object, not in the coroutine's frame, so the
        // function stored in tryHotfix must not be replaced while a routine started from it is
        // still running.
        services.tryHotfix = [this](std::vector<std::string> labels, BootServices::HotfixResult result,
                                    BootServices::HotfixProgress progress) -> Engine::Routine {
            labels_ = labels;
            // Progress is reported only on a run that will succeed; accordingly the expected
            // states contain DownLoadUpdate only for such runs.
            if (serverUp_) progress(1.0f, 4096);
            // The result arrives a frame after the call, so the boot has to wait for it rather
            // than find it ready.
            co_await Engine::NextFrame{};
            result(serverUp_);
        };
        // Nothing is loaded: the scene's id is noted and success is reported within the call.
        services.loadScene = [this](const Engine::ContentRef& scene, BootServices::SceneLoaded done) {
            loadedScenes_.push_back(scene.contentId);
            done(true);
        };
        MakeEventSystem();
    }
    // The installed services hold this fixture's this pointer, so they must not outlast it.
    ~BootTest() override {
        BootServices::ResetForTests();
        AndroidHost::ResetForTests();
        NimboSDK::PlatformInterface::SetInstance(nullptr);  // it keeps the log switch it read once
    }

    // The demo's device, whose manifest switches the log on.
    void SwitchLogOn() {
        AndroidHost::Install(DeviceProfile::Load(std::filesystem::path(VANTLE_DEMO_PACKAGE) / "device.json"), dataDir_);
    }

    // The host goes in before the component exists, so the boot finds the log switch already set.
    // With logOn false no host is installed at all.
    ApplicationManager* StartBoot(bool logOn = true) {
        if (logOn) SwitchLogOn();
        auto* manager = Engine::GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
        manager->_initScene = Engine::ContentRef{"init-scene"};
        return manager;
    }

    // Takes the word after the arrow from each matching line, in log order: "[PreInitView]Update
    // state -> CheckUpdate" yields "CheckUpdate". Lines that were filtered out of the log are
    // missing here too.
    std::vector<std::string> States() const {
        std::vector<std::string> states;
        const std::regex pattern(R"(\[PreInitView\]Update state -> (\w+))");
        for (const LogLine& line : log_) {
            std::smatch match;
            if (std::regex_search(line.message, match, pattern)) states.push_back(match[1]);
        }
        return states;
    }

    // The middle of a UI object on the screen (an overlay canvas: world units are pixels).
    static Engine::Vector2 CentreOf(Engine::Transform* root, const std::string& path) {
        Engine::Transform* object = root->Find(path);
        if (!object) throw std::runtime_error("no " + path);
        const auto corners = object->gameObject()->GetComponent<Engine::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 50) and
        // (300, 90) give (200, 70).
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    bool serverUp_ = false;
    std::vector<std::string> labels_;
    std::vector<std::string> loadedScenes_;
};

TEST_F(BootTest, AFailedUpdateKeepsTheErrorWindowAndRetryByPointerReachesTheGame) {
    ApplicationManager* manager = StartBoot();
    ASSERT_TRUE(RunUntil([&] { return Logged("[Addressable]Hotfix error, can't start game"); }));
    EXPECT_EQ(labels_, (std::vector<std::string>{"Default", "Lua"}));
    EXPECT_TRUE(manager->bHotfixError);
    EXPECT_TRUE(loadedScenes_.empty());
    RunUntil([&] { return manager->preInitView()->errorWindowShown(); }, 30);
    Step(0.5);  // the window's tween has ended
    EXPECT_EQ(States(), (std::vector<std::string>{"BeginInit", "CheckGrayRelease", "CheckUpdate"}));

    // Restart refuses while the last check failed.
    manager->Restart();
    EXPECT_TRUE(loadedScenes_.empty());

    // The server comes back before the click, so the retry's update succeeds.
    serverUp_ = true;
    Click(CentreOf(manager->preInitView()->transform(), "NetworkErrorWindow/RetryButton"));
    ASSERT_TRUE(RunUntil([&] { return !loadedScenes_.empty(); }));
    EXPECT_EQ(loadedScenes_, (std::vector<std::string>{"init-scene"}));
    EXPECT_FALSE(manager->bHotfixError);
    // The retry starts again at CheckGrayRelease; BeginInit is not repeated. The first three
    // entries are from the failed attempt.
    EXPECT_EQ(States(), (std::vector<std::string>{"BeginInit", "CheckGrayRelease", "CheckUpdate", "CheckGrayRelease",
                                                  "CheckUpdate", "DownLoadUpdate", "HotfixFinish", "SwitchScene"}));
}

TEST_F(BootTest, ABootThatSucceedsPassesEveryStateOnceAndLoadsTheInitScene) {
    serverUp_ = true;
    StartBoot();
    ASSERT_TRUE(RunUntil([&] { return !loadedScenes_.empty(); }));
    // Comparing the whole list checks the order and also that no state occurs twice.
    EXPECT_EQ(States(), (std::vector<std::string>{"BeginInit", "CheckGrayRelease", "CheckUpdate", "DownLoadUpdate",
                                                  "HotfixFinish", "SwitchScene"}));
    EXPECT_TRUE(Logged("[Addressable]Hotfix download finish"));
    EXPECT_GT(Engine::PlayerPrefs::GetInt(ApplicationManager::FirstOpenTimeKey), 1700000000);  // first launch
}

TEST_F(BootTest, AStoredFirstLaunchTimeStaysAndARepeatedStateLogsOnce) {
    // Stored before the boot starts, so that the boot meets an existing value and has to leave it
    // alone.
    Engine::PlayerPrefs::SetInt(ApplicationManager::FirstOpenTimeKey, 12345);
    ApplicationManager* manager = StartBoot();
    ASSERT_TRUE(RunUntil([&] { return Logged("[Addressable]Hotfix error, can't start game"); }));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(ApplicationManager::FirstOpenTimeKey), 12345);

    PreInitView* view = manager->preInitView();
    // Counted after the boot has stopped at its error, so the two updates below account for any
    // difference: two calls, one new line.
    const std::size_t before = States().size();
    view->UpdateState(PreInitState::HotfixFinish);
    view->UpdateState(PreInitState::HotfixFinish);
    EXPECT_EQ(States().size(), before + 1);
}

TEST_F(BootTest, WithTheLogSwitchOffOnlyErrorsAreWrittenAndTheReporterIsOff) {
    // The reporter must exist under this name before the boot runs, which then deactivates it.
    Engine::GameObject* reporter = Engine::GameObject::Create(ApplicationManager::kReporterName);
    StartBoot(false);  // no host manifest: the switch is off
    ASSERT_TRUE(RunUntil([&] { return !reporter->activeSelf(); }, 10));
    // This message still gets through while the warning below does not, which shows that the
    // filter lets errors pass.
    ASSERT_TRUE(RunUntil([&] { return Logged("[Boot] the boot scene has no NetLibManager"); }, 10));
    Engine::Debug::LogWarning("a warning after the switch");
    EXPECT_FALSE(Logged("a warning after the switch"));
    EXPECT_EQ(States(), (std::vector<std::string>{"BeginInit"}));  // written before the switch applied
    // The filter is static and would otherwise silence the log for later tests in the same
    // process.
    Engine::Debug::SetFilterLogType(Engine::LogType::Log);
}

}  // namespace
}  // namespace vantle::test
