#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundles/ContentSystem.h"
#include "engine/routine/Routine.h"
#include "shell/content/CachedAssetBundleInfo.h"
#include "shell/foundation/SingletonInScene.h"

namespace Engine {
class WebRequest;
}

// Content labels the boot downloads.
struct AddressableLabel {
    static constexpr const char* Default = "Default";
    static constexpr const char* Lua = "Lua";
};

// Which content version the device runs and getting it onto the device: the gray-release check
// of the content folder, the rewriting of every content request onto the rotating content
// servers, the catalog check and update with retries, sizing and downloading by label in the
// foreground and in the background (in batches that give way to the asset loader), and the
// bundle cache's inventory. A kept scene manager; main thread only.
class AddressableManager final : public Orvane::SingletonInSceneDontDestroy<AddressableManager> {
    VANTLE_TYPE(AddressableManager, "AddressableManager")

public:
    using ResultCallback = std::function<void(bool)>;
    using DownloadCallback = std::function<void(float percent, double totalBytes)>;
    using SizeCallback = std::function<void(double)>;
    using Labels = std::vector<std::string>;

    static constexpr const char* kMaxMuteDownloadCountKey = "MaxMuteDownloadCount";
    static constexpr int kGrayReleaseTries = 3;
    static constexpr int kCatalogTries = 3;

    static void Register();

    // The content system the manager drives: the one given here, else the process's current one
    // (Engine::ContentSystem::Current()), else Init makes one on the standard folders of the
    // running package.
    static void UseContentSystem(Engine::ContentSystem* system);
    // Throws std::logic_error before Init (or UseContentSystem).
    static Engine::ContentSystem& Content();

    // Installs the request rewriting into the content system, takes the content server lists
    // from the network manager (or the package settings) and reads maxMuteDownloadCnt.
    void Init();
    Engine::Routine CheckRemoteHotfixFolder();
    Engine::Routine TryHotfix(Labels labelList, ResultCallback resultCallback,
                              DownloadCallback downloadCallback);

    static std::string GetHotfixUrl(int retryTimes);
    static std::string GetHotfixUrlWithVersion(const std::string& version, int retry);
    static std::filesystem::path CacheCatalogFolder();
    // The bundle cache's root: the content system's, or the standard one before there is a system.
    static std::filesystem::path BundleCacheRoot();
    // The hook Init installs; public for the content system and its tests.
    static void RewriteRequest(Engine::WebRequest& request);

    // Downloads by label.
    static Engine::Routine GetDownloadSize(Labels labelList, SizeCallback sizeCallback);
    void GetDownloadSizeAsync(Labels labelList, SizeCallback callback);
    static Engine::Routine TryDownload(Labels labelList, ResultCallback resultCallback,
                                       DownloadCallback downloadCallback);
    void TryDownloadAsync(Labels labelList, ResultCallback resultCallback, DownloadCallback downloadCallback);
    // The background download of one label; replaces a running one, whose callback never runs.
    void MuteDownload(std::string key, ResultCallback resultCallback);
    static Engine::Routine CachingReady(float timeout);
    static std::string GetDownloadHandleError(const std::shared_ptr<Engine::ContentOperationBase>& handle);
    // Bytes as KB, or MB above 1024 KB, to one decimal (halves to even).
    static double GetFormattedDownloadSize(double sizeInBytes, std::string& unit);
    static std::string GetTypeListString(const Labels& labelList);
    static bool needWait();

    // The bundle cache.
    static void GetCachedAssetBundles(std::vector<CachedAssetBundleInfo>& result);
    static std::string GetCachedAssetBundleInfo();
    // The 32-bit view of the occupied bytes (wraps above 2 GiB; the summary text has all 64 bits).
    static std::int32_t GetCachedAssetBundlesSize();
    static std::string GetLatestVersionInCache();
    static int CompareVersion(const std::string& a, const std::string& b);
    static int Compare(const std::string& a, int startA, int lenA, const std::string& b, int startB,
                       int lenB);
    static void DeleteCatalogCache(const std::string& version);
    static void ClearCache();

    void OnDestroy() override;

    static std::vector<std::string> onlineHotfixUrls;
    static std::vector<std::string> offlineHotfixUrls;
    static std::string remoteLoadPathPrefix;
    static std::string remoteLoadFolder;
    static std::string remoteLoadFolderPrefix;
    static int checkHashRetryTimes;
    static int updateCatalogRetryTimes;
    static std::map<std::string, int> cacheDownloadTimes;
    static bool IsReInstallOrGetHotfixFolderNetError;
    static std::string cacheCatalogHashUrl;
    static std::string cacheCatalogJsonUrl;
    // Seconds the gray-release probe waits for each server.
    static double grayReleaseTimeoutSeconds;

    std::deque<Engine::ResourceLocation> muteDownloadQueue;
    Engine::RoutineHandle muteDownloadRoutine;
    int maxMuteDownloadCnt = 5;

    // Back to the initial state (tests).
    static void ResetForTests();

private:
    // Checks and updates the catalog, up to three failures of each; returns nothing: the routine
    // goes on with the catalog the content system has.
    static Engine::Routine UpdateCatalog();
    static Engine::Routine DownloadHotfix(Labels labelList, double total, ResultCallback resultCallback,
                                          DownloadCallback downloadCallback);
    // Starts the download of every bundle the labels need, or a handle failed at once when the
    // data folder cannot take it.
    static Engine::ContentHandle<bool> StartDownload(const Labels& labelList, double total);
    Engine::Routine InnerMuteDownloadAsync(std::string key, ResultCallback resultCallback);
    void QueueMuteDownload(const std::vector<Engine::ResourceLocation>& locations);
    Engine::Routine MuteDownloadBatches(ResultCallback resultCallback);
};
