/*
 * Packs and unpacks real archives in a temporary folder and checks the result from the outside.
 * Archives come either from CreateZip or from WriteZip, which can store names, modes and
 * uncompressed data that the tests choose freely. UnZip then runs on them, and ReadZip, ListTree
 * and the unzip tool show what ended up in the archive or on disk. The refusal tests look at the
 * folder listing as well as the return value, because a refused archive must leave no trace.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <ctime>
#include <fstream>
#include <span>

#include "engine/core/FileUtil.h"
#include "shell/foundation/Crc32.h"
#include "shell/lua/ZipHelper.h"
#include "tests/remote_code/ZipFixtures.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;
using vantle::test::ListTree;
using vantle::test::ReadZip;
using vantle::test::RunCommand;
using vantle::test::WriteZip;
using vantle::test::ZipFixtureEntry;

// Creates the parent folders first, because an ofstream does not make them. The stream is a
// temporary that closes at the end of its statement, so the bytes can be read back by the next
// call. Binary mode keeps the size exact, and an existing file is replaced.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Uses the shell's own CRC class, so comparing the result with the value libzip reads checks two
// separate implementations against each other.
std::uint32_t CrcOf(const std::string& text) {
    Crc32 crc;
    crc.Update(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return crc.Value();
}

class ZipHelperTest : public ::testing::Test {
protected:
    // A raw script folder with a nested module, a file the ".lua" filter leaves out and one whose
    // name only continues after ".lua".
    fs::path MakeScripts() {
        const fs::path raw = temp_ / "LuaRaw";
        Write(raw / "Main.lua", "return 'main'");
        // 3000 repeated bytes plus the 13 of the return statement make 3013 bytes of very
        // compressible text, in a folder two levels down.
        Write(raw / "UI/Panels/Shop.lua", std::string(3000, 'x') + "return 'shop'");
        Write(raw / "notes.txt", "not a script");
        Write(raw / "Old.lua.bak", "return 'old'");
        return raw;
    }

    // GoogleTest builds a new fixture object for each test, so files made by one test are not in
    // the folder of the next.
    vantle::test::TempDir temp_;
};

TEST_F(ZipHelperTest, PacksRelativeNamesThePackingTimeSizesAndCrcsAtLevelSix) {
    const fs::path raw = MakeScripts();
    const fs::path archive = temp_ / "Lua.zip";
    // The clock is read on both sides of the packing, so entry times are checked against a window
    // and not an exact second.
    const std::time_t before = std::time(nullptr);
    ZipHelper::CreateZip(raw.string(), archive.string(), ".lua");
    const std::time_t after = std::time(nullptr);

    const auto entries = ReadZip(archive);
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        names.push_back(entry.name);
        // The entry name is joined to raw to find its source, so this lookup also depends on names
        // being relative to the packed folder.
        const std::string original = *Engine::ReadFile(raw / entry.name);
        EXPECT_EQ(entry.data, original) << entry.name;
        EXPECT_EQ(entry.size, original.size()) << entry.name;
        EXPECT_EQ(entry.crc, CrcOf(original)) << entry.name;
        EXPECT_EQ(entry.method, ZIP_CM_DEFLATE) << entry.name;
        // Zip times have a resolution of two seconds.
        EXPECT_GE(entry.mtime, before - 2) << entry.name;
        EXPECT_LE(entry.mtime, after + 2) << entry.name;
    }
    // Old.lua.bak is in and notes.txt is out, so the filter accepts ".lua" inside a name and not
    // just at its end. The order of the entries is left open.
    EXPECT_THAT(names, UnorderedElementsAre("Main.lua", "UI/Panels/Shop.lua", "Old.lua.bak"));

    // The standard tool reads it: CRCs check, and every entry is deflated at the normal level.
    const auto test = RunCommand("unzip -t '" + archive.string() + "'");
    EXPECT_EQ(test.exitCode, 0) << test.output;
    EXPECT_THAT(test.output, HasSubstr("No errors detected"));
    const auto verbose = RunCommand("unzip -v '" + archive.string() + "'");
    for (const std::string& name : names)
        EXPECT_THAT(verbose.output, testing::ContainsRegex("Defl:N .*" + name));
}

TEST_F(ZipHelperTest, PackingNothingOrAMissingFolderIsAnError) {
    fs::create_directories(temp_ / "empty");
    // No filter is passed here, so an empty result comes from the folder and not from names that
    // were filtered away.
    EXPECT_THROW(ZipHelper::CreateZip((temp_ / "empty").string(), (temp_ / "a.zip").string()),
                 std::runtime_error);
    EXPECT_THROW(ZipHelper::CreateZip((temp_ / "none").string(), (temp_ / "a.zip").string()),
                 std::runtime_error);
    // Both calls name the same a.zip, so one check shows that neither left an archive behind.
    EXPECT_FALSE(fs::exists(temp_ / "a.zip"));
}

TEST_F(ZipHelperTest, UnpacksNestedFoldersIntoTheArchivesSiblingAndReplacesFilesOfTheSameName) {
    const fs::path raw = MakeScripts();
    const fs::path archive = temp_ / "device" / "Lua.zip";
    fs::create_directories(archive.parent_path());
    // The trailing slash must not change the entry names. With no filter, notes.txt is packed too,
    // which is why it appears in the listing below.
    ZipHelper::CreateZip(raw.string() + "/", archive.string());
    // Placed before unpacking: Main.lua has a matching entry and must be replaced, while Kept.lua
    // has none and must survive.
    Write(temp_ / "device/Lua/Main.lua", "return 'stale'");
    Write(temp_ / "device/Lua/Kept.lua", "return 'kept'");

    ASSERT_TRUE(ZipHelper::UnZip(archive.string()));
    // The target is the archive's path without its extension, so device/Lua.zip fills device/Lua.
    // In the sorted list "Lua.zip" comes before "Lua/Kept.lua" because '.' is the character just
    // before '/'.
    EXPECT_THAT(ListTree(temp_ / "device"),
                ElementsAre("Lua", "Lua.zip", "Lua/Kept.lua", "Lua/Main.lua", "Lua/Old.lua.bak", "Lua/UI",
                            "Lua/UI/Panels", "Lua/UI/Panels/Shop.lua", "Lua/notes.txt"));
    EXPECT_EQ(*Engine::ReadFile(temp_ / "device/Lua/Main.lua"), "return 'main'");
    EXPECT_EQ(*Engine::ReadFile(temp_ / "device/Lua/UI/Panels/Shop.lua"),
              *Engine::ReadFile(raw / "UI/Panels/Shop.lua"));

    // An explicit target receives the entries directly, with no extra Lua folder in between.
    ASSERT_TRUE(ZipHelper::UnZip(archive.string(), (temp_ / "elsewhere").string()));
    EXPECT_TRUE(fs::is_regular_file(temp_ / "elsewhere/UI/Panels/Shop.lua"));
}

TEST_F(ZipHelperTest, HostileEntriesRefuseTheWholeArchiveWithNothingWritten) {
    const fs::path outside = temp_ / "outside";
    fs::create_directories(outside);
    const ZipFixtureEntry good{"good.lua", "return 'good'", {}, false};
    // Each case pairs one bad entry with the part of the message that must name its reason. With
    // the target at in/Lua, "UI/../../../outside/escaped.lua" climbs from in/Lua/UI to the
    // temporary folder and then enters outside. A backslash has to count as a separator as well.
    const std::vector<std::pair<ZipFixtureEntry, std::string>> cases = {
        {{"../escaped.lua", "x", {}, false}, "leaves the target folder"},
        {{"UI/../../../outside/escaped.lua", "x", {}, false}, "leaves the target folder"},
        {{"..\\escaped.lua", "x", {}, false}, "leaves the target folder"},
        {{(outside / "absolute.lua").string(), "x", {}, false}, "is an absolute path"},
        {{"link", outside.string(), S_IFLNK | 0777, false}, "is a symbolic link"},
        {{"tty", "", S_IFCHR | 0666, false}, "is a device or special file"},
        {{"pipe", "", S_IFIFO | 0666, false}, "is a device or special file"},
    };
    for (const auto& [hostile, reason] : cases) {
        const fs::path archive = temp_ / "in" / "Lua.zip";
        fs::create_directories(archive.parent_path());
        // The bad entry sits between two plain ones. Checking entries while writing them would
        // already have left good.lua on disk, and link/escaped.lua would land in outside if the
        // link entry had been created first.
        WriteZip(archive, {good, hostile, {"link/escaped.lua", "x", {}, false}});
        std::string error;
        EXPECT_FALSE(ZipHelper::UnZip(archive.string(), "", &error)) << hostile.name;
        EXPECT_THAT(error, HasSubstr(reason)) << hostile.name;
        // With only the archive listed, not even an empty Lua folder was made, so each round
        // starts from the same state.
        EXPECT_THAT(ListTree(temp_ / "in"), ElementsAre("Lua.zip")) << hostile.name;  // not even good.lua
        EXPECT_THAT(ListTree(outside), ElementsAre()) << hostile.name;
        // A single ".." from in/Lua ends in the folder "in", which the listing above covers. This
        // looks one level higher.
        EXPECT_FALSE(fs::exists(temp_ / "escaped.lua")) << hostile.name;
    }
}

TEST_F(ZipHelperTest, ABrokenArchiveLeavesNothingHalfWritten) {
    const fs::path archive = temp_ / "Lua.zip";
    const std::string marker(64, 'M');
    // second.lua is stored uncompressed so that its 64 marker bytes can be found in the raw file
    // and damaged there.
    WriteZip(archive, {{"first.lua", "return 1", {}, false}, {"second.lua", marker, {}, true}});
    std::string bytes = *Engine::ReadFile(archive);
    // One byte is changed in place, so the length and the archive's directory stay valid and the
    // fault shows only when the data is read.
    bytes[bytes.find(marker) + 10] = 'X';  // the data no longer matches its CRC-32
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;

    std::string error;
    EXPECT_FALSE(ZipHelper::UnZip(archive.string(), "", &error));
    EXPECT_THAT(error, HasSubstr("second.lua"));
    // first.lua is intact and comes before the damaged entry, yet it must not remain either.
    EXPECT_THAT(ListTree(temp_.path()), ElementsAre("Lua.zip"));

    Write(temp_ / "text.zip", "not an archive");
    // UnZip reports unusable input through its return value, unlike CreateZip, which throws. The
    // error argument can be left out.
    EXPECT_FALSE(ZipHelper::UnZip((temp_ / "text.zip").string()));
    EXPECT_FALSE(ZipHelper::UnZip((temp_ / "missing.zip").string()));
    EXPECT_FALSE(ZipHelper::UnZip(""));
    EXPECT_THAT(ListTree(temp_.path()), ElementsAre("Lua.zip", "text.zip"));
}

TEST_F(ZipHelperTest, ALinkAlreadyInTheTargetIsNotWrittenThrough) {
    const fs::path outside = temp_ / "outside";
    fs::create_directories(outside);
    fs::create_directories(temp_ / "Lua");
    // The entry name "UI/Shop.lua" is harmless in itself. What makes it escape is the link already
    // on disk, so checking names alone would not catch this.
    fs::create_directory_symlink(outside, temp_ / "Lua" / "UI");
    WriteZip(temp_ / "Lua.zip", {{"UI/Shop.lua", "return 'shop'", {}, false}});

    std::string error;
    EXPECT_FALSE(ZipHelper::UnZip((temp_ / "Lua.zip").string(), "", &error));
    EXPECT_THAT(error, HasSubstr("is a link"));
    EXPECT_THAT(ListTree(outside), ElementsAre());
}

}  // namespace
