#include "apps/player/PlayerHost.h"

#include <fmt/format.h>

#include <memory>

#include "apps/player/LocalizationBootStage.h"
#include "apps/player/PlayerBindings.h"
#include "apps/player/PlayerLuaHost.h"
#include "apps/player/PlayerStatus.h"
#include "engine/bundles/ContentSystem.h"
#include "engine/core/Application.h"
#include "engine/core/ConsoleSink.h"
#include "engine/core/Debug.h"
#include "engine/core/FileSink.h"
#include "engine/core/Runtime.h"
#include "engine/bundles/ContentSystem.h"
#include "engine/core/Time.h"
#include "engine/diagnostics/NetworkReachabilityProbe.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/UIComponents.h"
#include "shell/diagnostics/CSErrorMonitor.h"
#include "shell/diagnostics/ForceRestartWindow.h"
#include "shell/diagnostics/InGameProfiler.h"
#include "shell/diagnostics/LuaBindings.h"
#include "shell/diagnostics/PerformanceInfo.h"
#include "shell/foundation/LuaBindings.h"
#include "shell/lua/LuaEnvBinders.h"
#include "shell/localization/ContentSystemLocalizationContent.h"
#include "shell/localization/LuaBindings.h"
#include "shell/localization/RegisterLocalization.h"
#include "shell/lua/LuaHostComponents.h"
#include "shell/lua/RemoteCodeBindings.h"
#include "shell/net/LuaBindings.h"
#include "shell/net/NetLibManager.h"
#include "shell/sdk/AndroidHost.h"
#include "shell/sdk/LuaBindings.h"
#include "shell/startup/LuaBindings.h"
#include "shell/startup/PackageSettings.h"
#include "shell/startup/ProjectConfig.h"
#include "shell/ui/EaseSlider.h"
#include "shell/ui/LuaBindings.h"
#include "shell/ui/PageScrollRect.h"
#include "shell/ui/ScreenFitter.h"

namespace {
constexpr int kExitFailure = 1;
constexpr const char* kPackageDeviceProfile = "device.json";
}

void PlayerHost::InstallLogSinks() {
    Engine::Debug::AddSink(std::make_shared<Engine::ConsoleSink>());
    if (!options_.logFile.empty()) Engine::Debug::AddSink(std::make_shared<Engine::FileSink>(options_.logFile));
}

void PlayerHost::RegisterComponents() {
    Player::PlayerStatus::Register();
    RegisterLuaHostComponents();
    Engine::UIComponents::Register();
    EaseSlider::Register();
    ScreenFitter::Register();
    Engine::PhysicsComponents::Register();
    PageScrollRect::Register();
    NetLibManager::Register();
    CSErrorMonitor::Register();
    ForceRestartWindow::Register();
    InGameProfiler::Register();
    PerformanceInfo::Register();
    RegisterLocalizationComponents();
    Player::LocalizationBootStage::Register();
}

void PlayerHost::RegisterLuaBinders() {
    LuaEnvBinders::Add(&BindFoundation);
    LuaEnvBinders::Add(&BindStartup);
    LuaEnvBinders::Add(&BindPlatform);
    LuaEnvBinders::Add(&BindUi);
    LuaEnvBinders::Add(&BindNet);
    LuaEnvBinders::Add(&BindRemoteCode);
    LuaEnvBinders::Add(&BindDiagnostics);
    LuaEnvBinders::Add(&BindLocalization);
    LuaEnvBinders::Add(&BindPlayer);
}

bool PlayerHost::PreparePackage() {
    const auto scene = options_.packageDir / "Scenes" / (options_.bootScene + ".scene.json");
    if (!std::filesystem::is_directory(options_.packageDir)) {
        Engine::Debug::LogError(fmt::format("[Player] package folder {} does not exist", options_.packageDir.string()));
        return false;
    }
    if (!std::filesystem::exists(scene)) {
        Engine::Debug::LogError(fmt::format("[Player] boot scene {} is missing", scene.string()));
        return false;
    }
    try {
        PackageSettings::SetCurrent(PackageSettings::Load(options_.packageDir));
    } catch (const SettingsError& e) {
        Engine::Debug::LogError(fmt::format("[Player] {}", e.what()));
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec) {
        Engine::Debug::LogError(
            fmt::format("[Player] data folder {} cannot be created: {}", options_.dataDir.string(), ec.message()));
        return false;
    }
    return InstallDeviceProfile();
}

