/*
 * Kills a separate downloading process halfway through a bundle and checks that the shared data
 * folder shows no finished bundle, then completes the download in this process.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/bundles/ContentFixture.h"

extern char** environ;

namespace vantle::test {
namespace {

namespace fs = std::filesystem;

using ChildKillTest = ContentFixture;

// Starts the download child; its bundle answers stall after half their bytes.
pid_t SpawnChild(const fs::path& package, const fs::path& data, const std::string& base) {
    // The argument pointers refer into these strings, so args must stay unchanged until the spawn
    // call returns.
    std::vector<std::string> args{BUNDLES_DOWNLOAD_CHILD, package.string(), data.string(), base};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Polls for roughly ten seconds, 5000 times 2 ms. For a missing file file_size returns the largest
// value, which is above 0, so the error code must be checked too.
bool WaitForBytes(const fs::path& file) {
    for (int i = 0; i < 5000; ++i) {
        std::error_code ec;
        if (fs::file_size(file, ec) > 0 && !ec) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST_F(ChildKillTest, AKilledDownloadLeavesNoBundleAndTheNextRunCompletesIt) {
    const auto& big = RemoteBundle("big");
    // The fault applies once, so the later download gets a complete answer.
    server_->SetFault(BundlePath("big"),
                      {.stallAfter = static_cast<long>(big.size / 2), .stallSeconds = 2, .times = 1});
    const pid_t child = SpawnChild(packageDir_, dataDir_, server_->Url("/" + std::string(kRemote)));
    ASSERT_GT(child, 0);
    auto system = MakeSystem();
    const bool receiving = WaitForBytes(system->cache().ReceivingPath(big));
    // The child is killed and reaped before any further assertion, since a failing ASSERT leaves
    // the test and would leave the process behind.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(receiving);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(fs::exists(system->cache().DataPath(big)));
    EXPECT_FALSE(system->cache().Contains(big));

    UpdateCatalog(*system);
    const auto size = system->GetDownloadSize({"Default", "Lua"});
    ASSERT_TRUE(Await(size));
    // The bundle still counts in full, so the bytes received before the kill are not taken as
    // cached.
    EXPECT_GE(static_cast<std::uint64_t>(size->result()), big.size);
    const auto download = system->DownloadDependencies(std::vector<std::string>{"Default", "Lua"});
    ASSERT_TRUE(Await(download)) << download->error();
    EXPECT_TRUE(system->cache().Contains(big));
}

}  // namespace
}  // namespace vantle::test
