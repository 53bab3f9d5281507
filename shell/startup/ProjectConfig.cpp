#include "shell/startup/ProjectConfig.h"

#include "engine/core/Debug.h"
#include "vantle/BuildConstants.h"

namespace {

struct ConfigState {
    bool testMode = vantle::build::kTestModeDefault;
    bool sealed = false;
    std::string buildTime = vantle::build::kBuildTime;
};

ConfigState& State() {
    static ConfigState state;
    return state;
}

}  // namespace

bool ProjectConfig::IS_TEST_MODE() { return State().testMode; }

bool ProjectConfig::SetTestMode(bool enabled) {
    if (State().sealed) {
        Engine::Debug::LogError("IS_TEST_MODE is fixed once the first frame has run");
        return false;
    }
    State().testMode = enabled;
    return true;
}

void ProjectConfig::Seal() { State().sealed = true; }

bool ProjectConfig::isSealed() { return State().sealed; }

const std::string& ProjectConfig::PROJECT_ID() {
    static const std::string value = vantle::build::kProjectId;
    return value;
}

const std::string& ProjectConfig::GAME_TOKEN() {
    static const std::string value = vantle::build::kGameToken;
    return value;
}

const std::string& ProjectConfig::CLIENT_INPACK_VERSION() {
    static const std::string value = vantle::build::kClientInpackVersion;
    return value;
}

const std::string& ProjectConfig::BUILD_TIME() { return State().buildTime; }

void ProjectConfig::SetBUILD_TIME(std::string value) { State().buildTime = std::move(value); }

void ProjectConfig::ResetForTests() { State() = ConfigState{}; }
