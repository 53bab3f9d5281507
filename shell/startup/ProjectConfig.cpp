/*
 * Answers questions about the running client from build constants, one in-memory state object, and
 * the stored preferences or the platform interface, which are asked again at each call. The
 * setters change only the in-memory state, except those for the content folder, which write a
 * stored record of package version, folder and user id. Reading the folder checks that record
 * against the present version and user and replaces it when it does not fit, so this getter can
 * write to storage.
 */
#include "shell/startup/ProjectConfig.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/text/CompositeFormatter.h"
#include "shell/sdk/Channels.h"
#include "shell/sdk/PlatformInterface.h"
#include "vantle/BuildConstants.h"

namespace {

// Filled by position: the arguments in GenerateClientHeader have to keep the order {0} to {10}.
constexpr std::string_view kClientHeaderFormat =
    "ver(1.0);game({0}#C{1}#{2}#{3});device({4}#{5}#{6}#{7});system({8}#{9}#{10})";
// Gives, for instance, 1.2.0#1.2.5#42. ReadFolderRecord splits at every '#', so neither the
// version nor the folder may contain one.
constexpr std::string_view kFolderRecordFormat = "{0}#{1}#{2}";

struct ConfigState {
    bool testMode = vantle::build::kTestModeDefault;
    bool sealed = false;
    std::string buildTime = vantle::build::kBuildTime;
    std::string _codeVersion;
    std::string changeUserLastHotfixFolder;
};

ConfigState& State() {
    static ConfigState state;
    return state;
}

int CurrentUserId() {
    return Engine::PlayerPrefs::GetInt(ProjectConfig::UserIdForHostKey, 0);
}

struct FolderRecord {
    std::string savedVersion;
    std::string folder;
    std::int64_t savedUser = 0;
};

// The stored record, or nothing when it is absent or not what SaveCacheRemoteHotfixFolder writes
// (fewer than three fields, or a user field that is not a decimal integer).
std::optional<FolderRecord> ReadFolderRecord() {
    // The views in parts point into this string, so it has to outlive them; the record copies the
    // two texts it keeps.
    const std::string stored = Engine::PlayerPrefs::GetString(ProjectConfig::RemoteHotfixFolderKey);
    if (stored.empty()) return std::nullopt;
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = stored.find('#', start);
        // For the last field end is npos, and substr cuts the oversized count down to what is
        // left.
        parts.emplace_back(std::string_view(stored).substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (parts.size() <= 2) return std::nullopt;
    FolderRecord record{std::string(parts[0]), std::string(parts[1])};
    const std::string_view user = parts[2];
    const auto [end, ec] = std::from_chars(user.data(), user.data() + user.size(), record.savedUser);
    // Both tests are needed: from_chars stops at the first non-digit without an error, so "42x"
    // would pass as 42, while an empty field is reported through ec.
    if (ec != std::errc() || end != user.data() + user.size()) return std::nullopt;
    return record;
}

}  // namespace

bool ProjectConfig::IS_TEST_MODE() {
    return State().testMode;
}

bool ProjectConfig::SetTestMode(bool enabled) {
    if (State().sealed) {
        Engine::Debug::LogError("IS_TEST_MODE is fixed once the first frame has run");
        return false;
    }
    State().testMode = enabled;
    return true;
}

void ProjectConfig::Seal() {
    State().sealed = true;
}

bool ProjectConfig::isSealed() {
    return State().sealed;
}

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

const std::string& ProjectConfig::BUILD_TIME() {
    return State().buildTime;
}

void ProjectConfig::SetBUILD_TIME(std::string value) {
    State().buildTime = std::move(value);
}

bool ProjectConfig::IS_LOG_ENABLED() {
    return NimboSDK::PlatformInterface::Instance().GetLogFlag();
}

std::string ProjectConfig::CLIENT_CODE_VERSION() {
    const std::string& code = State()._codeVersion;
    return code.empty() ? CLIENT_INPACK_VERSION() : code;
}

void ProjectConfig::SetCLIENT_CODE_VERSION(std::string value) {
    State()._codeVersion = std::move(value);
}

const std::string& ProjectConfig::NET_CLIENT_HEADER_KEY() {
    static const std::string value = "Game-Client";
    return value;
}

bool ProjectConfig::IsAbroadVersion() {
    const int channel = NimboSDK::PlatformInterface::Instance().GetChannel();
    return channel == NimboSDK::GOOGLEPLAY || channel == NimboSDK::IOS_GLOBAL;
}

std::string ProjectConfig::GenerateClientHeader(const std::string& versionStr) {
    NimboSDK::PlatformInterface& platform = NimboSDK::PlatformInterface::Instance();
    return Engine::Format(kClientHeaderFormat, PROJECT_ID(), platform.GetChannel(), versionStr, "abroad",
                          platform.GetOSName(), platform.GetDeviceModel(), "stock", platform.GetOSVersion(),
                          platform.GetCountry(), platform.GetMCC() + platform.GetMNC(),
                          platform.GetCurrentLanguage());
}

// A record is used when its version is the in-pack version and its user does not conflict. Id 0 on
// either side is no conflict: a folder saved before sign-in (0) still serves user 42, but one
// saved by user 41 does not.
std::string ProjectConfig::REMOTE_HOTFIX_FOLDER() {
    const int currentUser = CurrentUserId();
    if (const std::optional<FolderRecord> record = ReadFolderRecord()) {
        const bool otherUser = record->savedUser != 0 && currentUser != 0 && record->savedUser != currentUser;
        // Has to come before the save below, which overwrites the stored record holding the other
        // user's folder. It is kept even if the version differs as well.
        if (otherUser) State().changeUserLastHotfixFolder = record->folder;
        if (!otherUser && record->savedVersion == CLIENT_INPACK_VERSION()) return record->folder;
    }
    SaveCacheRemoteHotfixFolder(CLIENT_INPACK_VERSION());
    return CLIENT_INPACK_VERSION();
}

void ProjectConfig::SetREMOTE_HOTFIX_FOLDER(const std::string& folder) {
    SaveCacheRemoteHotfixFolder(folder);
}

void ProjectConfig::SaveCacheRemoteHotfixFolder(const std::string& folder) {
    Engine::PlayerPrefs::SetString(
        RemoteHotfixFolderKey,
        Engine::Format(kFolderRecordFormat, CLIENT_INPACK_VERSION(), folder, CurrentUserId()));
    Engine::PlayerPrefs::Save();
}

const std::string& ProjectConfig::CHANGE_USER_LAST_HOTFIX_FOLDER() {
    return State().changeUserLastHotfixFolder;
}

void ProjectConfig::SetCHANGE_USER_LAST_HOTFIX_FOLDER(std::string value) {
    State().changeUserLastHotfixFolder = std::move(value);
}

// Lifts the seal too and returns to the build's default test mode. The stored preferences stay, so
// a folder record written by one test is still there for the next.
void ProjectConfig::ResetForTests() {
    State() = ConfigState{};
}
