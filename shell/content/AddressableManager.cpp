/*
 * Finds the hotfix folder, updates the catalog and downloads bundles through the engine's content
 * system. Init chooses that system and installs RewriteRequest, which points each matching request
 * at a mirror picked by the retry counters. TryHotfix updates the catalog before sizing and
 * downloading, TryDownload skips the catalog, and MuteDownload works through a queue in small
 * batches while nothing else loads. These routines share the static counters, so raising or
 * clearing a counter decides which mirror the next request reaches.
 */
#include "shell/content/AddressableManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "engine/bundles/ContentExceptions.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/CompositeFormatter.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestAsyncOperation.h"
#include "shell/content/AssetLoadingCount.h"
#include "shell/content/BundleCacheInventory.h"
#include "shell/content/ContentVersion.h"
#include "shell/content/DownloadSpace.h"
#include "shell/content/HotfixReport.h"
#include "shell/net/NetLibManager.h"
#include "shell/startup/PackageSettings.h"
#include "shell/startup/ProjectConfig.h"

namespace fs = std::filesystem;
using Engine::ContentHandle;
using Engine::OperationStatus;

std::vector<std::string> AddressableManager::onlineHotfixUrls;
std::vector<std::string> AddressableManager::offlineHotfixUrls;
// Request addresses that begin with this text are the ones RewriteRequest redirects; others pass
// unchanged.
std::string AddressableManager::remoteLoadPathPrefix = "http://vantle-content-placeholder";
std::string AddressableManager::remoteLoadFolder = "remoteLoadFolder";
std::string AddressableManager::remoteLoadFolderPrefix = "/remoteLoadFolder";
// These two counters serve as mirror indexes as well as try counts: UpdateCatalog raises them and
// RewriteRequest reads them.
int AddressableManager::checkHashRetryTimes = 0;
int AddressableManager::updateCatalogRetryTimes = 0;
// Keyed by the address before rewriting, so that a repeated request for the same bundle is
// recognised whichever mirror served it last.
std::map<std::string, int> AddressableManager::cacheDownloadTimes;
bool AddressableManager::IsReInstallOrGetHotfixFolderNetError = false;
std::string AddressableManager::cacheCatalogHashUrl;
std::string AddressableManager::cacheCatalogJsonUrl;
double AddressableManager::grayReleaseTimeoutSeconds = 3;

namespace {

// The system in use, not owned through this pointer. g_ownContent holds one only when Init had to
// create it, and then both point to the same object.
Engine::ContentSystem* g_content = nullptr;
std::unique_ptr<Engine::ContentSystem> g_ownContent;

// Callbacks come from the scripts; one that throws must not end the routine that calls it.
template <typename Fn, typename... Args>
void CallBack(const Fn& fn, Args... args) {
    if (!fn) return;
    try {
        fn(args...);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("LuaException: ") + e.what());
    }
}

// Runs a report on its own; the caller does not wait for it.
void Detach(Engine::Routine routine) {
    // Without a runtime the routine is dropped and the report is not sent.
    if (Engine::Runtime* runtime = Engine::Runtime::Current())
        runtime->routines().Start(std::move(routine), nullptr, nullptr);
}

Engine::ContentSettings StandardSettings() {
    return Engine::ContentSettings::ForFolders(Engine::Application::dataPath(),
                                               Engine::Application::persistentDataPath(),
                                               ProjectConfig::CLIENT_INPACK_VERSION());
}

// The content system with its catalog loaded; false (logged) when no catalog can be read.
bool ContentReady() {
    if (!g_content) {
        Engine::Debug::LogError("[Addressable]The content system is not set up: call Init first");
        return false;
    }
    // Initialization happens on first need. After a failure the next call tries again, as long as
    // the system still reports itself uninitialized.
    if (g_content->initialized()) return true;
    const auto init = g_content->Initialize();
    if (init->status() == OperationStatus::Succeeded) return true;
    Engine::Debug::LogError("[Addressable]" + init->error());
    return false;
}

