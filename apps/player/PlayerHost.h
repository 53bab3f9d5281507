#pragma once

#include "apps/player/PlayerOptions.h"

// Runs one package: log sinks, settings, the engine on a real clock, the boot scene, the loop
// until quit or the limits, then the full teardown. Returns the process exit code.
class PlayerHost {
public:
    explicit PlayerHost(PlayerOptions options) : options_(std::move(options)) {}
    int Run();

private:
    bool PreparePackage();
    void InstallLogSinks();
    static void RegisterComponents();

    PlayerOptions options_;
};
