// The writable data folder and the paths below it.
#include <gtest/gtest.h>

#include "shell/assets/PathHelper.h"
#include "tests/support/EngineFixture.h"

namespace {

class PathHelperFolderTest : public vantle::test::EngineFixture {};

TEST_F(PathHelperFolderTest, FoldersEndWithASlash) {
    // This check has to come before StartEngine(), because the folder is known only once the
    // engine runs.
    EXPECT_EQ(PathHelper::GetWritablePath(), "") << "no engine, no folder";
    StartEngine();
    EXPECT_EQ(PathHelper::GetWritablePath(), dataDir_.string() + "/");
    EXPECT_EQ(PathHelper::GetCdnPath(), dataDir_.string() + "/cdn/");
}

TEST(PathHelperExtensionTest, LastSegmentOnly) {
    // The extension runs from the last dot of the last segment, dot included: archive.tar.gz gives
    // .gz. The dot in dir.d/file belongs to a folder, so it gives nothing, and neither does a
    // closing dot.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b/file.txt", ".txt"},
        {"archive.tar.gz", ".gz"},
        {"noext", ""},
        {"dir.d/file", ""},
        {"trailing.", ""},
        {".hidden", ".hidden"},
        {"cdn/x.bytes", ".bytes"},
        {"", ""},
    };
    for (const auto& [input, extension] : cases)
        EXPECT_EQ(PathHelper::GetExtension(input), extension) << input;
}

}  // namespace