// Gives callers an operation that has already failed, so an early refusal goes through the same
// awaiting, status check and release as a real download.
template <typename T>
ContentHandle<T> FailedHandle(const std::string& what, const std::string& reason) {
    auto handle = std::make_shared<Engine::ContentOperation<T>>();
    handle->FailWith(Engine::MakeOperationException(
        what, std::make_exception_ptr(Engine::RemoteProviderException(reason, ""))));
    return handle;
}

ContentHandle<std::int64_t> SizeOf(const std::vector<std::string>& labels) {
    if (!ContentReady()) return FailedHandle<std::int64_t>("Sizing the download failed", "no catalog");
    return g_content->GetDownloadSize(labels);
}

void ReleaseHandle(const std::shared_ptr<Engine::ContentOperationBase>& handle) {
    if (g_content) g_content->Release(handle);
}

bool Succeeded(const std::shared_ptr<Engine::ContentOperationBase>& handle) {
    return handle->status() == OperationStatus::Succeeded;
}

// Waits for a download a frame at a time, handing its progress to `report` each frame before it
// ends. Callers make the routine in a statement of its own and then await it, so that no
// temporary of theirs lives inside the co_await expression.
Engine::Routine FollowDownload(ContentHandle<bool> download, std::function<void(float percent)> report) {
    // An operation that is already finished gets no report at all and costs no frame.
    while (!download->isDone()) {
        report(download->percentComplete());
        co_await Engine::NextFrame{};
    }
}

// A download the caller shows: its progress each frame (and the log line `percentLine` with it),
// then, when it succeeded, a last progress of 1.
Engine::Routine FollowShownDownload(ContentHandle<bool> download, double total,
                                    AddressableManager::DownloadCallback callback, std::string percentLine) {
    // The lambda refers to this routine's own parameters, which stay alive because the routine
    // awaits the follower to its end.
    Engine::Routine follow = FollowDownload(download, [&](float percent) {
        CallBack(callback, percent, total);
        Engine::Debug::Log(Engine::Format(percentLine, percent));
    });
    co_await std::move(follow);
    if (!Succeeded(download)) co_return;
    // The loop stops as soon as the download is done, so without this call the shown progress
    // could end short of 1.
    CallBack(callback, 1.0f, total);
    Engine::Debug::Log("AddressableManager download success");
}

BundleCacheInventory Inventory() {
    return BundleCacheInventory(AddressableManager::BundleCacheRoot(),
                                AddressableManager::CacheCatalogFolder());
}

}  // namespace

void AddressableManager::Register() {
    Engine::ComponentRegistry::Register<AddressableManager>();
}

// Ownership stays with the caller. A system set here before Init is kept by it.
void AddressableManager::UseContentSystem(Engine::ContentSystem* system) {
    g_content = system;
}

Engine::ContentSystem& AddressableManager::Content() {
    if (!g_content) throw std::logic_error("AddressableManager: no content system before Init");
    return *g_content;
}

void AddressableManager::Init() {
    // A system already set comes first, then the engine's current one; a private one is made only
    // when neither exists.
    if (!g_content) g_content = Engine::ContentSystem::Current();
    if (!g_content) {
        g_ownContent = std::make_unique<Engine::ContentSystem>(StandardSettings());
        g_content = g_ownContent.get();
    }
    g_content->SetWebRequestOverride(&AddressableManager::RewriteRequest);
    // The manager's lists are taken as they are, whereas the settings hold bare hosts, to which
    // the hotfix folder is appended here.
    if (const NetLibManager* net = NetLibManager::Instance()) {
        onlineHotfixUrls = net->OnlineHotfixUrls;
        offlineHotfixUrls = net->OfflineHotfixUrls;
    } else {
        const NetChannelSettings& content = PackageSettings::Current().net.content;
        onlineHotfixUrls.clear();
        for (const std::string& mirror : content.mirrors) onlineHotfixUrls.push_back(mirror + "/hotfix");
        offlineHotfixUrls = {content.testHost + "/vantle_hotfix/local"};
    }
    // The batch size for the quiet download, 5 unless the player preferences hold another value.
    maxMuteDownloadCnt = Engine::PlayerPrefs::GetInt(kMaxMuteDownloadCountKey, 5);
}

