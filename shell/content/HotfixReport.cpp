/*
 * Builds the "net" reports of the content update and passes them to the error monitor link;
 * without a link they are dropped. The two reports about servers first await LookUpIps, which
 * starts a lookup for the URL's host and polls it once a frame, and then send whatever addresses
 * it found.
 */
#include "shell/content/HotfixReport.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/PlayerPrefs.h"
#include "shell/foundation/ErrorMonitorLink.h"
#include "shell/net/NetworkGetIps.h"

namespace {

constexpr const char* kEvent = "net";
constexpr const char* kCatalogHashKey = "cache_catalog_hash_key";
// A lookup that never answers must not hold the report for ever.
constexpr int kLookupFrames = 600;

}  // namespace

std::string HotfixReport::Reachability() {
    return std::to_string(static_cast<int>(Engine::Application::internetReachability()));
}

void HotfixReport::Send(const std::string& action, const std::string& scene, const std::string& message) {
    if (ErrorMonitorLink::exists()) ErrorMonitorLink::Send(kEvent, action, scene, message);
}

std::string HotfixReport::HostOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    const std::size_t start = scheme + 3;
    const std::size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    // A bracketed IPv6 literal contains colons itself, so it ends at the closing bracket and not
    // at the first colon.
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

// The URL is taken by value because the routine outlives the call expression; `ips` must stay
// valid until the routine ends, which holds for callers that await it with a local string.
Engine::Routine HotfixReport::LookUpIps(std::string url, std::string* ips) {
    ips->clear();
    if (url.empty()) co_return;
    auto lookup = std::make_shared<NetLib::NetworkGetIps>();
    lookup->host = HostOf(url);
    lookup->Notify();
    for (int frame = 0; !lookup->isDone() && frame < kLookupFrames; ++frame) co_await Engine::NextFrame{};
    if (!lookup->isDone() || !lookup->ips()) co_return;
    for (const auto& ip : *lookup->ips()) *ips += "[" + ip.value_or("") + "]";
}

Engine::Routine HotfixReport::CheckFailed(std::string hashUrl) {
    std::string ips;
    co_await LookUpIps(hashUrl, &ips);
    Send("addr", "ck_f", "url=" + hashUrl + ", ips=" + ips);
}

Engine::Routine HotfixReport::CatalogUpdated(bool ok, std::string hashFile, std::string hashUrl,
                                             std::string jsonUrl) {
    // The old hash has to be read before the new one overwrites it. An unreadable hash file is
    // stored as an empty string.
    const std::string newHash = Engine::ReadFile(hashFile).value_or("");
    const std::string oldHash = Engine::PlayerPrefs::GetString(kCatalogHashKey, "");
    Engine::PlayerPrefs::SetString(kCatalogHashKey, newHash);
    Engine::PlayerPrefs::Save();
    std::string ips;
    co_await LookUpIps(jsonUrl, &ips);
    Send("addr", ok ? "up_ok" : "up_f",
         "oldHash=" + oldHash + ", newHash=" + newHash + ", \nhashUrl=" + hashUrl + ", jsonUrl=" + jsonUrl +
             ", \nips=" + ips);
}
