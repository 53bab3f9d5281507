/*
 * Connects the boot's content slots to the AddressableManager singleton. The slots that need a
 * live manager go through Manager(), which looks it up at call time and logs when it is gone,
 * while the version and cache slots point straight at static functions.
 */
#include "shell/boot/AddressableBootSteps.h"

#include <memory>

#include "engine/core/Debug.h"
#include "shell/boot/BootServices.h"
#include "shell/content/AddressableManager.h"

namespace {

AddressableManager* Manager() {
    AddressableManager* manager = AddressableManager::Instance();
    if (!manager) Engine::Debug::LogError("[Boot] the AddressableManager is gone");
    return manager;
}

Engine::Routine CheckRemoteHotfixFolder() {
    // Without a manager the routine simply ends, and the boot goes on to its next step.
    if (AddressableManager* manager = Manager()) co_await manager->CheckRemoteHotfixFolder();
}

Engine::Routine TryHotfix(std::vector<std::string> labels, BootServices::HotfixResult result,
                          BootServices::HotfixProgress progress) {
    AddressableManager* manager = Manager();
    if (!manager) {
        // The caller polls until result has been called, so the missing manager must be reported
        // as a failure before leaving.
        result(false);
        co_return;
    }
    co_await manager->TryHotfix(std::move(labels), std::move(result), std::move(progress));
}

}  // namespace

void AddressableBootSteps::InstallInto(BootServices& services) {
    services.checkRemoteHotfixFolder = &CheckRemoteHotfixFolder;
    services.installRequestRewrite = [] {
        if (AddressableManager* manager = Manager()) manager->Init();
    };
    services.tryHotfix = &TryHotfix;
    services.latestVersionInCache = &AddressableManager::GetLatestVersionInCache;
    services.compareVersion = &AddressableManager::CompareVersion;
    services.deleteCatalogCache = &AddressableManager::DeleteCatalogCache;
    services.clearCache = &AddressableManager::ClearCache;
    services.formattedDownloadSize = &AddressableManager::GetFormattedDownloadSize;
}
