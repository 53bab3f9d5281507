/*
 * Checks the build constants, the sealing of test mode and the writable build time; the state is
 * static, so tests that change it reset it first.
 */
#include <gtest/gtest.h>

#include "shell/startup/ProjectConfig.h"

namespace {

TEST(ProjectConfigTest, BuildConstantsHaveTheirConfiguredValues) {
    EXPECT_EQ(ProjectConfig::PROJECT_ID(), "vantle");
    EXPECT_EQ(ProjectConfig::GAME_TOKEN(), "b41d09");
    EXPECT_EQ(ProjectConfig::CLIENT_INPACK_VERSION(), "1.34.0");
    EXPECT_EQ(ProjectConfig::BUILD_TIME(), "Tue, 12 Dec 2023 12:59:36 GMT");
    EXPECT_FALSE(ProjectConfig::IS_TEST_MODE());
}

TEST(ProjectConfigTest, TestModeIsFixedOnceSealed) {
    ProjectConfig::ResetForTests();
    EXPECT_TRUE(ProjectConfig::SetTestMode(true));
    // From here on SetTestMode returns false and changes nothing, so the value true set before it
    // stays.
    ProjectConfig::Seal();
    EXPECT_FALSE(ProjectConfig::SetTestMode(false));
    EXPECT_TRUE(ProjectConfig::IS_TEST_MODE());
}

TEST(ProjectConfigTest, BuildTimeIsWritable) {
    ProjectConfig::ResetForTests();
    ProjectConfig::SetBUILD_TIME("Mon, 01 Jan 2024 00:00:00 GMT");
    EXPECT_EQ(ProjectConfig::BUILD_TIME(), "Mon, 01 Jan 2024 00:00:00 GMT");
}

}  // namespace
