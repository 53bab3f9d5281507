#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/LogType.h"
#include "engine/core/Runtime.h"
#include "tests/support/TempDir.h"

namespace vantle::test {

struct LogLine {
    Engine::LogType type;
    std::string message;
    std::string stackTrace;
};

// A running engine on a manual clock with fresh package and data folders, capturing the log.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    // Starts the engine; tests that need files in the package folder write them first.
    Engine::Runtime& StartEngine();
    Engine::Runtime& runtime() { return *runtime_; }
    void StopEngine();

    void Step(double dt = 1.0 / 60.0) { runtime_->Step(dt); }
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 600, double dt = 1.0 / 60.0) {
        return runtime_->RunUntil(pred, maxFrames, dt);
    }
    void WriteFile(const std::filesystem::path& relative, std::string_view content);

    std::vector<LogLine> LinesOfType(Engine::LogType type) const;
    bool Logged(std::string_view fragment) const;

    TempDir temp_;
    std::filesystem::path packageDir_;
    std::filesystem::path dataDir_;
    std::shared_ptr<Engine::ManualClock> clock_ = std::make_shared<Engine::ManualClock>();
    std::vector<LogLine> log_;

private:
    std::unique_ptr<Engine::Runtime> runtime_;
    Engine::Event<const std::string&, const std::string&, Engine::LogType>::Token logToken_ = 0;
};

}  // namespace vantle::test
