/*
 * Takes the process from the boot scene to the game's init scene in one coroutine, calling most
 * outside work through the slots of BootServices. InitServices fills those slots, so it has to run
 * before the cache cleanup, the gray-release check and the hotfix. CheckHotfix leaves its outcome
 * in bHotfixError, and Restart, the shared last step of the boot and of both restart routines,
 * refuses to load the scene while that flag is set. The loading view is created on demand and let
 * go once the scene load reports back.
 */
#include "shell/boot/ApplicationManager.h"

#include <fmt/format.h>

#include <chrono>
#include <memory>

#include "engine/bundles/ContentSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/StackTrace.h"
#include "engine/core/Time.h"
#include "engine/assets/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/Tweens.h"
#include "shell/assets/PathHelper.h"
#include "shell/boot/AddressableBootSteps.h"
#include "shell/boot/AssetBootSteps.h"
#include "shell/boot/BootServices.h"
#include "shell/boot/PreInitView.h"
#include "shell/boot/WhenDone.h"
#include "shell/content/AddressableManager.h"
#include "shell/diagnostics/CSErrorMonitor.h"
#include "shell/localization/GameTextModel.h"
#include "shell/localization/LocalizationModel.h"
#include "shell/lua/LuaManager.h"
#include "shell/net/NetLibManager.h"
#include "shell/sdk/FirebaseManager.h"
#include "shell/startup/ProjectConfig.h"

namespace {

// Empty means no pin, and the boot uses kTargetFrameRate. It is read once, after the boot's first
// frame wait, so a later pin has no effect on the running rate.
std::optional<int> pinnedFrameRate;

// Runs a boot slot, or logs that it is missing.
Engine::Routine RunStep(BootServices::Step step, std::string name) {
    if (!step) {
        BootServices::LogMissing(name);
        co_return;
    }
    // The step is a by-value parameter, so the coroutine frame keeps its own copy of the callable
    // alive while the inner routine runs, even if the slot is refilled meanwhile.
    co_await step();
}

// Shared between CheckHotfix and the result callback, which may be called after the hotfix routine
// has ended; isError has a meaning only once isDone is true.
struct HotfixFlags {
    bool isDone = false;
    bool isError = false;
};

}  // namespace

void ApplicationManager::Register() {
    Engine::ComponentRegistry::Register<ApplicationManager>()
        .Field("_initScene", &ApplicationManager::_initScene)
        .Field("m_cleanupCacheVersion", &ApplicationManager::m_cleanupCacheVersion)
        .Field("_autoTestingPrefab", &ApplicationManager::_autoTestingPrefab);
}

void ApplicationManager::PinTargetFrameRate(std::optional<int> framesPerSecond) {
    pinnedFrameRate = framesPerSecond;
}

void ApplicationManager::Start() {
    // Guards the boot routine alone: a second Start on this object skips it but still runs the
    // Firebase check.
    if (!bOrderInited) {
        bOrderInited = true;
        StartCoroutine(BootRoutine());
    }
    NimboSDK::FirebaseManager::Instance()->Check();
}

PreInitView* ApplicationManager::preInitView() {
    // The view is reused while the Ref resolves. Otherwise a new one is instantiated from the
    // template, and a missing template or component throws, since the boot has nothing to show its
    // state on.
    if (PreInitView* view = _preInitView.get()) return view;
    const auto prefab = Engine::Resources::Load<Engine::GameObject>(kPreInitViewPath);
    if (!prefab) throw std::runtime_error(fmt::format("[PreInitView] the template {} is missing", kPreInitViewPath));
    Engine::GameObject* instance = Engine::Instantiate(prefab.get());
    PreInitView* view = instance->GetComponentInChildren<PreInitView>(true);
    if (!view) throw std::runtime_error(fmt::format("[PreInitView] {} has no PreInitView", kPreInitViewPath));
    _preInitView = view;
    return view;
}

