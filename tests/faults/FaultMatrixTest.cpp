// Every CDN fault the dev server can play, against each kind of content download, compared with
// the committed table of expected outcomes. The suite runs the first case of each kind;
// scripts/faults runs the whole matrix (VANTLE_FAULT_MATRIX=1) and prints the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/bundles/ContentFixture.h"
#include "tests/faults/CdnFault.h"
#include "tests/faults/FaultTable.h"

namespace vantle::test {
namespace {

namespace fs = std::filesystem;

// The remote catalog file that CatalogOutcome plays its fault on.
const char* const kCatalogPath = "/1.0.1/catalog_1.0.0.json";

class FaultMatrixTest : public ContentFixture, public ::testing::WithParamInterface<FaultRow> {
protected:
    void Play(const std::string& serverPath, bool once) {
        CdnFault::Play(*server_, output_, serverPath, GetParam().fault, once);
    }

    // Downloads the bundle "big" under the row's fault and words the end as the table does, for
    // example "resumed, cached". The 0.5 s time-out is shorter than the 1.5 s that the "time-out"
    // and "slow drip" faults wait.
    std::string BundleOutcome() {
        auto system = MakeSystem({.maxRetries = 1, .timeoutSeconds = 0.5});
        // The catalog is updated before the fault is set, so only the bundle download meets it.
        UpdateCatalog(*system);
        // A cut body is cut once: the retry resumes it. Every other fault stays.
        Play(BundlePath("big"), GetParam().fault == "truncated");
        const auto download = system->DownloadDependencies(std::vector<std::string>{"Assets/Big/table.txt"});
        if (!Pump([&] { return download->isDone(); })) return "never finished";
        const auto& bundle = RemoteBundle("big");
        const bool cached = system->cache().Contains(bundle);
        // One request for this bundle with a Range header is enough to count as resumed; ranges
        // asked for on other paths are ignored.
        bool ranged = false;
        for (const auto& request : server_->requests())
            ranged = ranged || (request.path == BundlePath("big") && !request.range.empty());
        if (download->status() == Engine::OperationStatus::Succeeded)
            return std::string(ranged ? "resumed, " : "") + (cached ? "cached" : "not cached");
        // The data file is looked for on disk as well, so a leftover that the cache does not
        // report still shows as "something cached".
        const bool anyFile = fs::exists(dataDir_ / "ContentBundles" / bundle.hexName / bundle.hash / "__data");
        return std::string("failed, ") + (cached || anyFile ? "something cached" : "nothing cached");
    }

    std::string CatalogOutcome() {
        auto system = MakeSystem({.maxRetries = 1, .timeoutSeconds = 0.5});
        // Set before Initialize and never used up, so the fault is in place for the start, the
        // check, the update and their retries.
        Play(kCatalogPath, false);
        if (!Await(system->Initialize())) return "initialise failed";
        const auto check = system->CheckForCatalogUpdates();
        if (!Pump([&] { return check->isDone(); })) return "check never finished";
        // A failed check is no early return: the version and the stored file below are the outcome
        // either way. The status of the update is not read for the same reason.
        if (check->status() == Engine::OperationStatus::Succeeded) {
            const auto update = system->UpdateCatalogs(check->result());
            if (!Pump([&] { return update->isDone(); })) return "update never finished";
        }
        const bool stored = fs::exists(dataDir_ / "ContentCatalogs" / "catalog_1.0.0.json");
        return (system->catalog().version() == kInpack ? "kept 1.0.0, " : "now " + system->catalog().version() + ", ") +
               (stored ? "stored" : "nothing stored");
    }
};

TEST_P(FaultMatrixTest, EndsAsTheTableSays) {
    const FaultRow& row = GetParam();
    const std::string seen = row.kind == "bundle" ? BundleOutcome() : CatalogOutcome();
    // Tab-separated: kind/fault, expected, seen, number of runs. It is printed before the
    // comparison, so a failing row is listed too.
    std::printf("fault\t%s/%s\t%s\t%s\t1\n", row.kind.c_str(), row.fault.c_str(), row.expected.c_str(), seen.c_str());
    EXPECT_EQ(seen, row.expected) << row.kind << "/" << row.fault;
}

std::string NameOf(const ::testing::TestParamInfo<FaultRow>& info) { return FaultTable::TestNameOf(info.param); }

// The table also holds rows of other kinds, which other tests load for themselves.
std::vector<FaultRow> DownloadRows() {
    return FaultTable::OfKinds(FaultTable::Load(FAULTS_EXPECTED), {"bundle", "catalog"});
}

std::vector<FaultRow> MatrixRows() { return FaultTable::WholeMatrixOnRequest(DownloadRows()); }

INSTANTIATE_TEST_SUITE_P(Short, FaultMatrixTest,
                         ::testing::ValuesIn(FaultTable::FirstOfEachKind(DownloadRows())), NameOf);
// Empty unless the whole matrix was asked for; when it was, the first row of each kind runs under
// both prefixes.
INSTANTIATE_TEST_SUITE_P(Matrix, FaultMatrixTest, ::testing::ValuesIn(MatrixRows()), NameOf);
// gtest fails a parameterised suite that ends up without a single case; this allows it when
// neither list has a row.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FaultMatrixTest);

}  // namespace
}  // namespace vantle::test
