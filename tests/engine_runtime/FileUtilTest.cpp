/*
 * Exercises writing a file through a temporary neighbour named by adding ".tmp" to the target, and
 * reading a whole file back. A write first creates the temp and then renames it over the target,
 * so the two failure tests block one step each. Both check that the error text names the failing
 * step and that what already stood at the target is untouched.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TempFolder.h"
#include "engine/core/FileUtil.h"

namespace {

class FileUtilTest : public ::testing::Test {
  protected:
    EngineRuntimeTests::TempFolder temp_;
};

TEST_F(FileUtilTest, AtomicWriteReplacesTheFileAndLeavesNoTempBehind) {
    const auto path = temp_.path() / "blob.bin";
    // The explicit length keeps the leading NUL, at which a plain C string conversion would stop.
    const std::string bytes("\0\x01binary\xff", 9);
    std::string error;
    ASSERT_TRUE(Engine::WriteFileAtomically(path, "old", &error)) << error;
    ASSERT_TRUE(Engine::WriteFileAtomically(path, bytes, &error)) << error;
    EXPECT_EQ(Engine::ReadFile(path), bytes);
    EXPECT_FALSE(std::filesystem::exists(temp_.path() / "blob.bin.tmp"));
}

TEST_F(FileUtilTest, TempThatCannotBeCreatedFailsWithTheReasonAndKeepsTheOldFile) {
    const auto path = temp_.path() / "kept.txt";
    const std::vector<std::pair<const char*, std::filesystem::path>> cases{
        {"temp path is a folder", path},
        {"folder missing", temp_.path() / "no-such-folder" / "kept.txt"},
    };
    ASSERT_TRUE(Engine::WriteFileAtomically(path, "old", nullptr));
    // A folder now holds the temp's name, and its content shows later that a failed write does not
    // clear it away.
    std::filesystem::create_directories(temp_.path() / "kept.txt.tmp" / "inside");
    for (const auto& [name, target] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(Engine::WriteFileAtomically(target, "new", &error));
        // A match at position 0 makes this a prefix test, leaving the system's own reason after
        // the colon free to vary.
        EXPECT_EQ(error.rfind("cannot create " + target.string() + ".tmp: ", 0), 0u) << error;
        EXPECT_EQ(Engine::ReadFile(path), "old");
    }
    EXPECT_TRUE(std::filesystem::is_directory(temp_.path() / "kept.txt.tmp" / "inside"));
}

TEST_F(FileUtilTest, RenameOntoAFolderFailsAndRemovesTheTemp) {
    const auto path = temp_.path() / "is-a-folder";
    std::filesystem::create_directories(path / "inside");
    std::string error;
    EXPECT_FALSE(Engine::WriteFileAtomically(path, "bytes", &error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(temp_.path() / "is-a-folder.tmp"));
    EXPECT_TRUE(std::filesystem::is_directory(path / "inside"));
}

TEST_F(FileUtilTest, ReadFileGivesNothingForMissingFilesAndFolders) {
    EXPECT_EQ(Engine::ReadFile(temp_.path() / "missing"), std::nullopt);
    EXPECT_EQ(Engine::ReadFile(temp_.path()), std::nullopt);
    // The temporary stream creates the file and closes it within this statement, so an empty file
    // must read as an empty string, not as nullopt.
    std::ofstream(temp_.path() / "empty");
    EXPECT_EQ(Engine::ReadFile(temp_.path() / "empty"), std::string());
}

}  // namespace