Engine::Routine ApplicationManager::BootRoutine() {
    bootStartTime = Engine::Time::realtimeSinceStartup();
    bootStartFrame = Engine::Time::frameCount();
    preInitView()->UpdateState(PreInitState::BeginInit);
    // The waits after a state change give the view a frame to show it before the next work blocks
    // the main thread.
    co_await Engine::NextFrame{};

    // A pinned rate is applied here in place of the default 100.
    Engine::Time::SetTargetFrameRate(pinnedFrameRate.value_or(kTargetFrameRate));
    RecordFirstLaunchTime();
    ApplyLogSwitch();
    Engine::Debug::Log("本地文件存储路径:\n " + PathHelper::GetWritablePath());
    // Must come before the cleanup below, which needs the version and cache slots filled in here.
    InitServices();
    if (!m_cleanupCacheVersion.empty()) CleanupPreviousCache();
    preInitView()->UpdateState(PreInitState::CheckGrayRelease);
    co_await Engine::NextFrame{};

    // The manager's Init gives it the content servers the gray-release check asks, so it comes
    // first: a remembered gray folder is probed on those servers, not on an empty address.
    BootServices& services = BootServices::Current();
    if (services.installRequestRewrite) {
        services.installRequestRewrite();
    } else {
        BootServices::LogMissing("installRequestRewrite");
    }
    co_await RunStep(services.checkRemoteHotfixFolder, "checkRemoteHotfixFolder");
    co_await InitializeContentSystem();
    // A failed hotfix does not end this routine: localization, texts and pool are still set up,
    // and only Restart at the end holds the game back.
    co_await CheckHotfix();
    if (LocalizationModel* localization = LocalizationModel::Instance()) {
        co_await localization->Init();
    } else {
        Engine::Debug::LogError("[Boot] the boot scene has no LocalizationModel");
    }
    if (GameTextModel* texts = GameTextModel::Instance()) {
        co_await texts->Init();
    } else {
        Engine::Debug::LogError("[Boot] the boot scene has no GameTextModel");
    }
    if (services.poolInit) {
        services.poolInit();
    } else {
        BootServices::LogMissing("poolInit");
    }
    if (ProjectConfig::IS_TEST_MODE()) StartAutoTestingServer();
    Restart();
}

void ApplicationManager::InitServices() {
    if (NetLibManager* net = NetLibManager::Instance()) {
        net->Init();
    } else {
        Engine::Debug::LogError("[Boot] the boot scene has no NetLibManager");
    }
    if (CSErrorMonitor* monitor = CSErrorMonitor::Instance()) {
        monitor->Init();
    } else {
        Engine::Debug::LogError("[Boot] the boot scene has no CSErrorMonitor");
    }
    if (AddressableManager::Instance()) {
        // This overwrites the content slots, whereas AssetBootSteps below fills only empty ones,
        // so a loadScene installed earlier stays in force.
        AddressableBootSteps::InstallInto(BootServices::Current());
    } else {
        Engine::Debug::LogError("[Boot] the boot scene has no AddressableManager");
    }
    AssetBootSteps::InstallInto(BootServices::Current());
}

// A content system that cannot read either catalog fails here; the hotfix after it reports the
// failure through the error window, so the boot only logs it.
Engine::Routine ApplicationManager::InitializeContentSystem() {
    Engine::ContentSystem* content = Engine::ContentSystem::Current();
    if (!content) {
        Engine::Debug::LogError("[Boot] there is no content system");
        co_return;
    }
    // Kept in a local so that status and error can still be read after the wait.
    auto initialization = content->Initialize();
    co_await initialization;
    if (initialization->status() != Engine::OperationStatus::Succeeded) {
        Engine::Debug::LogError("[Boot] the content system did not start: " + initialization->error());
    }
}

