/*
 * Exposes the content update to the scripts under the names AddressableLabel and
 * AddressableManager. The manager's routines report through callbacks, so the wrappers here turn
 * them into value routines: a callback notes the outcome, the wrapper awaits the routine and then
 * returns what was noted. Each wrapper is started on the manager and hands the scripts a result
 * object, while the script's own callback still runs.
 */
#include "shell/content/LuaBindings.h"

#include <memory>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/routine/StartRoutine.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaCallback.h"
#include "shell/content/AddressableManager.h"
#include "shell/startup/ProjectConfig.h"

namespace {

using Labels = AddressableManager::Labels;
using ResultFn = std::function<void(bool)>;
using ProgressFn = std::function<void(float, double)>;
using SizeFn = std::function<void(double)>;

// The static wrappers get no instance from the script but need one to run their routine on. A
// missing manager therefore ends in an exception and not in a null owner.
AddressableManager* Manager() {
    AddressableManager* manager = AddressableManager::Instance();
    if (manager == nullptr) throw std::logic_error("AddressableManager: no manager in the scene");
    return manager;
}

// The routines as value routines on the manager, which the scripts Await: the folder chosen, the
// success, the bytes to download, whether the cache is ready. The callbacks run as well.
Engine::ValueRoutine<std::string> FolderChosen(AddressableManager* manager) {
    // The folder is read only after the check has finished, so the result is the value in force at
    // that point.
    co_await manager->CheckRemoteHotfixFolder();
    co_return ProjectConfig::REMOTE_HOTFIX_FOLDER();
}
// `ok` is the flag that the callback made by Noting writes while `routine` runs. It is read after
// the await; if the routine ends without calling back, the initial false of the caller is
// returned.
Engine::ValueRoutine<bool> Succeeded(Engine::Routine routine, std::shared_ptr<bool> ok) {
    co_await std::move(routine);
    co_return *ok;
}
// Stores the outcome before it calls the script's callback, so the flag is set whatever that
// callback does. An empty callback is skipped.
ResultFn Noting(std::shared_ptr<bool> ok, ResultFn result) {
    return [ok, result = std::move(result)](bool success) {
        *ok = success;
        if (result) result(success);
    };
}
Engine::ValueRoutine<double> SizeOf(Labels labels, SizeFn size) {
    double total = 0;
    // `total` can be captured by reference because it lives in this routine's frame, which stays
    // alive during the await. The callback must not be kept and run after that. Without a callback
    // the result is 0.
    co_await AddressableManager::GetDownloadSize(std::move(labels), [&total, size](double bytes) {
        total = bytes;
        if (size) size(bytes);
    });
    co_return total;
}
// The wait itself returns nothing, so the cache is asked once more afterwards; a wait that ended
// with the cache still not ready gives false.
Engine::ValueRoutine<bool> CacheReady(float timeout) {
    co_await AddressableManager::CachingReady(timeout);
    co_return Engine::BundleCache(AddressableManager::BundleCacheRoot()).ready();
}

Engine::RoutineResultPtr<std::string> CheckRemoteHotfixFolder(AddressableManager* manager) {
    return Engine::StartRoutine(FolderChosen(manager), manager);
}
Engine::RoutineResultPtr<bool> TryHotfix(AddressableManager* manager, Labels labels, ResultFn result,
                                         ProgressFn progress) {
    // The flag is copied, not moved, into both the callback and the awaiting wrapper, as the order
    // in which the arguments are evaluated is not fixed.
    auto ok = std::make_shared<bool>(false);
    return Engine::StartRoutine(
        Succeeded(manager->TryHotfix(std::move(labels), Noting(ok, std::move(result)), std::move(progress)),
                  ok),
        manager);
}
Engine::RoutineResultPtr<double> GetDownloadSize(Labels labels, SizeFn size) {
    return Engine::StartRoutine(SizeOf(std::move(labels), std::move(size)), Manager());
}
Engine::RoutineResultPtr<bool> TryDownload(Labels labels, ResultFn result, ProgressFn progress) {
    auto ok = std::make_shared<bool>(false);
    return Engine::StartRoutine(
        Succeeded(AddressableManager::TryDownload(std::move(labels), Noting(ok, std::move(result)),
                                                  std::move(progress)),
                  ok),
        Manager());
}
Engine::RoutineResultPtr<bool> CachingReady(float timeout) {
    return Engine::StartRoutine(CacheReady(timeout), Manager());
}
std::string CacheCatalogFolder() {
    return AddressableManager::CacheCatalogFolder().string();
}
// The data members are wrapped in getter and setter functions, since the properties below are
// bound to functions.
bool NetError() {
    return AddressableManager::IsReInstallOrGetHotfixFolderNetError;
}
void SetNetError(bool value) {
    AddressableManager::IsReInstallOrGetHotfixFolderNetError = value;
}
int MaxMuteDownloadCnt(AddressableManager* manager) {
    return manager->maxMuteDownloadCnt;
}
void SetMaxMuteDownloadCnt(AddressableManager* manager, int count) {
    manager->maxMuteDownloadCnt = count;
}
std::string DefaultLabel() {
    return AddressableLabel::Default;
}
std::string LuaLabel() {
    return AddressableLabel::Lua;
}

}  // namespace

