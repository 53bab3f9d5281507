#include "apps/player/PlayerHost.h"

#include <fmt/format.h>

#include <memory>

#include "apps/player/PlayerStatus.h"
#include "engine/core/ConsoleSink.h"
#include "engine/core/Debug.h"
#include "engine/core/FileSink.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "shell/startup/PackageSettings.h"
#include "shell/startup/ProjectConfig.h"

namespace {
constexpr int kExitFailure = 1;
}

void PlayerHost::InstallLogSinks() {
    Engine::Debug::AddSink(std::make_shared<Engine::ConsoleSink>());
    if (!options_.logFile.empty()) Engine::Debug::AddSink(std::make_shared<Engine::FileSink>(options_.logFile));
}

void PlayerHost::RegisterComponents() { Player::PlayerStatus::Register(); }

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
    return true;
}

int PlayerHost::Run() {
    InstallLogSinks();
    if (!PreparePackage()) return kExitFailure;
    if (options_.testMode) ProjectConfig::SetTestMode(true);
    RegisterComponents();

    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.dataPath = options_.packageDir;
    runtimeOptions.persistentDataPath = options_.dataDir;
    Engine::Runtime runtime(std::move(runtimeOptions));
    Engine::Time::SetTargetFrameRate(options_.targetFrameRate);
    Engine::Debug::Log(fmt::format("[Player] package {} (content {}{}), data {}", options_.packageDir.string(),
                                   ProjectConfig::CLIENT_INPACK_VERSION(),
                                   ProjectConfig::IS_TEST_MODE() ? ", test mode" : "", options_.dataDir.string()));
    auto boot = runtime.LoadScene(options_.bootScene, Engine::LoadSceneMode::Single);
    ProjectConfig::Seal();
    runtime.Run(options_.frames, options_.seconds);
    const bool bootFailed = boot->failed();
    runtime.Shutdown();
    return bootFailed ? kExitFailure : 0;
}