void AddressableManager::OnDestroy() {
    SingletonInSceneDontDestroy::OnDestroy();
    // Runs after the base class has cleaned up, so a destroyed duplicate does not tear down the
    // content of the manager that remains. A system that came from outside is left alone, since
    // only the private one matches g_ownContent.
    if (Instance() == nullptr && g_content == g_ownContent.get()) {
        g_content = nullptr;
        g_ownContent.reset();
    }
}

void AddressableManager::ResetForTests() {
    onlineHotfixUrls.clear();
    offlineHotfixUrls.clear();
    remoteLoadPathPrefix = "http://vantle-content-placeholder";
    remoteLoadFolder = "remoteLoadFolder";
    remoteLoadFolderPrefix = "/" + remoteLoadFolder;
    checkHashRetryTimes = 0;
    updateCatalogRetryTimes = 0;
    cacheDownloadTimes.clear();
    IsReInstallOrGetHotfixFolderNetError = false;
    cacheCatalogHashUrl.clear();
    cacheCatalogJsonUrl.clear();
    grayReleaseTimeoutSeconds = 3;
    g_content = nullptr;
    g_ownContent.reset();
}

std::string AddressableManager::GetHotfixUrl(int retryTimes) {
    const auto& urls = ProjectConfig::IS_TEST_MODE() ? offlineHotfixUrls : onlineHotfixUrls;
    if (urls.empty()) return {};
    const auto count = static_cast<int>(urls.size());
    // Wraps around the list in both directions. With three mirrors, retry 4 gives 1, and retry -1
    // gives -1, then 2 after adding the count. The empty list has been handled above, so there is
    // no division by zero.
    return urls[static_cast<std::size_t>(((retryTimes % count) + count) % count)];
}

std::string AddressableManager::GetHotfixUrlWithVersion(const std::string& version, int retry) {
    return GetHotfixUrl(retry) + "/" + version;
}

fs::path AddressableManager::CacheCatalogFolder() {
    return StandardSettings().catalogCacheFolder;
}

fs::path AddressableManager::BundleCacheRoot() {
    // Prefers the live system's folder, which may differ from the standard one if the system was
    // supplied from outside.
    return g_content ? g_content->cache().root() : StandardSettings().bundleCacheRoot;
}

// ---- gray release and request rewriting ----

Engine::Routine AddressableManager::CheckRemoteHotfixFolder() {
    std::string folder = ProjectConfig::REMOTE_HOTFIX_FOLDER();
    const std::string inpack = ProjectConfig::CLIENT_INPACK_VERSION();
    IsReInstallOrGetHotfixFolderNetError = true;
    Engine::Debug::Log("[GrayRelease]CheckRemoteHotfixFolder no userid");
    // The loop is entered only when the configured folder differs from the app's own version;
    // otherwise there is nothing to ask. Its last statement is a break, so a further round happens
    // only through the continue.
    for (int retry = 0; folder != inpack;) {
        auto request = Engine::WebRequest::Get(GetHotfixUrlWithVersion(folder, retry));
        request->SetTimeout(grayReleaseTimeoutSeconds);
        co_await request->SendWebRequest();
        const long code = request->responseCode();
        const auto result = request->result();
        // An answer in the 400 range means that the server was reached and lacks the folder, so
        // another mirror is not tried and the app version is used at once.
        if (result == Engine::WebRequestResult::ProtocolError && code >= 400 && code <= 499) {
            Engine::Debug::Log("[GrayRelease]The remote hotfix folder [" + folder +
                               "] not found, change it to app version " + inpack);
            folder = inpack;
        } else if (result == Engine::WebRequestResult::ConnectionError ||
                   result == Engine::WebRequestResult::ProtocolError) {
            // Connection errors and the remaining protocol errors may be down to the mirror. The
            // raised number makes the next address use the following one, until the tries run out
            // and the app version is taken.
            ++retry;
            Engine::Debug::Log(
                Engine::Format("[GrayRelease]Check hotfix version url error，({0}/3), net error: {1}", retry,
                               request->error()));
            if (retry < kGrayReleaseTries) continue;
            folder = inpack;
            Engine::Debug::LogError(
                "[GrayRelease]Hotfix url not found or request timeout，make gray version to inpack version");
        } else {
            Engine::Debug::Log("[GrayRelease]The remote hotfix folder [" + folder + "] exist，use it!");
        }
        break;
    }
    // Later requests read this value in RewriteRequest, so the check has to finish before the
    // catalog is fetched.
    ProjectConfig::SetREMOTE_HOTFIX_FOLDER(folder);
    Engine::Debug::Log("[GrayRelease]CheckRemoteHotfixFolder finally use folder : " + folder);
}

