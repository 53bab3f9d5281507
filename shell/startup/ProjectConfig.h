#pragma once

#include <string>

// Build identity of the client. The build constants come from the generated header; the test
// switch is set by the host before the first frame and never changes afterwards.
class ProjectConfig {
public:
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

    static void ResetForTests();
};
