/*
 * Implements the boot's content slots directly on the engine's ContentSystem and the catalog files
 * on disk. Requests go through Rewrite, which puts the current host and folder in place of the
 * placeholder, so the hotfix can work with catalog addresses fixed at build time. The cache
 * functions work together through the version in the catalog file names: LatestVersionInCache
 * extracts it and CompareVersion orders it. The gray-release and pool slots are left to others.
 */
#include "shell/boot/ContentBootSteps.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>
#include <memory>

#include "engine/bundles/ContentSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Application.h"
#include "engine/web/WebRequest.h"
#include "shell/boot/BootServices.h"
#include "shell/boot/WhenDone.h"
#include "shell/startup/PackageSettings.h"
#include "shell/startup/ProjectConfig.h"

namespace {

constexpr std::string_view kCatalogPrefix = "catalog_";
constexpr std::string_view kCatalogSuffix = ".json";

// Looked up at each use, so the slots can be installed before a content system exists; calling one
// that needs it without it throws.
Engine::ContentSystem& Content() {
    Engine::ContentSystem* content = Engine::ContentSystem::Current();
    if (!content) throw std::runtime_error("[Addressable] there is no content system");
    return *content;
}

std::filesystem::path CatalogCacheFolder() {
    return Engine::ContentSettings::ForFolders({}, Engine::Application::persistentDataPath(),
                                               ProjectConfig::CLIENT_INPACK_VERSION())
        .catalogCacheFolder;
}

// Each pass reads one number and then skips past the next dot, so the loop advances even on bad
// input. "1.12b.3" gives 1, 12, 3; "x.5" gives 0, 5, because a failed parse leaves value at 0; an
// empty string gives no parts.
std::vector<long> VersionParts(const std::string& version) {
    std::vector<long> parts;
    const char* at = version.data();
    const char* end = at + version.size();
    while (at < end) {
        long value = 0;
        at = std::from_chars(at, end, value).ptr;
        parts.push_back(value);
        while (at < end && *at != '.') ++at;  // a part with letters counts by its leading digits
        if (at < end) ++at;
    }
    return parts;
}

// Catalog check, update, then the labels' bundles; a failed check with nothing left to download
// (an offline device whose cache is complete) counts as up to date.
Engine::Routine Hotfix(std::vector<std::string> labels, BootServices::HotfixResult result,
                       BootServices::HotfixProgress progress) {
    Engine::ContentSystem& content = Content();
    auto check = content.CheckForCatalogUpdates();
    co_await check;
    // A failed check is not final yet: whether it matters depends on the download size found
    // further down.
    const bool checked = check->status() == Engine::OperationStatus::Succeeded;
    if (!checked) Engine::Debug::LogWarning("[Addressable] catalog check failed: " + check->error());
    // The catalogs have to be updated before the size is asked for, so that the size and the
    // download refer to the new content.
    if (checked && !check->result().empty()) {
        auto update = content.UpdateCatalogs(check->result());
        co_await update;
        if (update->status() != Engine::OperationStatus::Succeeded) {
            Engine::Debug::LogError("[Addressable] catalog update failed: " + update->error());
            result(false);
            co_return;
        }
    }
    auto size = content.GetDownloadSize(labels);
    co_await size;
    if (size->status() != Engine::OperationStatus::Succeeded) {
        Engine::Debug::LogError("[Addressable] download size failed: " + size->error());
        result(false);
        co_return;
    }
    const auto total = static_cast<double>(size->result());
    if (total <= 0) {
        // Nothing to fetch: after a good check the content is current, and after a failed one a
        // total of 0 still passes because the cache is complete.
        result(checked || total == 0);
        co_return;
    }
    // Bundles are missing and the catalog check has failed, so the hotfix is given up without
    // starting a download.
    if (!checked) {
        result(false);
        co_return;
    }
    auto download = content.DownloadDependencies(labels);
    // Polled once a frame instead of awaited, so that progress can be reported along the way.
    while (!download->isDone()) {
        progress(download->percentComplete(), total);
        co_await Engine::NextFrame{};
    }
    const bool ok = download->status() == Engine::OperationStatus::Succeeded;
    // The loop ends without reporting the finished state, so the full value is sent here, and only
    // on success.
    if (ok) progress(1.0f, total);
    if (!ok) Engine::Debug::LogError("[Addressable] download failed: " + download->error());
    result(ok);
}

void LoadScene(const Engine::ContentRef& scene, BootServices::SceneLoaded done) {
    auto load = Content().LoadSceneAsync(scene.contentId, Engine::LoadSceneMode::Single);
    // The callback holds the operation, whose status and error it reads, and passes the outcome to
    // done on failure too.
    WhenDone(load, [load, done = std::move(done)] {
        if (load->status() != Engine::OperationStatus::Succeeded) Engine::Debug::LogError(load->error());
        done(load->status() == Engine::OperationStatus::Succeeded);
    });
}

}  // namespace

