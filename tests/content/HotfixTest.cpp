/*
 * Runs the whole update a player gets at start: choose the remote folder, check and update the
 * catalog, then download the bundles of the boot labels. Hotfix() drives those steps and records
 * what the callbacks receive, and the tests compare that with the events sent, the requests each
 * mirror saw and the files in the cache. Faults on single servers show where the client moves on
 * to the next one, and Reboot() with the same data folder shows what survives a restart. Events
 * and requests pile up over a test, so they are cleared between phases that are counted
 * separately.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/TextAsset.h"
#include "engine/bundles/ContentCatalog.h"
#include "shell/content/DownloadSpace.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/content/MirrorFixture.h"

namespace vantle::test {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, not an error.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class HotfixTest : public MirrorFixture {
protected:
    struct Outcome {
        std::vector<bool> results;
        std::vector<std::pair<float, double>> progress;
    };

    // The folder check comes first because it can change the folder that the update then uses. The
    // callbacks write into the local outcome by reference, so they have to be finished before this
    // returns.
    Outcome Hotfix() {
        Outcome outcome;
        EXPECT_TRUE(Run(manager_->CheckRemoteHotfixFolder()));
        EXPECT_TRUE(Run(manager_->TryHotfix(
            {AddressableLabel::Default, AddressableLabel::Lua},
            [&](bool ok) { outcome.results.push_back(ok); },
            [&](float percent, double total) { outcome.progress.emplace_back(percent, total); })));
        // The predicate never holds, so this always steps five frames.
        Pump([] { return false; }, 5);  // the reports run on their own
        return outcome;
    }

    // Limited by frames instead of real time. The predicate is tested before each step, so one
    // that already holds steps nothing. This overload hides the one of the base class, which the
    // using-declaration below brings back.
    void Pump(const std::function<bool()>& pred, int frames) {
        for (int i = 0; i < frames && !pred(); ++i) Step();
    }
    using MirrorFixture::Pump;

    // The folder is kRemote but the file name carries the in-pack version, because the fixture
    // builds both folders with that version for the catalog.
    Engine::ContentCatalog RemoteCatalog() const {
        return Engine::ContentCatalog::Parse(Bytes(output_ / kRemote / ("catalog_" + Inpack() + ".json")));
    }

    // The remote bundles of the boot labels, as the servers hold them.
    std::vector<Engine::BundleInfo> BootBundles() const {
        std::vector<Engine::BundleInfo> bundles;
        // Kept in a named variable so that the catalog lives as long as the loop over its bundles.
        const Engine::ContentCatalog catalog = RemoteCatalog();
        for (const Engine::BundleInfo& bundle : catalog.bundles())
            if (bundle.name == "data" || bundle.name == "lua") bundles.push_back(bundle);
        return bundles;
    }
};

TEST_F(HotfixTest, AnEmptyDeviceGetsTheBootLabelsThenNeedsNothingAndStartsOfflineFromTheCache) {
    ProjectConfig::SetREMOTE_HOTFIX_FOLDER(kRemote);
    const Outcome first = Hotfix();
    ASSERT_EQ(first.results, std::vector<bool>{true});
    // The total reported to the progress callback must be the summed size of the boot bundles and
    // must not change between calls.
    double expected = 0;
    for (const auto& bundle : BootBundles()) {
        expected += static_cast<double>(bundle.size);
        const fs::path cached = dataDir_ / "ContentBundles" / bundle.hexName / bundle.hash / "__data";
        EXPECT_EQ(Bytes(cached), Bytes(output_ / kRemote / bundle.fileName())) << bundle.name;
    }
    ASSERT_FALSE(first.progress.empty());
    EXPECT_EQ(first.progress.back().first, 1.0f);
    for (const auto& [percent, total] : first.progress) {
        EXPECT_EQ(total, expected);
        EXPECT_LE(percent, 1.0f);
    }
    EXPECT_EQ(EventsOf("addr", "up_ok").size(), 1u);
    ASSERT_EQ(EventsOf("addr", "hdl_ok").size(), 1u);
    EXPECT_EQ(EventsOf("addr", "hdl_ok")[0].message, "Download success " + std::to_string(2));
    EXPECT_EQ(EventsOf("addr", "hdl_ok")[0].event, "net");
    // oldHash is empty because the device had no cached catalog before this run.
    EXPECT_TRUE(EventsOf("addr", "up_ok")[0].message.starts_with(
        "oldHash=, newHash=" + Bytes(dataDir_ / "ContentCatalogs" / ("catalog_" + Inpack() + ".hash"))));

    // The cache folder stays, so the second run finds catalog and bundles in place. It must
    // succeed without a progress call or a bundle request.
    Reboot();
    ClearRequests();
    events_.clear();
    const Outcome second = Hotfix();
    EXPECT_EQ(second.results, std::vector<bool>{true});
    EXPECT_TRUE(second.progress.empty());
    EXPECT_EQ(AskedEverywhere(".bundle"), 0);
    EXPECT_TRUE(Logged("AddressableManager hotfix nothing to download"));
    EXPECT_TRUE(Logged("AddressableManager catalog is already up to date, no need to update"));

    // With the servers gone, each of the three catalog checks fails and is reported, followed by
    // one event for the whole check. The result is still true because the bundles are already
    // cached.
    for (auto& server : servers_) server->Stop();
    Reboot();
    events_.clear();
    const Outcome offline = Hotfix();
    EXPECT_EQ(offline.results, std::vector<bool>{true});
    EXPECT_EQ(EventsOf("addr", "ck_f").size(), 3u);
    EXPECT_EQ(EventsOf("ck_cat_f").size(), 1u);
    const auto load = AddressableManager::Content().LoadAsset("Assets/Data/levels.json");
    ASSERT_TRUE(Pump([&] { return load->isDone(); }));
    ASSERT_EQ(load->status(), Engine::OperationStatus::Succeeded) << load->error();
    // The package was built with "v1", so reading "v2" shows that the offline start uses the
    // updated catalog and bundle from the cache.
    EXPECT_EQ(dynamic_cast<Engine::TextAsset&>(*load->result()).text(), "{\"name\": \"v2\"}");
}

TEST_F(HotfixTest, FailedChecksMoveToTheNextServerAndAreReportedEach) {
    ProjectConfig::SetREMOTE_HOTFIX_FOLDER(kRemote);
    const std::string hash = RemotePath("catalog_" + Inpack() + ".hash");
    // The first server answers with an error status and the second drops the connection, so both
    // kinds of failure must lead to the next server. The third answers, which makes three
    // requests, two failure events and no event for a failed check as a whole.
    servers_[0]->SetFault(hash, {.status = 503});
    servers_[1]->SetFault(hash, {.reset = true});
    const Outcome outcome = Hotfix();
    EXPECT_EQ(outcome.results, std::vector<bool>{true});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Asked(i, ".hash").size(), 1u) << "server " << i;
    const auto checks = EventsOf("addr", "ck_f");
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[0].message, "url=" + servers_[0]->Url(hash) + ", ips=");
    EXPECT_TRUE(EventsOf("ck_cat_f").empty());
    EXPECT_EQ(EventsOf("addr", "up_ok").size(), 1u);
    EXPECT_TRUE(Logged("AddressableManager Check Catalog (3/3)"));
}

TEST_F(HotfixTest, ThreeFailedUpdatesAreReportedAndTheLabelsAreStillDownloaded) {
    ProjectConfig::SetREMOTE_HOTFIX_FOLDER(kRemote);
    // Only the .json file is damaged. The .hash file still arrives, so the check succeeds and the
    // failures belong to the update step: one per server and one for the step as a whole.
    FaultEverywhere(RemotePath("catalog_" + Inpack() + ".json"), {.corrupt = true});
    const Outcome outcome = Hotfix();
    EXPECT_EQ(EventsOf("addr", "up_f").size(), 3u);
    EXPECT_EQ(EventsOf("up_cat_f").size(), 1u);
    EXPECT_TRUE(EventsOf("ck_cat_f").empty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Asked(i, ".json").size(), 1u) << "server " << i;
    // the package's catalog stays; its bundles are still on the servers
    EXPECT_EQ(outcome.results, std::vector<bool>{true});
    EXPECT_GT(AskedEverywhere(".bundle"), 0);
    EXPECT_EQ(EventsOf("addr", "hdl_ok").size(), 1u);
}

TEST_F(HotfixTest, ADownloadThatDoesNotFitEndsAtOnceSayingHowMuchIsMissing) {
    // Pretends that 10 bytes are free, so even the smallest bundle here can't fit.
    DownloadSpace::SetProbe([](const fs::path&) { return std::optional<std::uint64_t>(10); });
    std::vector<bool> results;
    int progressCalls = 0;
    // Run returns true because the routine ended; whether the download worked is told only by the
    // callback. This direct call and the hotfix below send separate events, ndl_f and hdl_f.
    EXPECT_TRUE(Run(AddressableManager::TryDownload(
        {AddressableLabel::Default}, [&](bool ok) { results.push_back(ok); },
        [&](float, double) { ++progressCalls; })));
    const Outcome hotfix = Hotfix();
    // The probe is shared static state. It is removed before the assertions, because a failed
    // ASSERT leaves the test at once and would carry it into later tests.
    DownloadSpace::SetProbe(nullptr);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(progressCalls, 0);
    EXPECT_EQ(hotfix.results, std::vector<bool>{false});
    EXPECT_EQ(AskedEverywhere(".bundle"), 0);
    ASSERT_EQ(EventsOf("addr", "ndl_f").size(), 1u);
    ASSERT_EQ(EventsOf("addr", "hdl_f").size(), 1u);
    EXPECT_NE(EventsOf("addr", "hdl_f")[0].message.find("10 are free"), std::string::npos)
        << EventsOf("addr", "hdl_f")[0].message;
    EXPECT_NE(EventsOf("addr", "hdl_f")[0].message.find("missing"), std::string::npos);
    // The folder may exist as long as it is empty. exists is asked first because is_empty throws
    // on a missing path.
    EXPECT_FALSE(fs::exists(dataDir_ / "ContentBundles") && !fs::is_empty(dataDir_ / "ContentBundles"));
}

TEST_F(HotfixTest, TryDownloadEndsWithFullProgressBeforeItsResult) {
    // Both callbacks write into one list, so their order can be checked: full progress second to
    // last, the result last.
    std::vector<std::string> calls;
    EXPECT_TRUE(Run(AddressableManager::TryDownload(
        {AddressableLabel::Lua}, [&](bool ok) { calls.push_back(ok ? "ok" : "failed"); },
        [&](float percent, double) { calls.push_back(percent == 1.0f ? "1" : "part"); })));
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "1");
    EXPECT_EQ(calls.back(), "ok");
    EXPECT_EQ(EventsOf("addr", "ndl_ok").size(), 1u);
    calls.clear();
    EXPECT_TRUE(Run(AddressableManager::TryDownload(
        {AddressableLabel::Lua}, [&](bool ok) { calls.push_back(ok ? "ok" : "failed"); },
        [&](float, double) { calls.push_back("progress"); })));
    // The bundle is now cached, so the second call reports its result without any progress.
    EXPECT_EQ(calls, std::vector<std::string>{"ok"});
}

}  // namespace
}  // namespace vantle::test

namespace vantle::test {
namespace {

TEST_F(HotfixTest, ABundleThatFailsOnOneServerIsFetchedFromTheNext) {
    ProjectConfig::SetREMOTE_HOTFIX_FOLDER(kRemote);
    const auto bundles = BootBundles();
    ASSERT_FALSE(bundles.empty());
    const std::string path = RemotePath(bundles[0].fileName());
    // The first server refuses the bundle and the second breaks off after 10 bytes, so the third
    // has to deliver it. The retry number in the log counts from 0, which makes the third attempt
    // number 2.
    servers_[0]->SetFault(path, {.status = 503});
    servers_[1]->SetFault(path, {.truncateAfter = 10});
    EXPECT_EQ(Hotfix().results, std::vector<bool>{true});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Asked(i, path).size(), 1u) << "server " << i;
    EXPECT_TRUE(Logged("[UrlPolling]retry times[2], remote url -> " + servers_[2]->Url(path)));
    // Comparing the whole file shows that the 10 bytes from the second server left no trace in the
    // result.
    EXPECT_EQ(Bytes(dataDir_ / "ContentBundles" / bundles[0].hexName / bundles[0].hash / "__data"),
              Bytes(output_ / kRemote / bundles[0].fileName()));
}

}  // namespace
}  // namespace vantle::test