// Called for requests of the content system. With mirrors m0 and m1, a count of 1 and the folder
// "1.2", the prefix followed by "/remoteLoadFolder/a.bundle" becomes "m1/1.2/a.bundle".
void AddressableManager::RewriteRequest(Engine::WebRequest& request) {
    const std::string url = request.url();
    if (!url.starts_with(remoteLoadPathPrefix)) return;
    if (url.ends_with(".json")) request.SetRequestHeader("Accept-Encoding", "gzip");
    int n = 0;
    // Catalog files take the counters kept by UpdateCatalog, so the mirror changes when an attempt
    // fails there. Other files use their own count from the map, starting at 0.
    if (url.ends_with(".json")) {
        n = updateCatalogRetryTimes;
    } else if (url.ends_with(".hash")) {
        n = checkHashRetryTimes;
    } else if (const auto it = cacheDownloadTimes.find(url); it != cacheDownloadTimes.end()) {
        n = it->second;
    }
    std::string rest = url.substr(remoteLoadPathPrefix.size());
    // The folder is replaced only at the very start of the path; a path that begins differently is
    // appended to the mirror unchanged.
    if (rest.starts_with(remoteLoadFolderPrefix))
        rest = "/" + ProjectConfig::REMOTE_HOTFIX_FOLDER() + rest.substr(remoteLoadFolderPrefix.size());
    const std::string target = GetHotfixUrl(n) + rest;
    request.SetUrl(target);
    // The final addresses are remembered because UpdateCatalog passes them to its reports.
    if (target.ends_with(".hash")) cacheCatalogHashUrl = target;
    if (target.ends_with(".json")) cacheCatalogJsonUrl = target;
    Engine::Debug::Log("[UrlPolling]retry times[" + std::to_string(n) + "], remote url -> " + target);
    // Counted at the time of the request, not on failure: asking for the same bundle again moves
    // to the next mirror, until the map is cleared.
    cacheDownloadTimes[url] = n + 1;
}

// ---- catalog update and the hotfix download ----

Engine::Routine AddressableManager::TryHotfix(Labels labelList, ResultCallback resultCallback,
                                              DownloadCallback downloadCallback) {
    // Leftover counts from an earlier run would make this one start at a later mirror.
    cacheDownloadTimes.clear();
    cacheCatalogHashUrl.clear();
    checkHashRetryTimes = 0;
    updateCatalogRetryTimes = 0;
    // The sizes and dependencies below come from the catalog, so it has to be brought up to date
    // first. A failed update does not stop the routine; it continues with the catalog that is
    // loaded.
    co_await UpdateCatalog();
    cacheDownloadTimes.clear();
    Engine::Debug::Log("AddressableManager TryHotfix: " + GetTypeListString(labelList));
    double total = 0;
    // The size arrives through the callback. Capturing the local by reference works because the
    // routine is awaited before total is read.
    co_await GetDownloadSize(labelList, [&total](double size) { total = size; });
    if (total > 0) {
        co_await DownloadHotfix(labelList, total, resultCallback, downloadCallback);
    } else {
        Engine::Debug::Log("AddressableManager hotfix nothing to download");
        CallBack(resultCallback, true);
    }
    checkHashRetryTimes = 0;
    updateCatalogRetryTimes = 0;
    cacheDownloadTimes.clear();
}

