#pragma once

#include <memory>

#include "apps/player/PlayerOptions.h"
#include "engine/routine/AsyncOperation.h"

class PlayerLuaHost;
namespace Engine {
class ContentSystem;
}

// Runs one package: log sinks, settings, the engine on a real clock, the boot scene, the loop
// until quit or the limits, the screenshot when asked, then the full teardown. Returns the
// process exit code.
class PlayerHost {
public:
    explicit PlayerHost(PlayerOptions options) : options_(std::move(options)) {}
    int Run();

private:
    // 0, or the exit code: 1 for a package or folder that cannot be used, 2 for a bad --set.
    int PreparePackage();
    bool PrepareDataFolder() const;
    bool InstallDeviceProfile() const;
    bool InstallLogSinks();
    // --network, probed from the default route by default.
    void ApplyNetwork() const;
    static void RegisterComponents();
    void InstallBootServices(Engine::ContentSystem& content) const;
    bool SceneBoots() const;
    bool StartLua(PlayerLuaHost& lua, const std::shared_ptr<Engine::AsyncOperation>& boot) const;
    bool WriteScreenshot() const;
    // --lua-api: the bindings every game environment gets, as annotation files.
    int WriteLuaApi() const;

    PlayerOptions options_;
};
