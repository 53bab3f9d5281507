/*
 * Exercises the stored record "package version#folder#user" behind REMOTE_HOTFIX_FOLDER. The
 * table-driven test seeds PlayerPrefs, reads the folder, then looks at what the read left in the
 * record and in CHANGE_USER_LAST_HOTFIX_FOLDER. The write tests go the other way, from the setters
 * to the stored text, and also cover the code version's fallback. The user id has to be stored
 * before a folder is written, because the record is stamped with it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/FileUtil.h"
#include "engine/core/PlayerPrefs.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/platform/PlatformFixture.h"

// The remembered content folder: which stored records count for this package and user, and what
// replaces the others.
namespace {

using Engine::PlayerPrefs;
using testing::HasSubstr;

struct FolderCase {
    // Doubles as the suffix of the generated test name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    std::optional<std::string> record;  // the stored "RemoteHotfixFolder"
    std::optional<int> user;            // the stored "UserIdForHost"
    std::string folder;                 // what REMOTE_HOTFIX_FOLDER reads
    std::string recordAfter;
    std::string changedUserFolder;  // CHANGE_USER_LAST_HOTFIX_FOLDER afterwards
};

// GoogleTest finds this by argument lookup and shows the case name instead of the struct's raw
// bytes.
void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class FolderRecordTest : public vantle::test::PlatformFixture,
                         public testing::WithParamInterface<FolderCase> {};

TEST_P(FolderRecordTest, ReadsTheRecordOrReplacesIt) {
    const FolderCase& c = GetParam();
    // An empty optional leaves the key unset, which is a different start from the EmptyRecord
    // case, where the key exists and holds "".
    if (c.record) PlayerPrefs::SetString(ProjectConfig::RemoteHotfixFolderKey, *c.record);
    if (c.user) PlayerPrefs::SetInt(ProjectConfig::UserIdForHostKey, *c.user);

    // This read has to come first: the getter itself rewrites a record that does not count, and
    // the next two lines check that side effect.
    EXPECT_EQ(ProjectConfig::REMOTE_HOTFIX_FOLDER(), c.folder);
    EXPECT_EQ(PlayerPrefs::GetString(ProjectConfig::RemoteHotfixFolderKey), c.recordAfter);
    EXPECT_EQ(ProjectConfig::CHANGE_USER_LAST_HOTFIX_FOLDER(), c.changedUserFolder);
    // A second read finds what the first one left.
    EXPECT_EQ(ProjectConfig::REMOTE_HOTFIX_FOLDER(), c.folder);
}

// A record counts when its version is 1.34.0 and its user matches, or either user is 0. In
// AnotherUser, 1001 meets 2002: the read falls back to 1.34.0, stores "1.34.0#1.34.0#2002" and
// keeps 1.34.2 as the previous user's folder. That folder is kept even when the package is older
// too, as 1.33.5 shows.
INSTANTIATE_TEST_SUITE_P(
    Records, FolderRecordTest,
    testing::Values(
        FolderCase{"NoRecordNoUser", std::nullopt, std::nullopt, "1.34.0", "1.34.0#1.34.0#0", ""},
        FolderCase{"SameUser", "1.34.0#1.34.2#1001", 1001, "1.34.2", "1.34.0#1.34.2#1001", ""},
        FolderCase{"NobodySignedInYet", "1.34.0#1.34.2#1001", 0, "1.34.2", "1.34.0#1.34.2#1001", ""},
        FolderCase{"RecordOfNobodyReadBySomeone", "1.34.0#1.34.2#0", 2002, "1.34.2", "1.34.0#1.34.2#0", ""},
        FolderCase{"AnotherUser", "1.34.0#1.34.2#1001", 2002, "1.34.0", "1.34.0#1.34.0#2002", "1.34.2"},
        FolderCase{"AnotherUserOfAnOlderPackage", "1.33.0#1.33.5#1001", 2002, "1.34.0", "1.34.0#1.34.0#2002",
                   "1.33.5"},
        FolderCase{"OlderPackage", "1.33.0#1.33.5#0", std::nullopt, "1.34.0", "1.34.0#1.34.0#0", ""},
        FolderCase{"TwoFields", "1.34.0#1.34.2", std::nullopt, "1.34.0", "1.34.0#1.34.0#0", ""},
        FolderCase{"ExtraFieldsAreIgnored", "1.34.0#1.34.2#1001#x", 1001, "1.34.2", "1.34.0#1.34.2#1001#x",
                   ""},
        FolderCase{"UserFieldNotANumber", "1.34.0#1.34.2#10a", 1001, "1.34.0", "1.34.0#1.34.0#1001", ""},
        FolderCase{"EmptyRecord", "", 5, "1.34.0", "1.34.0#1.34.0#5", ""}),
    [](const testing::TestParamInfo<FolderCase>& param) { return std::string(param.param.name); });

class FolderWriteTest : public vantle::test::PlatformFixture {};

TEST_F(FolderWriteTest, WritingStoresTheRecordForTheCurrentUserOnDiskAtOnce) {
    PlayerPrefs::SetInt(ProjectConfig::UserIdForHostKey, 77);
    ProjectConfig::SetREMOTE_HOTFIX_FOLDER("1.34.5");

    // Reads the file itself, because asking PlayerPrefs could be answered from memory without
    // anything having been saved.
    const std::optional<std::string> onDisk = Engine::ReadFile(dataDir_ / PlayerPrefs::kFileName);
    ASSERT_TRUE(onDisk);
    EXPECT_THAT(*onDisk, HasSubstr("\"1.34.0#1.34.5#77\""));
    EXPECT_EQ(ProjectConfig::REMOTE_HOTFIX_FOLDER(), "1.34.5");
}

TEST_F(FolderWriteTest, AFolderWrittenForOneUserIsNotHandedToTheNext) {
    PlayerPrefs::SetInt(ProjectConfig::UserIdForHostKey, 1001);
    ProjectConfig::SaveCacheRemoteHotfixFolder("1.34.2");
    PlayerPrefs::SetInt(ProjectConfig::UserIdForHostKey, 2002);

    EXPECT_EQ(ProjectConfig::REMOTE_HOTFIX_FOLDER(), "1.34.0");
    EXPECT_EQ(ProjectConfig::CHANGE_USER_LAST_HOTFIX_FOLDER(), "1.34.2");
    // Cleared so that a second detection of the user change would show up as 1.34.2 again.
    ProjectConfig::SetCHANGE_USER_LAST_HOTFIX_FOLDER("");
    EXPECT_EQ(ProjectConfig::REMOTE_HOTFIX_FOLDER(), "1.34.0");
    EXPECT_EQ(ProjectConfig::CHANGE_USER_LAST_HOTFIX_FOLDER(), "");  // the record is now the new user's
}

TEST_F(FolderWriteTest, CodeVersionIsTheInPackVersionUntilTheScriptsNameOne) {
    EXPECT_EQ(ProjectConfig::CLIENT_CODE_VERSION(), "1.34.0");
    ProjectConfig::SetCLIENT_CODE_VERSION("1.34.7");
    EXPECT_EQ(ProjectConfig::CLIENT_CODE_VERSION(), "1.34.7");
    // An empty string stands for "not named" and brings the in-pack version back.
    ProjectConfig::SetCLIENT_CODE_VERSION("");
    EXPECT_EQ(ProjectConfig::CLIENT_CODE_VERSION(), "1.34.0");
}

}  // namespace