Engine::Routine ApplicationManager::CheckHotfix() {
    // Cleared at each attempt, so a retry that succeeds lets Restart through again.
    bHotfixError = false;
    preInitView()->UpdateState(PreInitState::CheckUpdate);
    co_await Engine::NextFrame{};

    auto flags = std::make_shared<HotfixFlags>();
    const BootServices::Hotfix& tryHotfix = BootServices::Current().tryHotfix;
    if (!tryHotfix) {
        BootServices::LogMissing("tryHotfix");
        // With no hotfix installed the check counts as finished without error, and the boot
        // carries on with the content it has.
        flags->isDone = true;
    } else {
        // The callbacks can outlive this object, so they reach it through the Ref and test it at
        // each call. The flags need no such test, as the lambda shares their ownership.
        Engine::Ref<ApplicationManager> self(this);
        auto result = [self, flags](bool success) {
            // Setting isDone before isError is harmless: nothing suspends between the two, so the
            // polling loop sees both or neither.
            flags->isDone = true;
            if (success) {
                Engine::Debug::Log("[Addressable]Hotfix download finish");
                return;
            }
            flags->isError = true;
            if (ApplicationManager* manager = self.get()) manager->preInitView()->OpenNetworkErrorWindow();
        };
        auto progress = [self](float percent, double totalBytes) {
            ApplicationManager* manager = self.get();
            if (!manager) return;
            // The download state is set from here, not up front, so the view enters it only when
            // the hotfix reports progress.
            manager->preInitView()->UpdateState(PreInitState::DownLoadUpdate);
            manager->preInitView()->UpdateProgress(percent, totalBytes);
        };
        std::vector<std::string> labels{std::string("Default"), std::string("Lua")};
        // The routine may end before its result arrives, hence the loop after it. An installed
        // hotfix must call result on every path, or that loop never finishes.
        co_await tryHotfix(std::move(labels), std::move(result), std::move(progress));
    }
    while (!flags->isDone) co_await Engine::NextFrame{};
    if (flags->isError) {
        // Outlives this routine: Restart reads it, and LocalizationRestart, which runs no new
        // check, stays blocked by it too.
        bHotfixError = true;
        co_return;
    }
    preInitView()->UpdateState(PreInitState::HotfixFinish);
    co_await Engine::NextFrame{};
}

void ApplicationManager::Restart() {
    if (bHotfixError) {
        Engine::Debug::Log("[Addressable]Hotfix error, can't start game");
        return;
    }
    preInitView()->UpdateState(PreInitState::SwitchScene);
    // Script updates, tweens and pooled objects are dropped before the load is requested, so that
    // they do not run on against objects of the scene being replaced.
    if (LuaManager* lua = LuaManager::Instance()) lua->ClearComponentsUpdate();
    Engine::Tweens::KillAll();
    if (CSErrorMonitor* monitor = CSErrorMonitor::Instance()) monitor->ResetDatas();
    BootServices& services = BootServices::Current();
    // An empty poolClear is passed over without a log line, unlike loadScene, without which there
    // is nothing left to do.
    if (services.poolClear) services.poolClear();
    if (!services.loadScene) {
        BootServices::LogMissing("loadScene");
        return;
    }
    Engine::Ref<ApplicationManager> self(this);
    services.loadScene(_initScene, [self](bool loaded) {
        if (!loaded) Engine::Debug::LogError("[Boot] the init scene did not load");
        // Dropping the reference makes the next preInitView() call build a new view. This happens
        // after a failed load as well.
        if (ApplicationManager* manager = self.get()) manager->_preInitView.reset();
    });
}

void ApplicationManager::LocalizationRestart() {
    StartCoroutine(LocalizationRestartRoutine());
}

Engine::Routine ApplicationManager::LocalizationRestartRoutine() {
    preInitView()->UpdateState(PreInitState::SwitchScene);
    // Awaited before Restart, so the init scene is not requested until the language update has
    // finished.
    if (LocalizationModel* localization = LocalizationModel::Instance()) co_await localization->TryUpdateLanguage();
    Restart();
}

void ApplicationManager::CheckRemoteHotfixRestart() {
    StartCoroutine(CheckRemoteHotfixRestartRoutine());
}

