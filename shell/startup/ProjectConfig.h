#pragma once

#include <string>
#include <string_view>

// Build identity of the client, the version of the code running, the remembered content folder and
// the client identification header. The build constants come from the generated header; the test
// switch is set by the host before the first frame and never changes afterwards. Main thread.
class ProjectConfig {
public:
    // Stored preferences: the content folder record ("<in-pack version>#<folder>#<user id>") and
    // the id of the signed-in user, which the scripts keep (0 or absent: nobody yet).
    static constexpr std::string_view RemoteHotfixFolderKey = "RemoteHotfixFolder";
    static constexpr std::string_view UserIdForHostKey = "UserIdForHost";

    static bool IS_TEST_MODE();
    // Allowed until Seal(); afterwards refused with an error. Returns whether it was applied.
    static bool SetTestMode(bool enabled);
    // Called by the host right before the first frame.
    static void Seal();
    static bool isSealed();

    static const std::string& PROJECT_ID();
    static const std::string& GAME_TOKEN();
    static const std::string& CLIENT_INPACK_VERSION();
    // Informational; the scripts may overwrite it.
    static const std::string& BUILD_TIME();
    static void SetBUILD_TIME(std::string value);

    // The platform's log switch.
    static bool IS_LOG_ENABLED();
    // The version the scripts say they run; the in-pack version until they say one (or say "").
    static std::string CLIENT_CODE_VERSION();
    static void SetCLIENT_CODE_VERSION(std::string value);
    // The name of the HTTP header that carries GenerateClientHeader.
    static const std::string& NET_CLIENT_HEADER_KEY();

    // The overseas edition: channels 60 and 61.
    static bool IsAbroadVersion();
    // "ver(1.0);game(...);device(...);system(...)" from the platform's answers at the time of the
    // call; the values go in unescaped.
    static std::string GenerateClientHeader(const std::string& versionStr);

    // The content folder remembered for this package and user. A record of another package version
    // or another user (whose folder then lands in CHANGE_USER_LAST_HOTFIX_FOLDER), or none at all,
    // is replaced by a fresh record of the in-pack version, which is returned.
    static std::string REMOTE_HOTFIX_FOLDER();
    static void SetREMOTE_HOTFIX_FOLDER(const std::string& folder);
    // Writes the record for the current user and flushes the stored preferences.
    static void SaveCacheRemoteHotfixFolder(const std::string& folder);
    static const std::string& CHANGE_USER_LAST_HOTFIX_FOLDER();
    static void SetCHANGE_USER_LAST_HOTFIX_FOLDER(std::string value);

    static void ResetForTests();
};