Engine::Routine AddressableManager::UpdateCatalog() {
    bool checkOk = false;
    bool updateOk = false;
    const std::string hashFile =
        (CacheCatalogFolder() / ("catalog_" + ProjectConfig::CLIENT_INPACK_VERSION() + ".hash")).string();
    // Either kind of failure has its own limit, and reaching one of them ends the loop. A failed
    // update also starts over with a new check.
    while (ContentReady() && checkHashRetryTimes <= kCatalogTries - 1 &&
           updateCatalogRetryTimes < kCatalogTries) {
        Engine::Debug::Log(
            Engine::Format("AddressableManager Check Catalog ({0}/3)", checkHashRetryTimes + 1));
        const auto check = Content().CheckForCatalogUpdates();
        co_await check;
        if (!Succeeded(check)) {
            Engine::Debug::Log("AddressableManager check catalog failed, retrying...");
            // Raising the counter sends the next hash request to the following mirror: after one
            // failure it goes from index 0 to index 1.
            ++checkHashRetryTimes;
            ReleaseHandle(check);
            Detach(HotfixReport::CheckFailed(cacheCatalogHashUrl));
            continue;
        }
        checkOk = true;
        // An empty list is a successful check with nothing new, and counts as an update that went
        // well.
        if (check->result().empty()) {
            Engine::Debug::Log("AddressableManager catalog is already up to date, no need to update");
            ReleaseHandle(check);
            updateOk = true;
            break;
        }
        Engine::Debug::Log(
            Engine::Format("AddressableManager Update Catalog ({0}/3)", updateCatalogRetryTimes + 1));
        const auto started = std::chrono::steady_clock::now();
        const auto update = Content().UpdateCatalogs(check->result());
        co_await update;
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        Engine::Debug::Log("AddressableManager update catalog use time: " + std::to_string(elapsed.count()));
        // The outcome is read before the handle is released. The check is released after the
        // update, which was given its result list.
        const bool ok = Succeeded(update);
        Engine::Debug::Log(ok ? "AddressableManager update catalog successful"
                              : "AddressableManager update catalog failed, retrying...");
        if (!ok) ++updateCatalogRetryTimes;
        ReleaseHandle(update);
        ReleaseHandle(check);
        Detach(HotfixReport::CatalogUpdated(ok, hashFile, cacheCatalogHashUrl, cacheCatalogJsonUrl));
        if (ok) {
            updateOk = true;
            break;
        }
    }
    const std::string net = "net" + HotfixReport::Reachability();
    // At most one summary is sent. Once any check has succeeded, a failure is put down to the
    // update, even if a later check failed.
    if (!checkOk)
        HotfixReport::Send("ck_cat_f", "", net);
    else if (!updateOk)
        HotfixReport::Send("up_cat_f", "", net);
}

ContentHandle<bool> AddressableManager::StartDownload(const Labels& labelList, double total) {
    if (!ContentReady()) return FailedHandle<bool>("Downloading bundles failed", "no catalog");
    // Negative totals are raised to 0 before the conversion, as a negative double has no valid
    // unsigned value. An empty answer means there is enough room.
    const std::string shortfall =
        DownloadSpace::Shortfall(Content().cache().root(), static_cast<std::uint64_t>(std::max(total, 0.0)));
    if (!shortfall.empty()) {
        Engine::Debug::LogError("[Addressable]" + shortfall);
        return FailedHandle<bool>("Downloading bundles failed", shortfall);
    }
    return Content().DownloadDependencies(labelList);
}

