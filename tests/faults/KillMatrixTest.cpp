// kill -9 at random moments of each kind of save, each run followed by a restart that checks that
// nothing stored is corrupt and nothing confirmed is lost. The suite runs one kill per kind;
// scripts/faults runs 20 (VANTLE_FAULT_MATRIX=1) and prints the rows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "tests/bundles/ContentFixture.h"
#include "tests/faults/FaultTable.h"
#include "tests/faults/KillRun.h"

namespace vantle::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Must match the outcome text in the table exactly, since the tests compare strings.
const char* const kWhole = "nothing corrupt, nothing confirmed lost";

// Throws when the table has no "kill -9" row of this name, so a new kind of save needs a row
// first.
std::string ExpectedOf(const std::string& name) {
    return FaultTable::ExpectedOf(FaultTable::Load(FAULTS_EXPECTED), "kill -9", name);
}

int Runs() {
    return std::getenv("VANTLE_FAULT_MATRIX") != nullptr ? 20 : 1;
}

// The last field is the number of runs that were really killed, not the number started.
void Report(const std::string& name, const std::string& seen, int kills) {
    std::printf("fault\tkill -9/%s\t%s\t%s\t%d\n", name.c_str(), ExpectedOf(name).c_str(), seen.c_str(), kills);
}

// The parameter holds the kind passed to the child process and the row's name in the table.
class KillSaveTest : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(KillSaveTest, KilledAtRandomLosesNothingConfirmed) {
    const auto& [kind, name] = GetParam();
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path data = fs::temp_directory_path() / ("vantle-kill-" + kind + "-" + std::to_string(getpid()));
    fs::remove_all(data);
    std::mt19937 random(std::random_device{}());
    int corrupt = 0, lost = 0, killed = 0;
    // The folder is not cleared between runs, so each writer starts on whatever the previous kill
    // left behind.
    for (int run = 0; run < Runs(); ++run) {
        const auto writer = KillRun::Run({FAULTS_KILL_CHILD, kind, data.string(), "write"},
                                         milliseconds(std::uniform_int_distribution<int>(40, 400)(random)));
        killed += writer.killed ? 1 : 0;
        // 0 when the kill came before the first confirmed save; then whatever number is stored is
        // high enough.
        const long confirmed = KillRun::LastNumber(writer.output, "saved");
        const auto check = KillRun::Run({FAULTS_KILL_CHILD, kind, data.string(), "check"}, milliseconds(-1));
        // A check that itself dies from a signal has exit code -1 and counts as corrupt too. A
        // save may finish without its line getting out, so "saved 7" with "stored 8" is fine,
        // while "stored 6" is a loss.
        if (check.exitCode != 0) ++corrupt;
        else if (KillRun::LastNumber(check.output, "stored") < confirmed) ++lost;
    }
    fs::remove_all(data);
    const std::string seen =
        corrupt == 0 && lost == 0 ? kWhole : std::to_string(corrupt) + " corrupt, " + std::to_string(lost) + " lost";
    Report(name, seen, killed);
    // The writer loops until it is killed, so a run that ended by itself failed early and proves
    // nothing.
    EXPECT_EQ(killed, Runs());
    EXPECT_EQ(seen, ExpectedOf(name));
}

INSTANTIATE_TEST_SUITE_P(Saves, KillSaveTest,
                         ::testing::Values(std::pair{"prefs", "preferences save"}, std::pair{"dict", "dictionary save"},
                                           std::pair{"db", "database transaction"}, std::pair{"file", "loose-file write"}),
                         [](const auto& param) { return param.param.first; });

using KillDownloadTest = ContentFixture;

// The killed runs and the restart share one data folder, so the restart has to cope with what all
// the kills left there.
TEST_F(KillDownloadTest, KilledAtRandomTheNextRunCompletesEveryBundle) {
    std::mt19937 random(std::random_device{}());
    const std::string base = server_->Url("/" + std::string(kRemote));
    const std::vector<std::string> child{BUNDLES_DOWNLOAD_CHILD, packageDir_.string(), dataDir_.string(), base};
    int killed = 0;
    for (int run = 0; run < Runs(); ++run) {
        // Held after a random share of its body, so that no killed run completes and the kill lands
        // anywhere from the catalog check to the middle of a body.
        const long stallAfter = std::uniform_int_distribution<long>(0, static_cast<long>(RemoteBundle("big").size) - 1)(random);
        // The kill comes after 400 ms at most, well inside the 1 s hold. With a body of 1000 bytes
        // the hold starts after 0 to 999 of them, so the last byte is never sent before it.
        server_->SetFault(BundlePath("big"), {.stallAfter = stallAfter, .stallSeconds = 1.0});
        killed += KillRun::Run(child, milliseconds(std::uniform_int_distribution<int>(20, 400)(random))).killed ? 1 : 0;
    }
    // The restart has to run against a healthy server, or it would be held as well.
    server_->ClearFaults();
    const auto restart = KillRun::Run(child, milliseconds(-1));
    auto system = MakeSystem();
    UpdateCatalog(*system);
    // Asked from this process as a second opinion on the child's exit code: 0 bytes left to
    // download means that both labels are complete.
    const auto size = system->GetDownloadSize({"Default", "Lua"});
    ASSERT_TRUE(Await(size));
    const std::string seen = restart.exitCode == 0 && size->result() == 0
                                 ? kWhole
                                 : "restart exit " + std::to_string(restart.exitCode) + ", " +
                                       std::to_string(size->result()) + " bytes still missing";
    Report("bundle download", seen, killed);
    EXPECT_EQ(killed, Runs());
    EXPECT_EQ(seen, ExpectedOf("bundle download"));
}

}  // namespace
}  // namespace vantle::test
