/*
 * Tests json.dump and json.load on real files in a temporary folder that belongs to the test. Lua
 * gets the folder's path as the global `folder`, and the C++ side reads and writes the same files
 * directly. The tests cover the round trip, the replacement of an older file, and failures, which
 * must leave the target untouched and no `.tmp` file behind.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/lua_json/LuaJsonFixture.h"
#include "tests/support/TempDir.h"

namespace LuaJsonTests {
namespace {

class FileTest : public LuaJsonFixture {
  protected:
    FileTest() { SetGlobalString("folder", folder_.path().string()); }

    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void Write(const std::filesystem::path& path, const std::string& bytes) {
        // The unnamed stream is destroyed at the end of the statement, so the bytes are flushed
        // and the file is closed before Lua opens it.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    vantle::test::TempDir folder_;
};

TEST_F(FileTest, DumpWritesWhatEncodeGivesAndLoadReadsItBack) {
    // `doc` and `options` are globals because the later Run calls are separate chunks and would
    // not see locals.
    Run(R"(
        doc = {name = 'save', level = 12, big = math.maxinteger, ratio = 0.25, items = {}, flags = json.array()}
        options = {pretty = true, sort_keys = true}
        json.dump(doc, folder .. '/save.json', options)
    )");
    EXPECT_EQ(Read(folder_ / "save.json"), Run("return json.encode(doc, options)"));
    EXPECT_EQ(Run("return same(json.load(folder .. '/save.json'), doc)"), "true");
    // `flags` was an empty json.array(), and no option is given here, so the loaded table must
    // itself still be marked as an array.
    EXPECT_EQ(Run("return json.encode(json.load(folder .. '/save.json').flags)"), "[]");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "save.json.tmp"));
}

TEST_F(FileTest, DumpReplacesAnOlderFile) {
    // The old text is longer than the new one: writing over it without cutting it off would leave
    // a tail after [1,2].
    Write(folder_ / "state.json", R"({"old": true, "padding": "a much longer text than the new content"})");
    Run("json.dump({1, 2}, folder .. '/state.json')");
    EXPECT_EQ(Read(folder_ / "state.json"), "[1,2]");
}

TEST_F(FileTest, AFailedDumpLeavesTheFileAsItWas) {
    Write(folder_ / "keep.json", "[1]");
    EXPECT_EQ(Fail("json.dump({print}, folder .. '/keep.json')"),
              "rapidjson.dump: cannot encode a value of type function");
    EXPECT_EQ(Read(folder_ / "keep.json"), "[1]");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "keep.json.tmp"));

    // The message names the temporary file, which is created next to the target, so a missing
    // folder already fails there.
    const std::string missing = (folder_ / "no-such-folder" / "x.json").string();
    EXPECT_EQ(Fail("json.dump({}, folder .. '/no-such-folder/x.json')"),
              "rapidjson.dump: cannot create " + missing + ".tmp: No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "no-such-folder"));
}

TEST_F(FileTest, LoadErrorsNameTheFile) {
    const std::string missing = (folder_ / "missing.json").string();
    EXPECT_EQ(Fail("json.load(folder .. '/missing.json')"), "rapidjson.load: cannot read '" + missing + "'");

    Write(folder_ / "broken.json", "[1 2]");
    const std::string broken = (folder_ / "broken.json").string();
    EXPECT_EQ(Fail("json.load(folder .. '/broken.json')"),
              "rapidjson.load: " + broken + ": expected ',' or ']' in an array at offset 3");
}

}  // namespace
}  // namespace LuaJsonTests