void ContentBootSteps::InstallInto(BootServices& services) {
    // These assignments replace whatever the slots held. With loadScene filled here, a later
    // AssetBootSteps::InstallInto leaves it alone.
    services.installRequestRewrite = [] { Content().SetWebRequestOverride(&ContentBootSteps::Rewrite); };
    services.tryHotfix = &Hotfix;
    services.latestVersionInCache = &LatestVersionInCache;
    services.compareVersion = &CompareVersion;
    services.deleteCatalogCache = &DeleteCatalogCache;
    services.clearCache = &ClearCache;
    services.formattedDownloadSize = &FormattedDownloadSize;
    services.loadScene = &LoadScene;
}

std::string ContentBootSteps::ContentHost() {
    const NetChannelSettings& channel = PackageSettings::Current().net.content;
    return ProjectConfig::IS_TEST_MODE() ? channel.testHost : channel.mirrors[0];
}

void ContentBootSteps::Rewrite(Engine::WebRequest& request) {
    const std::string& url = request.url();
    // Only addresses that begin with the placeholder are changed; others go out as they are.
    if (url.rfind(kPlaceholder, 0) != 0) return;
    // Host and folder are read for each request, so a folder changed by a later check applies from
    // the next request on. The new address is complete before SetUrl replaces the string that url
    // refers to.
    request.SetUrl(ContentHost() + "/" + ProjectConfig::REMOTE_HOTFIX_FOLDER() +
                   url.substr(std::string_view(kPlaceholder).size()));
    Engine::Debug::Log("[Addressable] request " + request.url());
}

std::string ContentBootSteps::LatestVersionInCache() {
    std::string latest;
    std::error_code ec;
    // With the error code, a folder that does not exist yields an empty iteration instead of an
    // exception, and the result is "".
    for (const auto& entry : std::filesystem::directory_iterator(CatalogCacheFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        // The name must be longer than prefix and suffix together, so an empty version is never
        // taken from "catalog_.json".
        if (name.size() <= kCatalogPrefix.size() + kCatalogSuffix.size() || !name.starts_with(kCatalogPrefix) ||
            !name.ends_with(kCatalogSuffix)) {
            continue;
        }
        // For "catalog_1.2.3.json", 18 characters, this takes 18 - 8 - 5 = 5 characters from
        // position 8: "1.2.3".
        std::string version = name.substr(kCatalogPrefix.size(), name.size() - kCatalogPrefix.size() - kCatalogSuffix.size());
        if (latest.empty() || CompareVersion(version, latest) > 0) latest = std::move(version);
    }
    return latest;
}

int ContentBootSteps::CompareVersion(const std::string& a, const std::string& b) {
    const std::vector<long> left = VersionParts(a);
    const std::vector<long> right = VersionParts(b);
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        // Parts compare as numbers, so "1.10" is newer than "1.9", and padding with 0 makes "1.2"
        // equal to "1.2.0".
        const long l = i < left.size() ? left[i] : 0;
        const long r = i < right.size() ? right[i] : 0;
        if (l != r) return l < r ? -1 : 1;
    }
    return 0;
}

void ContentBootSteps::DeleteCatalogCache(const std::string& version) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(CatalogCacheFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kCatalogPrefix)) continue;
        // The dot after the version keeps "1.2" from matching "catalog_1.20.json". The extension
        // is not checked, so other files with the same prefix are removed as well.
        if (!version.empty() && !name.starts_with(std::string(kCatalogPrefix) + version + ".")) continue;
        std::filesystem::remove(entry.path(), ec);
    }
}

void ContentBootSteps::ClearCache() {
    Content().cache().Clear();
}

double ContentBootSteps::FormattedDownloadSize(double bytes, std::string& unit) {
    constexpr double kKilo = 1024.0;
    // The limit belongs to MB: 1048576 bytes give 1 MB, 1536 give 1.5 KB, and 512 give 0.5 KB, as
    // there is no smaller unit.
    if (bytes >= kKilo * kKilo) {
        unit = "MB";
        return bytes / (kKilo * kKilo);
    }
    unit = "KB";
    return bytes / kKilo;
}