Engine::Routine AddressableManager::DownloadHotfix(Labels labelList, double total,
                                                   ResultCallback resultCallback,
                                                   DownloadCallback downloadCallback) {
    // Waits up to about five seconds for the cache; if it is still not ready, that is logged and
    // the download goes ahead.
    co_await CachingReady(5);
    if (!Content().cache().ready())
        Engine::Debug::LogError(
            "Caching is not ready before download assetbundles. This may cause error when cleaning cache.");
    // Taken before the download starts so that the end can tell whether the cache grew. An
    // unchanged size is reported whether or not the download succeeded.
    const std::uint64_t before = Content().cache().occupiedBytes();
    const auto download = StartDownload(labelList, total);
    Engine::Routine follow =
        FollowShownDownload(download, total, downloadCallback, "AddressableManager download hotfix percent:{0}");
    co_await std::move(follow);
    // The status and the error text are both read from the handle, so its release comes last.
    const bool ok = Succeeded(download);
    const std::string reachability = HotfixReport::Reachability();
    if (ok) {
        HotfixReport::Send("addr", "hdl_ok", "Download success " + reachability);
    } else {
        HotfixReport::Send("addr", "hdl_f",
                           "Download failed " + GetDownloadHandleError(download) + reachability);
    }
    CallBack(resultCallback, ok);
    if (const std::uint64_t after = Content().cache().occupiedBytes(); after == before)
        HotfixReport::Send("addr", "cache",
                           Engine::Format("Cache occupied {0} after {1} downloaded", after, total));
    ReleaseHandle(download);
}

// ---- downloads by label ----

Engine::Routine AddressableManager::GetDownloadSize(Labels labelList, SizeCallback sizeCallback) {
    double total = 0;
    const auto size = SizeOf(labelList);
    co_await size;
    if (!Succeeded(size) && ProjectConfig::IS_TEST_MODE())
        Engine::Debug::LogError(
            "[Addressable]Get Download size error : 下面某个标签可能在catalog中不存在，请与程序确认, " +
            GetTypeListString(labelList));
    // A failed sizing counts as 0 bytes, which TryHotfix and TryDownload treat as nothing to
    // download.
    total += Succeeded(size) ? static_cast<double>(size->result()) : 0.0;
    ReleaseHandle(size);
    Engine::Debug::Log(
        Engine::Format("AddressableManager download type:{0}size:{1}", GetTypeListString(labelList), total));
    // Called before the final one-frame wait, so a caller that awaits this routine has the size by
    // the time it resumes.
    CallBack(sizeCallback, total);
    co_await Engine::NextFrame{};
}

void AddressableManager::GetDownloadSizeAsync(Labels labelList, SizeCallback callback) {
    // The arguments move into the coroutine, which keeps its own copies after this call has
    // returned.
    StartCoroutine(GetDownloadSize(std::move(labelList), std::move(callback)));
}

// Works on the catalog as it is loaded. The bundle counts are cleared at the start and at both
// exits, so neither this run nor the next begins at a later mirror.
Engine::Routine AddressableManager::TryDownload(Labels labelList, ResultCallback resultCallback,
                                                DownloadCallback downloadCallback) {
    cacheDownloadTimes.clear();
    Engine::Debug::Log("AddressableManager TryDownload:" + GetTypeListString(labelList));
    double total = 0;
    co_await GetDownloadSize(labelList, [&total](double size) { total = size; });
    // With nothing to fetch the result is true and no progress is given.
    if (total <= 0) {
        Engine::Debug::Log("AddressableManager nothing to download");
        CallBack(resultCallback, true);
        cacheDownloadTimes.clear();
        co_return;
    }
    const auto download = StartDownload(labelList, total);
    Engine::Routine follow =
        FollowShownDownload(download, total, downloadCallback, "AddressableManager download percent: {0}");
    co_await std::move(follow);
    const bool ok = Succeeded(download);
    const std::string reachability = HotfixReport::Reachability();
    if (ok) {
        HotfixReport::Send("addr", "ndl_ok", "Download success " + reachability);
    } else {
        HotfixReport::Send("addr", "ndl_f", "Download failed " + reachability);
    }
    CallBack(resultCallback, ok);
    ReleaseHandle(download);
    cacheDownloadTimes.clear();
}

void AddressableManager::TryDownloadAsync(Labels labelList, ResultCallback resultCallback,
                                          DownloadCallback downloadCallback) {
    StartCoroutine(TryDownload(std::move(labelList), std::move(resultCallback), std::move(downloadCallback)));
}

