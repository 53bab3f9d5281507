/*
 * Covers how the client decides which remote folder to use and how request addresses are turned
 * into server addresses. The first test stores a folder, makes the three mirror servers answer its
 * probe in different ways and checks the chosen folder, the requests per server and the log. The
 * others call the rewriting and address functions directly, without any transfer. All of them
 * share the static state of AddressableManager and ProjectConfig, so values are set before the
 * call that reads them.
 */
#include <gtest/gtest.h>

#include "engine/web/WebRequest.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/content/MirrorFixture.h"

namespace vantle::test {
namespace {

using GrayReleaseTest = MirrorFixture;

// One row of the decision table. When keepsFolder is false, the stored folder must have been
// replaced by the in-pack version.
struct GrayCase {
    const char* name;
    bool storeInpack;            // the stored folder is the in-pack version
    DevServer::PathFault fault;  // on the probe of the folder, on every server
    bool keepsFolder;
    std::array<int, 3> probes;  // requests per server
};

TEST_F(GrayReleaseTest, ChoosesTheFolderFromWhatTheServersAnswer) {
    // Must stay below the 1.2 s delay of the last case, or the slow servers would answer in time
    // and the folder would be kept.
    AddressableManager::grayReleaseTimeoutSeconds = 0.8;  // room for slow (sanitizer) builds
    // The probe counts show when the search stops. An answer or a 404 from the first server
    // settles it, giving {1, 0, 0}; a 503 or a time-out moves on to the next, giving {1, 1, 1}.
    // The in-pack folder is accepted without asking anyone.
    const GrayCase cases[] = {
        {"folder exists", false, {.times = 0}, true, {1, 0, 0}},
        {"404 on the first server", false, {.status = 404}, false, {1, 0, 0}},
        {"5xx on all three", false, {.status = 503}, false, {1, 1, 1}},
        {"in-pack folder", true, {.times = 0}, true, {0, 0, 0}},
        // last: a timed-out request may reach its server after the client gave up on it
        {"time-out on all three", false, {.delaySeconds = 1.2}, false, {1, 1, 1}},
    };
    for (const GrayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one set of servers and one log, so both are cleared before the new fault
        // is set. Otherwise requests and errors of an earlier case would be counted again.
        log_.clear();
        ClearRequests();
        for (auto& server : servers_) server->ClearFaults();
        FaultEverywhere("/hotfix/" + std::string(kRemote), c.fault);
        const std::string stored = c.storeInpack ? Inpack() : kRemote;
        ProjectConfig::SetREMOTE_HOTFIX_FOLDER(stored);
        ASSERT_TRUE(Run(manager_->CheckRemoteHotfixFolder()));
        EXPECT_EQ(ProjectConfig::REMOTE_HOTFIX_FOLDER(), c.keepsFolder ? stored : Inpack());
        EXPECT_TRUE(AddressableManager::IsReInstallOrGetHotfixFolderNetError);
        const std::string probe = "/hotfix/" + std::string(kRemote);
        // a server may log a request the client already timed out on a moment later
        Pump([&] { return static_cast<int>(Asked(2, probe).size()) >= c.probes[2]; });
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(static_cast<int>(Asked(i, probe).size()), c.probes[static_cast<std::size_t>(i)])
                << "server " << i;
        const auto errors = LinesOfType(Engine::LogType::Error);
        // The third server is asked only after the first two gave no usable answer, and in this
        // table it fails as well. A 404 also falls back to the in-pack version, but it is a clear
        // answer and logs no error.
        const bool gaveUp = c.probes[2] == 1;
        EXPECT_EQ(errors.size(), gaveUp ? 1u : 0u);
        if (gaveUp) {
            EXPECT_EQ(
                errors[0].message,
                "[GrayRelease]Hotfix url not found or request timeout，make gray version to inpack version");
        }
        EXPECT_TRUE(Logged("[GrayRelease]CheckRemoteHotfixFolder finally use folder : " +
                           ProjectConfig::REMOTE_HOTFIX_FOLDER()));
    }
}

TEST_F(GrayReleaseTest, RewritesPlaceholderRequestsOntoTheServersInTurn) {
    ProjectConfig::SetREMOTE_HOTFIX_FOLDER(kRemote);
    const std::string bundle = "http://vantle-content-placeholder/remoteLoadFolder/abc.bundle";
    // Each rewrite of the same address moves one server on, so attempts 0, 1, 2 and 3 go to
    // servers 0, 1, 2 and 0. The placeholder host and its folder are replaced by the server's
    // "/hotfix/1.34.2", and the file name is kept.
    for (int attempt = 0; attempt < 4; ++attempt) {
        auto request = Engine::WebRequest::Get(bundle);
        AddressableManager::RewriteRequest(*request);
        EXPECT_EQ(request->url(),
                  servers_[static_cast<std::size_t>(attempt % 3)]->Url("/hotfix/1.34.2/abc.bundle"));
        EXPECT_FALSE(request->GetRequestHeader("Accept-Encoding"));
    }
    EXPECT_TRUE(
        Logged("[UrlPolling]retry times[1], remote url -> " + servers_[1]->Url("/hotfix/1.34.2/abc.bundle")));

    // For the catalog the server follows from this counter, here 2 for the third server, not from
    // how often the address was rewritten. Unlike a bundle, the catalog asks for gzip, and its
    // final address is remembered in cacheCatalogJsonUrl.
    AddressableManager::updateCatalogRetryTimes = 2;
    auto catalog =
        Engine::WebRequest::Get("http://vantle-content-placeholder/remoteLoadFolder/catalog_1.34.0.json");
    AddressableManager::RewriteRequest(*catalog);
    EXPECT_EQ(catalog->url(), servers_[2]->Url("/hotfix/1.34.2/catalog_1.34.0.json"));
    EXPECT_EQ(catalog->GetRequestHeader("Accept-Encoding"), "gzip");
    EXPECT_EQ(AddressableManager::cacheCatalogJsonUrl, catalog->url());

    // The host decides: a path that looks like a catalog on another host is neither rewritten nor
    // given a header.
    auto outside = Engine::WebRequest::Get("http://elsewhere.example/remoteLoadFolder/x.json");
    AddressableManager::RewriteRequest(*outside);
    EXPECT_EQ(outside->url(), "http://elsewhere.example/remoteLoadFolder/x.json");
    EXPECT_FALSE(outside->GetRequestHeader("Accept-Encoding"));
}

TEST_F(GrayReleaseTest, HotfixUrlsCycleThroughTheListOfTheBuild) {
    EXPECT_EQ(AddressableManager::GetHotfixUrl(0), servers_[0]->Url("/hotfix"));
    // Indexes wrap around the three servers: 4 % 3 = 1.
    EXPECT_EQ(AddressableManager::GetHotfixUrl(4), servers_[1]->Url("/hotfix"));
    EXPECT_EQ(AddressableManager::GetHotfixUrlWithVersion("1.34.2", 2), servers_[2]->Url("/hotfix/1.34.2"));
    AddressableManager::offlineHotfixUrls = {"http://127.0.0.1:1/vantle_hotfix/local"};
    // Test mode switches to the offline list. It holds a single entry, so index 5 still lands on
    // it.
    ProjectConfig::SetTestMode(true);
    EXPECT_EQ(AddressableManager::GetHotfixUrl(5), "http://127.0.0.1:1/vantle_hotfix/local");
}

}  // namespace
}  // namespace vantle::test