// --device, else the package's own profile, else the defaults: what the stand-in Android host
// answers with.
bool PlayerHost::InstallDeviceProfile() const {
    std::filesystem::path file = options_.deviceFile;
    if (file.empty() && std::filesystem::is_regular_file(options_.packageDir / kPackageDeviceProfile)) {
        file = options_.packageDir / kPackageDeviceProfile;
    }
    try {
        DeviceProfile profile = file.empty() ? DeviceProfile::Defaults() : DeviceProfile::Load(file);
        AndroidHost::Install(std::move(profile), options_.dataDir);
    } catch (const DeviceProfileError& e) {
        Engine::Debug::LogError(fmt::format("[Player] {}", e.what()));
        return false;
    }
    const std::string source = file.empty() ? "(defaults)" : file.string();
    Engine::Debug::Log(fmt::format("[Player] device profile {}", source));
    return true;
}

int PlayerHost::Run() {
    InstallLogSinks();
    if (!PreparePackage()) return kExitFailure;
    if (options_.testMode) ProjectConfig::SetTestMode(true);
    RegisterComponents();
    RegisterLuaBinders();

    // The process's content system outlives the engine (its scene provider is the engine's); the
    // boot routine initialises it, or a script does on demand (CS.Engine.ContentSystem.Initialize()).
    Engine::ContentSystem content(Engine::ContentSettings::ForFolders(options_.packageDir, options_.dataDir,
                                                                      ProjectConfig::CLIENT_INPACK_VERSION()));
    content.MakeCurrent();
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.dataPath = options_.packageDir;
    runtimeOptions.persistentDataPath = options_.dataDir;
    Engine::Runtime runtime(std::move(runtimeOptions));
    content.InstallSceneProvider(runtime);
    Engine::Time::SetTargetFrameRate(options_.targetFrameRate);
    ApplyNetwork();
    LocalizationContent::Install(std::make_shared<ContentSystemLocalizationContent>());
    Engine::Debug::Log(fmt::format("[Player] package {} (content {}{}), data {}", options_.packageDir.string(),
                                   ProjectConfig::CLIENT_INPACK_VERSION(),
                                   ProjectConfig::IS_TEST_MODE() ? ", test mode" : "", options_.dataDir.string()));
    auto boot = runtime.LoadScene(options_.bootScene, Engine::LoadSceneMode::Single);
    PlayerLuaHost lua(options_.packageDir);
    if (!StartLua(lua, boot)) {
        runtime.Shutdown();
        LocalizationContent::Install(nullptr);
        return kExitFailure;
    }
    ProjectConfig::Seal();
    runtime.Run(options_.frames, options_.seconds);
    const bool shotFailed = !WriteScreenshot();
    const bool bootFailed = boot->failed() || shotFailed;
    const int execCode = lua.ExecExitCode();
    runtime.Shutdown();
    LocalizationContent::Install(nullptr);
    return bootFailed ? kExitFailure : execCode;
}

void PlayerHost::ApplyNetwork() const {
    using Engine::NetworkReachability;
    NetworkReachability reachability = Engine::NetworkReachabilityProbe::Detect();
    if (options_.network == "none") reachability = NetworkReachability::NotReachable;
    if (options_.network == "carrier") reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    if (options_.network == "lan") reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    Engine::Application::SetInternetReachability(reachability);
}

// The frame as the player would see it now; true when none was asked for.
bool PlayerHost::WriteScreenshot() const {
    if (options_.screenshotFile.empty()) return true;
    std::string error;
    if (!Engine::SoftwareRenderer::WriteScreenshot(options_.screenshotFile, &error)) {
        Engine::Debug::LogError(fmt::format("[Player] screenshot: {}", error));
        return false;
    }
    Engine::Debug::Log(fmt::format("[Player] screenshot written to {}", options_.screenshotFile.string()));
    return true;
}

// A package without an entry script runs without Lua, unless --exec asks for it.
bool PlayerHost::StartLua(PlayerLuaHost& lua, const std::shared_ptr<Engine::AsyncOperation>& boot) const {
    if (!lua.hasEntry() && options_.execFile.empty()) return true;
    return lua.Start() && (options_.execFile.empty() || lua.StartExec(options_.execFile, boot));
}
