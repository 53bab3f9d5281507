#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "engine/routine/AsyncOperation.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {

// A running engine whose package has a Resources folder the test fills.
class ResourcesFixture : public EngineFixture {
  protected:
    ResourcesFixture() { StartEngine(); }

    void WriteResource(const std::filesystem::path& relative, std::string_view content) {
        WriteFile(std::filesystem::path("Resources") / relative, content);
    }
    bool LoggedAnything() const { return !log_.empty(); }

    // Frames until the operation is done; between frames the file reads on the worker get a
    // moment, so a busy machine does not run out of frames first.
    bool RunUntilDone(const Engine::AsyncOperation& operation) {
        return RunUntil(
            [&] {
                if (operation.isDone()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return false;
            },
            kMaxFrames);
    }

  private:
    static constexpr int kMaxFrames = 5000;
};

}  // namespace vantle::test