void BindContent(Scripting::LuaEnv& env) {
    Scripting::ClassBinder<AddressableLabel>(env, "AddressableLabel")
        .StaticProperty<&DefaultLabel>("Default")
        .StaticProperty<&LuaLabel>("Lua");
    // Unqualified names such as TryHotfix and GetDownloadSize bind the wrappers above, which
    // return an awaitable result; names qualified with AddressableManager:: bind the manager's own
    // members directly. The quoted names are what scripts call, so renaming one breaks them.
    Scripting::ClassBinder<AddressableManager>(env, "AddressableManager")
        .Base<Engine::Behaviour>()
        .StaticProperty<&AddressableManager::Instance>("Instance")
        .Method<&AddressableManager::Init>("Init")
        .Method<&CheckRemoteHotfixFolder>("CheckRemoteHotfixFolder")
        .Method<&TryHotfix>("TryHotfix")
        .Method<&AddressableManager::GetDownloadSizeAsync>("GetDownloadSizeAsync")
        .Method<&AddressableManager::TryDownloadAsync>("TryDownloadAsync")
        .Method<&AddressableManager::MuteDownload>("MuteDownload")
        .Property<&MaxMuteDownloadCnt, &SetMaxMuteDownloadCnt>("maxMuteDownloadCnt")
        .StaticMethod<&AddressableManager::GetHotfixUrlWithVersion>("GetHotfixUrlWithVersion")
        .StaticMethod<&GetDownloadSize>("GetDownloadSize")
        .StaticMethod<&TryDownload>("TryDownload")
        .StaticMethod<&CachingReady>("CachingReady")
        .StaticMethod<&AddressableManager::GetFormattedDownloadSize>("GetFormattedDownloadSize")
        .StaticMethod<&AddressableManager::GetCachedAssetBundleInfo>("GetCachedAssetBundleInfo")
        .StaticMethod<&AddressableManager::GetCachedAssetBundlesSize>("GetCachedAssetBundlesSize")
        .StaticMethod<&AddressableManager::GetLatestVersionInCache>("GetLatestVersionInCache")
        .StaticMethod<&AddressableManager::CompareVersion>("CompareVersion")
        .StaticMethod<&AddressableManager::DeleteCatalogCache>("DeleteCatalogCache")
        .StaticMethod<&AddressableManager::ClearCache>("ClearCache")
        .StaticProperty<&CacheCatalogFolder>("CacheCatalogFolder")
        .StaticProperty<&NetError, &SetNetError>("IsReInstallOrGetHotfixFolderNetError");
}
