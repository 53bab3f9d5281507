#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "shell/assets/PathHelper.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {

// A running engine whose store ("cdn/" of the persistent data folder) starts empty.
class CdnStoreFixture : public EngineFixture {
  protected:
    void SetUp() override {
        StartEngine();
        cdn_ = PathHelper::GetCdnPath();
        ASSERT_FALSE(cdn_.empty());
    }

    // Writes a file below the store and returns its full path.
    std::string Put(std::string_view relative, std::string_view bytes) {
        const std::string path = cdn_ + std::string(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Runs frames until flag is set, giving the worker pool real time between them.
    bool RunUntilSet(const bool& flag) {
        return RunUntil(
            [&flag] {
                if (!flag) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return flag;
            },
            5000);
    }

    std::string cdn_;
};

}  // namespace vantle::test
