// A process killed in the middle of saving a store leaves the old file or the new one, never a cut one.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "shell/storage/SimpleStringDict.h"
#include "tests/storage/StorageFixture.h"

namespace {

constexpr int kEntries = 200;
constexpr std::size_t kValueBytes = 400;  // ~80 KB a save: long enough to be caught in the middle
constexpr int kKills = 12;
constexpr int kProgressTimeoutMs = 5000;

// Every entry carries the generation of the save that wrote it, so a consistent file has one generation only.
void FillGeneration(SimpleStringDict& store, int generation) {
    const std::string value = std::to_string(generation) + ":" + std::string(kValueBytes, 'v');
    for (int i = 0; i < kEntries; ++i) store.Set("key" + std::to_string(i), value);
}

// The child saves new generations until it is killed, telling the parent after each save.
[[noreturn]] void SaveForever(int progress) {
    auto store = SimpleStringDict::Create("crash.dat");
    for (int generation = 1;; ++generation) {
        FillGeneration(*store, generation);
        store->Serialize();
        const char done = 1;
        if (::write(progress, &done, 1) != 1) ::_exit(1);
    }
}

bool WaitForSave(int progress) {
    pollfd fd{progress, POLLIN, 0};
    char done = 0;
    return ::poll(&fd, 1, kProgressTimeoutMs) == 1 && ::read(progress, &done, 1) == 1;
}

class StringDictCrashTest : public vantle::test::StorageFixture {};

TEST_F(StringDictCrashTest, AKilledSaveLeavesTheOldOrTheNewFile) {
    {
        auto first = SimpleStringDict::Create("crash.dat");
        FillGeneration(*first, 0);
        first->Serialize();
    }
    std::mt19937 random(20240601);
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveForever(pipeFds[1]);
        }
        ::close(pipeFds[1]);
        const bool saved = WaitForSave(pipeFds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);
        ASSERT_TRUE(saved) << "the child never finished a save";

        auto loaded = SimpleStringDict::Create("crash.dat");
        ASSERT_FALSE(Logged("[File]")) << "kill " << kill << " left a damaged file";
        ASSERT_EQ(static_cast<int>(loaded->GetDataDict().size()), kEntries) << "kill " << kill;
        const std::string generation = loaded->Get("key0").substr(0, loaded->Get("key0").find(':'));
        for (const auto& [key, value] : loaded->GetDataDict()) {
            ASSERT_EQ(value.substr(0, value.find(':')), generation) << "kill " << kill << ", " << key;
        }
    }
}

}  // namespace
