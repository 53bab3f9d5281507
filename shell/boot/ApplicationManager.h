#pragma once

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ContentRef.h"
#include "shell/foundation/SingletonInScene.h"

class PreInitView;

// The boot: on start it runs the boot routine once per process, one step a frame or an awaited
// operation at a time (loading view, frame rate, first launch time, log switch, network and error
// monitor, cache wipe, gray release, content system, hotfix of "Default" and "Lua", localization,
// game text, pool), then loads the game's init scene. It also offers the scripts the ways back
// into that sequence and the orderly exit. Main thread.
class ApplicationManager final : public Orvane::SingletonInSceneDontDestroy<ApplicationManager> {
    VANTLE_TYPE(ApplicationManager, "ApplicationManager")

public:
    static constexpr int kTargetFrameRate = 100;
    static constexpr const char* kPreInitViewPath = "PreInit/Prefab/PreInitView";
    static constexpr const char* kReporterName = "Reporter";
    static constexpr const char* kAutoTestingServerName = "AutoTestingServer";
    static inline std::string FirstOpenTimeKey = "FirstOpenTime";

    static void Register();
    // A frame rate the host fixed (the command line); the boot then leaves the rate alone.
    static void PinTargetFrameRate(std::optional<int> framesPerSecond);

    // The live loading view, made from its template in the current scene when there is none.
    PreInitView* preInitView();

    void Restart();
    void LocalizationRestart();
    void CheckRemoteHotfixRestart();
    static void Exit();
    void CleanupPreviousCache();
    Engine::Routine CheckHotfix();

    void Start() override;

    Engine::ContentRef _initScene;
    std::string m_cleanupCacheVersion;
    Engine::ContentRef _autoTestingPrefab;
    bool bOrderInited = false;
    bool bHotfixError = false;
    // When the boot routine began (real seconds since the engine started, and the frame), so the
    // game can tell how long its boot took.
    float bootStartTime = 0;
    int bootStartFrame = 0;

private:
    Engine::Routine BootRoutine();
    Engine::Routine LocalizationRestartRoutine();
    Engine::Routine CheckRemoteHotfixRestartRoutine();
    Engine::Routine InitializeContentSystem();
    static void RecordFirstLaunchTime();
    void ApplyLogSwitch() const;
    static void InitServices();
    void StartAutoTestingServer();

    Engine::Ref<PreInitView> _preInitView;
};