Engine::Routine ApplicationManager::CheckRemoteHotfixRestartRoutine() {
    preInitView()->UpdateState(PreInitState::CheckGrayRelease);
    co_await Engine::NextFrame{};
    // Asked again before the hotfix, so that the hotfix works with the folder this check settles
    // on. Content system, localization and texts are not initialized a second time.
    co_await RunStep(BootServices::Current().checkRemoteHotfixFolder, "checkRemoteHotfixFolder");
    co_await CheckHotfix();
    Restart();
}

void ApplicationManager::Exit() {
    // The scripts stop updating first, then get the loss of focus and the pause, so their handlers
    // for these run before the quit is requested.
    if (LuaManager* lua = LuaManager::Instance()) {
        lua->ClearComponentsUpdate();
        lua->OnApplicationFocus(false);
        lua->OnApplicationPause(true);
    }
    Engine::Application::Quit();
}

void ApplicationManager::RecordFirstLaunchTime() {
    // Zero stands for "not recorded yet", so later launches leave the first value untouched.
    if (Engine::PlayerPrefs::GetInt(FirstOpenTimeKey, 0) != 0) return;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    Engine::PlayerPrefs::SetInt(FirstOpenTimeKey, static_cast<std::int32_t>(seconds));
    Engine::PlayerPrefs::Save();
}

void ApplicationManager::ApplyLogSwitch() const {
    const bool enabled = ProjectConfig::IS_LOG_ENABLED();
    // Only the disabled case touches the filter; with logging enabled it stays as it was. The
    // reporter object follows the same switch in both directions.
    if (!enabled) Engine::Debug::SetFilterLogType(Engine::LogType::Error);
    if (Engine::GameObject* reporter = Engine::GameObject::Find(kReporterName)) reporter->SetActive(enabled);
}

void ApplicationManager::CleanupPreviousCache() {
    BootServices& services = BootServices::Current();
    // All four slots are checked up front, so a partly filled table cannot delete the catalogs and
    // then leave the bundles behind.
    if (!services.latestVersionInCache || !services.compareVersion || !services.deleteCatalogCache ||
        !services.clearCache) {
        BootServices::LogMissing("bundle cache management");
        return;
    }
    try {
        const std::string cached = services.latestVersionInCache();
        Engine::Debug::Log("Get Catalog version in cache: " + cached);
        if (cached.empty()) return;
        Engine::Debug::Log("Current version: " + m_cleanupCacheVersion);
        // The configured version is the oldest one kept: with "1.3.0", a cached "1.2.9" leads to
        // the wipe, while "1.3.0" or "1.4.0" returns here.
        if (services.compareVersion(cached, m_cleanupCacheVersion) >= 0) return;
        Engine::Debug::Log("Deleting catalogs");
        // The empty version selects all cached catalogs, not one release.
        services.deleteCatalogCache("");
        Engine::Debug::Log("Cleaning up cache");
        services.clearCache();
        Engine::Debug::Log("Clear cache done");
    } catch (const std::exception& e) {
        // A failed cleanup is only logged, so the boot continues with whatever is left in the
        // cache.
        Engine::Debug::LogError(fmt::format("exception when clear cache {} {}", e.what(), Engine::StackTrace::Current()));
    }
}

void ApplicationManager::StartAutoTestingServer() {
    if (_autoTestingPrefab.empty()) {
        Engine::Debug::LogError("AutoTestingPrefab is not set, plz check.");
        return;
    }
    Engine::ContentSystem* content = Engine::ContentSystem::Current();
    if (!content) return;
    auto instantiation = content->InstantiateAsync(_autoTestingPrefab.contentId);
    // Nothing waits for this, so the boot moves on to Restart meanwhile. The callback holds the
    // operation to keep its result readable, and a null result is skipped.
    WhenDone(instantiation, [instantiation] {
        if (Engine::GameObject* server = instantiation->result()) server->SetName(kAutoTestingServerName);
    });
}