void AddressableManager::MuteDownload(std::string key, ResultCallback resultCallback) {
    if (muteDownloadRoutine) {
        // A new request replaces the running one: the old coroutine is stopped, so its result
        // callback is not called, and what it had queued is discarded.
        StopCoroutine(muteDownloadRoutine);
        muteDownloadQueue.clear();
    }
    muteDownloadRoutine = StartCoroutine(InnerMuteDownloadAsync(std::move(key), std::move(resultCallback)));
}

Engine::Routine AddressableManager::InnerMuteDownloadAsync(std::string key, ResultCallback resultCallback) {
    muteDownloadQueue.clear();
    cacheDownloadTimes.clear();
    const bool testMode = ProjectConfig::IS_TEST_MODE();
    const auto size = SizeOf({key});
    co_await size;
    const double bytes = Succeeded(size) ? static_cast<double>(size->result()) : 0.0;
    // Zero bytes and a failed sizing both end with true; in test mode the log tells them apart.
    if (bytes <= 0) {
        if (testMode && Succeeded(size))
            Engine::Debug::Log(Engine::Format("[MuteDownload]Label [{0}] download size is {1}.", key, bytes));
        else if (testMode)
            Engine::Debug::LogError("[MuteDownload]标签[" + key + "]可能在catalog中不存在，请与程序确认");
        CallBack(resultCallback, true);
        ReleaseHandle(size);
        co_return;
    }
    ReleaseHandle(size);
    const auto locations = Content().LoadResourceLocations(key);
    co_await locations;
    if (!Succeeded(locations)) {
        ReleaseHandle(locations);
        CallBack(resultCallback, false);
        co_return;
    }
    // Copied because the list is used after the handle that holds it has been released.
    const std::vector<Engine::ResourceLocation> list = locations->result();
    ReleaseHandle(locations);
    if (list.empty()) {
        Engine::Debug::Log("There is nothing to download with key [" + key + "].");
        CallBack(resultCallback, true);
        co_return;
    }
    QueueMuteDownload(list);
    co_await MuteDownloadBatches(std::move(resultCallback));
}

// Keeps a location only if it brings a remote bundle that no earlier one has. If A needs x and y,
// B needs y, and C needs y and z, then A and C are queued and B is left out.
void AddressableManager::QueueMuteDownload(const std::vector<Engine::ResourceLocation>& locations) {
    std::set<std::string> seen;
    for (const Engine::ResourceLocation& location : locations) {
        bool brings = false;
        // The loop does not stop at the first new bundle, since the rest must be marked as seen
        // too. Bundles that are not remote fail the first test and never enter the set.
        for (const Engine::ResourceLocation& dependency : location.dependencies)
            if (dependency.internalId.starts_with(remoteLoadPathPrefix) &&
                seen.insert(dependency.internalId).second)
                brings = true;
        if (brings) muteDownloadQueue.push_back(location);
    }
}

Engine::Routine AddressableManager::MuteDownloadBatches(ResultCallback resultCallback) {
    const bool testMode = ProjectConfig::IS_TEST_MODE();
    bool error = false;
    while (!muteDownloadQueue.empty()) {
        // Other loads take priority, but this is tested only between batches; one that has started
        // runs to its end.
        while (needWait()) {
            if (testMode)
                Engine::Debug::Log("[MuteDownload]Wait for other assets loading, cnt " +
                                   std::to_string(AssetLoadingCount::Get()));
            co_await Engine::NextFrame{};
        }
        // At least one is taken even if the setting is 0 or negative, otherwise the queue would
        // never empty. With a setting of 5, twelve locations go as 5, 5 and 2.
        const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(maxMuteDownloadCnt, 1)),
                                                 muteDownloadQueue.size());
        std::vector<Engine::ResourceLocation> batch(
            muteDownloadQueue.begin(), muteDownloadQueue.begin() + static_cast<std::ptrdiff_t>(count));
        muteDownloadQueue.erase(muteDownloadQueue.begin(),
                                muteDownloadQueue.begin() + static_cast<std::ptrdiff_t>(count));
        if (testMode)
            for (const Engine::ResourceLocation& location : batch)
                Engine::Debug::Log("[MuteDownload]Add [" + location.internalId + "] to download list");
        const auto download = Content().DownloadDependencies(batch);
        Engine::Routine follow = FollowDownload(download, [testMode](float percent) {
            if (testMode) Engine::Debug::Log(Engine::Format("[MuteDownload]Download percent:{0}", percent));
        });
        co_await std::move(follow);
        if (!Succeeded(download)) {
            // A failed batch is not repeated and does not stop the ones after it, but it makes the
            // final result false.
            error = true;
            HotfixReport::Send("addr", "mdl_f", "Download failed " + HotfixReport::Reachability());
        }
        ReleaseHandle(download);
    }
    // Cleared before the callback, so that a callback which starts another quiet download does not
    // try to stop this routine as it finishes.
    muteDownloadRoutine = {};
    CallBack(resultCallback, !error);
}

