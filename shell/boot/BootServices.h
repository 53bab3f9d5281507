#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/ContentRef.h"

// What the boot routine calls in the managers that are not in this tree's lower layers: each
// manager (or the player, for a stand-in) fills its slots when it starts. An empty slot makes its
// step log "[Boot] <slot> is not installed" and go on, so the boot still reaches the game with the
// services that exist. Main thread.
struct BootServices {
    using Step = std::function<Engine::Routine()>;
    using HotfixResult = std::function<void(bool success)>;
    using HotfixProgress = std::function<void(float percent, double totalBytes)>;
    using Hotfix =
        std::function<Engine::Routine(std::vector<std::string> labels, HotfixResult, HotfixProgress)>;
    using SceneLoaded = std::function<void(bool loaded)>;
    using SceneLoad = std::function<void(const Engine::ContentRef& scene, SceneLoaded done)>;

    // Content update: gray release, the request rewriting, the hotfix, the bundle cache.
    Step checkRemoteHotfixFolder;
    std::function<void()> installRequestRewrite;
    Hotfix tryHotfix;
    std::function<std::string()> latestVersionInCache;
    std::function<int(const std::string& a, const std::string& b)> compareVersion;
    std::function<void(const std::string& version)> deleteCatalogCache;
    std::function<void()> clearCache;
    // A byte count as a number and its unit ("KB" or "MB").
    std::function<double(double bytes, std::string& unit)> formattedDownloadSize;

    // The object pool: Init at the end of the boot; Clear (and recycling off) at each restart.
    std::function<void()> poolInit;
    std::function<void()> poolClear;

    // The asset loader's scene load (single mode).
    SceneLoad loadScene;

    static BootServices& Current();
    static void ResetForTests();

    // Logs that the slot is missing; for the steps that skip it.
    static void LogMissing(std::string_view slot);
};
