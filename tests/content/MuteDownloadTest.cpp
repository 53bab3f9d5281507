/*
 * Drives manager_->MuteDownload against one test server and judges the outcome from the callback
 * results, the log lines and the requests that reached the server. A test starts a download and
 * then steps frames, with Pump until the callback has run or with Step for a fixed count when
 * nothing should happen. Batch sizes are not asked of the manager but read back from the log, so
 * the tests depend on the exact wording of its lines.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/bundles/ContentCatalog.h"
#include "shell/content/AssetLoadingCount.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/content/MirrorFixture.h"

namespace vantle::test {
namespace {

namespace fs = std::filesystem;

// Test builds: the one test server, reached under its own base.
class MuteDownloadTest : public MirrorFixture {
protected:
    MuteDownloadTest() {
        // Both settings are static, so they are made here, before a test body can start a
        // download.
        ProjectConfig::SetTestMode(true);
        AddressableManager::offlineHotfixUrls = {servers_[0]->Url("/vantle_hotfix/local")};
    }
    // One test installs a provider that captures a local variable by reference. Clearing it here
    // keeps a later test from calling into that dead variable.
    ~MuteDownloadTest() override { AssetLoadingCount::SetProvider(nullptr); }

    // Sizes of the runs of consecutive "Add" lines: one run per batch.
    std::vector<int> Batches() const {
        // Lines "Add, Add, other, Add" give {2, 1}. Two batches with no other line between them
        // would be counted as one.
        std::vector<int> batches;
        bool inRun = false;
        for (const LogLine& line : log_) {
            const bool add = line.message.starts_with("[MuteDownload]Add [");
            if (add && !inRun) batches.push_back(0);
            if (add) ++batches.back();
            inRun = add;
        }
        return batches;
    }

    // Looks the file name up in the package's own catalog. The name must be in that catalog, since
    // the result of FindBundle is used without a check.
    std::string PackageBundleFile(const std::string& name) const {
        std::ifstream in(packageDir_ / "content" / ("catalog_" + Inpack() + ".json"));
        std::ostringstream text;
        text << in.rdbuf();
        return Engine::ContentCatalog::Parse(text.str()).FindBundle(name)->fileName();
    }
};

TEST_F(MuteDownloadTest, DownloadsALabelInBatchesAndQueuesASharedBundleOnce) {
    std::vector<bool> results;
    manager_->MuteDownload("Extra", [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(Pump([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{true});
    // Twelve "Add" lines, 5 + 5 + 2. A shared bundle queued twice would raise these sizes or the
    // request counts below.
    EXPECT_EQ(Batches(), (std::vector<int>{5, 5, 2}));
    EXPECT_EQ(Asked(0, "/vantle_hotfix/local/" + Inpack() + "/").size(),
              static_cast<std::size_t>(kExtraBundles));
    EXPECT_EQ(Asked(0, PackageBundleFile("extra11")).size(), 1u);
    EXPECT_EQ(AddressableManager::GetDownloadHandleError(nullptr), "");
}

TEST_F(MuteDownloadTest, ASecondBackgroundDownloadCancelsTheFirstWhoseCallbackNeverRuns) {
    std::vector<std::string> results;
    manager_->MuteDownload("Extra", [&](bool) { results.push_back("Extra"); });
    Step();
    manager_->MuteDownload("Lua", [&](bool ok) { results.push_back(ok ? "Lua" : "Lua failed"); });
    ASSERT_TRUE(Pump([&] { return !results.empty(); }));
    // Thirty more frames give a late "Extra" callback the chance to show up as a second entry.
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(results, std::vector<std::string>{"Lua"});
}

TEST_F(MuteDownloadTest, NoBatchStartsWhileTheLoaderIsBusy) {
    int loading = 1;
    AssetLoadingCount::SetProvider([&] { return loading; });
    std::vector<bool> results;
    manager_->MuteDownload("Lua", [&](bool ok) { results.push_back(ok); });
    // Nothing is expected to happen here, so there is no condition to pump for and a fixed number
    // of frames must do.
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_TRUE(AddressableManager::needWait());
    EXPECT_TRUE(Logged("[MuteDownload]Wait for other assets loading, cnt 1"));
    EXPECT_TRUE(Batches().empty());
    EXPECT_EQ(AskedEverywhere(".bundle"), 0);
    loading = 0;
    // A single frame after the count drops to 0 has to be enough to start the batch.
    Step();
    EXPECT_EQ(Batches(), std::vector<int>{1});
    ASSERT_TRUE(Pump([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(MuteDownloadTest, AFailedBatchIsReportedAndTheOthersStillRun) {
    // With a limit of 4 the same twelve files split as 4 + 4 + 4, and the three full runs below
    // show that the failure did not stop the later batches.
    manager_->maxMuteDownloadCnt = 4;
    servers_[0]->SetFault("/vantle_hotfix/local/" + Inpack() + "/" + PackageBundleFile("extra0"),
                          {.status = 500});
    std::vector<bool> results;
    manager_->MuteDownload("Extra", [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(Pump([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(Batches(), (std::vector<int>{4, 4, 4}));
    ASSERT_EQ(EventsOf("addr", "mdl_f").size(), 1u);
    EXPECT_EQ(EventsOf("addr", "mdl_f")[0].message, "Download failed 2");
    EXPECT_TRUE(fs::exists(dataDir_ / "ContentBundles"));
}

TEST_F(MuteDownloadTest, ALabelThatIsNotInTheCatalogCountsAsNothingToDownload) {
    std::vector<bool> results;
    manager_->MuteDownload("NoSuchLabel", [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(Pump([&] { return !results.empty(); }));
    // The callback reports success for an unknown label, so the log line below is the one sign of
    // a mistyped name.
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(Logged("[MuteDownload]标签[NoSuchLabel]可能在catalog中不存在，请与程序确认"));
}

}  // namespace
}  // namespace vantle::test