// Returns no verdict: it ends when the cache is ready or the time is used up, so the caller has to
// ask the cache again. A ready cache costs no frame.
Engine::Routine AddressableManager::CachingReady(float timeout) {
    const Engine::BundleCache cache(BundleCacheRoot());
    while (!cache.ready()) {
        co_await Engine::NextFrame{};
        timeout -= Engine::Time::deltaTime();
        if (timeout <= 0) co_return;
    }
}

std::string AddressableManager::GetDownloadHandleError(
    const std::shared_ptr<Engine::ContentOperationBase>& handle) {
    // Other states have no failure to describe, so they give an empty string, as does a null
    // handle.
    if (!handle || handle->status() != OperationStatus::Failed) return {};
    return Engine::WebRequestErrorOf(handle->operationException());
}

double AddressableManager::GetFormattedDownloadSize(double sizeInBytes, std::string& unit) {
    double value = sizeInBytes * 0.0009765625;
    unit = "KB";
    // The comparison is strict: exactly 1048576 bytes stay "1024 KB", while 1572864 bytes become
    // 1536 KB and then 1.5 MB. MB is the largest unit.
    if (value > 1024) {
        value *= 0.0009765625;
        unit = "MB";
    }
    // Rounds to one decimal: 256 bytes are 0.25 KB, scaled to 2.5, rounded to 2 and returned as
    // 0.2.
    return std::nearbyint(value * 10) / 10;  // the default rounding mode: halves to even
}

std::string AddressableManager::GetTypeListString(const Labels& labelList) {
    std::string text;
    // Each label is followed by a comma and a space, including the last, so log lines end with
    // them.
    for (const std::string& label : labelList) text += label + ", ";
    return text;
}

bool AddressableManager::needWait() {
    return AssetLoadingCount::Get() > 0;
}

// ---- the bundle cache ----

void AddressableManager::GetCachedAssetBundles(std::vector<CachedAssetBundleInfo>& result) {
    Inventory().GetCachedAssetBundles(result);
}

std::string AddressableManager::GetCachedAssetBundleInfo() {
    return Inventory().Summary();
}

std::int32_t AddressableManager::GetCachedAssetBundlesSize() {
    const auto bytes = static_cast<std::int32_t>(static_cast<std::uint32_t>(Inventory().OccupiedBytes()));
    // Whole-number division drops the fraction in the log: 3670016 bytes are written as 3MB. The
    // returned value stays in bytes.
    Engine::Debug::Log(Engine::Format("Cache {0}: {1}MB", BundleCacheRoot().string(), bytes / 1048576));
    return bytes;
}

std::string AddressableManager::GetLatestVersionInCache() {
    return Inventory().LatestVersion();
}

int AddressableManager::CompareVersion(const std::string& a, const std::string& b) {
    return ContentVersion::CompareVersion(a, b);
}

int AddressableManager::Compare(const std::string& a, int startA, int lenA, const std::string& b, int startB,
                                int lenB) {
    return ContentVersion::Compare(a, startA, lenA, b, startB, lenB);
}

void AddressableManager::DeleteCatalogCache(const std::string& version) {
    Inventory().DeleteCatalogCache(version);
}

// As with the other cache calls, the inventory is built anew from the current folders, so it
// follows the content system in use at that moment.
void AddressableManager::ClearCache() {
    Inventory().Clear();
}
