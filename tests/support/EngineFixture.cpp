/*
 * Gives a test its own package and data folders, collects the log and runs an engine over them on
 * a manual clock. The constructor prepares the folders and the log listener but starts nothing, so
 * a test can first write files and then call StartEngine. The listener is added before the engine
 * starts and removed after it stops, so messages from both ends are caught.
 */
#include "tests/support/EngineFixture.h"

#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace vantle::test {

EngineFixture::EngineFixture() : packageDir_(temp_ / "package"), dataDir_(temp_ / "data") {
    std::filesystem::create_directories(packageDir_);
    std::filesystem::create_directories(dataDir_);
    Engine::Application::ResetForTests();
    logToken_ = Engine::Debug::logMessageReceived().Add(
        [this](const std::string& message, const std::string& stack, Engine::LogType type) {
            log_.push_back({type, message, stack});
        });
}

// The engine goes first so that its last messages still reach log_. The listener holds a pointer
// to this fixture and must not stay registered once the fixture is gone.
EngineFixture::~EngineFixture() {
    StopEngine();
    Engine::Debug::logMessageReceived().Remove(logToken_);
}

// The returned reference is valid until StopEngine or the destructor runs. The clock is shared, so
// a test can still reach it through clock_.
Engine::Runtime& EngineFixture::StartEngine() {
    Engine::RuntimeOptions options;
    options.dataPath = packageDir_;
    options.persistentDataPath = dataDir_;
    options.clock = clock_;
    runtime_ = std::make_unique<Engine::Runtime>(std::move(options));
    return *runtime_;
}

void EngineFixture::StopEngine() { runtime_.reset(); }

void EngineFixture::WriteFile(const std::filesystem::path& relative, std::string_view content) {
    const auto path = packageDir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed when the statement ends and is
    // complete for whoever reads it next.
    std::ofstream(path, std::ios::binary) << content;
}

std::vector<LogLine> EngineFixture::LinesOfType(Engine::LogType type) const {
    std::vector<LogLine> out;
    for (const LogLine& line : log_) {
        if (line.type == type) out.push_back(line);
    }
    return out;
}

bool EngineFixture::Logged(std::string_view fragment) const {
    for (const LogLine& line : log_) {
        if (line.message.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace vantle::test
