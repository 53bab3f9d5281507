#include "shell/content/LuaBindings.h"

#include <memory>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaCallback.h"
#include "shell/content/AddressableManager.h"

namespace {

using Labels = AddressableManager::Labels;
using ResultFn = std::function<void(bool)>;
using ProgressFn = std::function<void(float, double)>;
using SizeFn = std::function<void(double)>;

Engine::Routine Completing(Engine::Routine routine, std::shared_ptr<Engine::AsyncOperation> operation) {
    try {
        co_await std::move(routine);
        operation->Complete();
    } catch (const std::exception& e) {
        operation->Fail(e.what());
    }
}

// A routine run on the manager, handed to the script as an operation it can WaitFor.
std::shared_ptr<Engine::AsyncOperation> Started(AddressableManager* manager, Engine::Routine routine) {
    if (manager == nullptr) throw std::logic_error("AddressableManager: no manager in the scene");
    auto operation = std::make_shared<Engine::AsyncOperation>();
    manager->StartCoroutine(Completing(std::move(routine), operation));
    return operation;
}

std::shared_ptr<Engine::AsyncOperation> CheckRemoteHotfixFolder(AddressableManager* manager) {
    return Started(manager, manager->CheckRemoteHotfixFolder());
}
std::shared_ptr<Engine::AsyncOperation> TryHotfix(AddressableManager* manager, Labels labels, ResultFn result,
                                                  ProgressFn progress) {
    return Started(manager, manager->TryHotfix(std::move(labels), std::move(result), std::move(progress)));
}
std::shared_ptr<Engine::AsyncOperation> GetDownloadSize(Labels labels, SizeFn size) {
    return Started(AddressableManager::Instance(), AddressableManager::GetDownloadSize(std::move(labels), std::move(size)));
}
std::shared_ptr<Engine::AsyncOperation> TryDownload(Labels labels, ResultFn result, ProgressFn progress) {
    return Started(AddressableManager::Instance(),
                   AddressableManager::TryDownload(std::move(labels), std::move(result), std::move(progress)));
}
std::shared_ptr<Engine::AsyncOperation> CachingReady(float timeout) {
    return Started(AddressableManager::Instance(), AddressableManager::CachingReady(timeout));
}
std::string CacheCatalogFolder() {
    return AddressableManager::CacheCatalogFolder().string();
}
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
