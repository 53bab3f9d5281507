/*
 * Runs the content builder over small source trees in a temporary folder and checks what lands on
 * disk, or how the build is refused. A test writes groups.json and assets under src, then builds
 * into a sibling folder such as out, where the results go into a subfolder named after the
 * version. Build lets exceptions through for checks on their type, while BuildError turns them
 * into text for checks on the wording. Builds within one test share sources and output, which the
 * tests on repeated and failed builds rely on.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/content-tool/ContentBuilder.h"
#include "engine/bundles/BundleArchive.h"
#include "engine/bundles/ContentDigest.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class ContentBuilderTest : public ::testing::Test {
protected:
    void Write(const std::string& relative, const std::string& text) {
        const fs::path path = temp_.path() / "src" / relative;
        // An ofstream does not create missing folders, so without this step a nested key such as
        // Assets/UI/x.txt would silently write nothing.
        fs::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so a build started
        // afterwards reads the complete text.
        std::ofstream(path, std::ios::binary) << text;
    }
    void WriteGroups(const std::string& groups) {
        Write("groups.json", R"({"remoteLoadPathPrefix": "http://ph", "groups": )" + groups + "}");
    }
    Engine::ContentCatalog Build(const std::string& out) {
        return ContentTool::ContentBuilder({temp_.path() / "src", temp_.path() / out, "2.0.0", "1.0.0"})
            .Build();
    }
    // The build's error text, or "" when it succeeded.
    std::string BuildError(const std::string& out, std::string version = "2.0.0",
                           std::string inpack = "1.0.0") {
        try {
            ContentTool::ContentBuilder({temp_.path() / "src", temp_.path() / out, version, inpack}).Build();
            return "";
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    vantle::test::TempDir temp_;
};

TEST_F(ContentBuilderTest, BuildsTheSameBytesTwiceWithCatalogHashAndFolderIndexes) {
    // Both groups match keys under Assets/UI/, because "lua" includes all of Assets/. Order
    // decides: "ui" is listed first and takes them, which leaves a.lua.bytes to "lua".
    WriteGroups(
        R"([{"name": "ui", "remote": true, "labels": ["Default"], "include": ["Assets/UI/"], "images": "Sprite"},
                    {"name": "lua", "labels": ["Lua"], "include": ["Assets/"]}])");
    Write("Assets/UI/title.txt", "Title");
    // The bytes are no PNG, so the Sprite type expected below has to come from the extension and
    // the group's "images" setting, not from decoding the picture.
    Write("Assets/UI/icon.png", "not really a png");
    Write("Assets/Scripts/a.lua.bytes", "return 1");
    const auto catalog = Build("one");
    Build("two");
    for (const auto& entry : fs::directory_iterator(temp_.path() / "one/2.0.0"))
        EXPECT_EQ(Read(entry.path()), Read(temp_.path() / "two/2.0.0" / entry.path().filename()))
            << entry.path();

    const fs::path folder = temp_.path() / "one/2.0.0";
    EXPECT_EQ(Read(folder / "catalog_1.0.0.hash"),
              Engine::ContentDigest::OfBytes(Read(folder / "catalog_1.0.0.json")));
    EXPECT_TRUE(fs::exists(folder / "index.html"));
    EXPECT_TRUE(fs::exists(temp_.path() / "one/index.html"));
    // The in-package version 1.0.0 names the catalog, while the build version 2.0.0 names the
    // output folder. A client can thus ask for the same catalog name across newer builds.
    EXPECT_EQ(catalog.remoteCatalogPath(), "http://ph/remoteLoadFolder/catalog_1.0.0");

    const auto* ui = catalog.FindBundle("ui");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->loadPath, "http://ph/remoteLoadFolder/" + ui->fileName());
    EXPECT_EQ(Engine::ContentDigest::OfFile(folder / ui->fileName()), ui->digest);
    // The last argument is a size limit: "Title" has five bytes, so 5 is just enough and 4 throws.
    EXPECT_EQ(Engine::BundleArchive::ReadEntry(folder / ui->fileName(), "Assets/UI/title.txt", 5), "Title");
    EXPECT_THROW(Engine::BundleArchive::ReadEntry(folder / ui->fileName(), "Assets/UI/title.txt", 4),
                 std::runtime_error);
    // Without "remote": true a bundle's load path is its bare file name; the remote one above gets
    // the prefix and remoteLoadFolder in front.
    EXPECT_EQ(catalog.FindBundle("lua")->loadPath, catalog.FindBundle("lua")->fileName());
    EXPECT_EQ(catalog.Locate("Assets/UI/icon.png").front().resourceType, "Sprite");
    EXPECT_EQ(catalog.Locate("Assets/Scripts/a.lua.bytes").front().bundle, "lua");  // first matching group
    for (const auto& asset : catalog.assets()) EXPECT_EQ(asset.contentId.size(), 32u);
}

TEST_F(ContentBuilderTest, RefusesAnAssetOutsideEveryGroup) {
    WriteGroups(R"([{"name": "ui", "include": ["Assets/UI/"]}])");
    Write("Assets/Other/x.txt", "x");
    EXPECT_THROW(Build("out"), std::runtime_error);
}

TEST_F(ContentBuilderTest, RefusesABrokenGroupsFile) {
    // The group has no "include" list, which is an error in groups.json itself, so the specific
    // exception type is expected here.
    WriteGroups(R"([{"name": "ui"}])");
    Write("Assets/UI/x.txt", "x");
    EXPECT_THROW(Build("out"), ContentTool::GroupsFileError);
}

TEST_F(ContentBuilderTest, TakesLinksOnlyToFilesInsideTheSourceUnderTheLinksOwnKey) {
    WriteGroups(R"([{"name": "ui", "include": ["Assets/"]}])");
    Write("Assets/UI/title.txt", "Title");
    std::ofstream(temp_.path() / "outside.txt") << "secret";
    fs::create_symlink(temp_.path() / "src/Assets/UI/title.txt", temp_.path() / "src/Assets/UI/alias.txt");
    const auto catalog = Build("ok");
    EXPECT_EQ(catalog.Locate("Assets/UI/alias.txt").size(), 1u);

    const std::vector<std::pair<fs::path, std::string>> refused{
        {temp_.path() / "outside.txt", "outside the content folder"},
        {temp_.path(), "links to a folder"},
        {temp_.path() / "src/Assets/UI", "links to a folder"},
        {temp_.path() / "gone.txt", "dangling"}};
    for (const auto& [target, reason] : refused) {
        const fs::path link = temp_.path() / "src/Assets/UI/link.txt";
        // Removes the link, not its target, and does nothing on the first pass. It has to come
        // first because create_symlink fails when the name is taken.
        fs::remove(link);
        fs::create_symlink(target, link);
        EXPECT_NE(BuildError("out").find(reason), std::string::npos) << target << ": " << BuildError("out");
    }
    // The earlier good build went to "ok", so a version folder under "out" could only come from
    // one of the refused builds.
    EXPECT_FALSE(fs::exists(temp_.path() / "out" / "2.0.0"));
}

TEST_F(ContentBuilderTest, RefusesIncludesThatReachOutOrMatchEverything) {
    Write("Assets/UI/x.txt", "x");
    // An empty include would be a prefix of any key, and "UI/" does not start at Assets/. The
    // entries with dots or a doubled slash do start with Assets/, so a check of the beginning
    // alone would let them pass.
    for (const char* include :
         {"", "../", "Assets/../", "Assets/./UI/", "Assets//UI/", "UI/", "Assets\\UI"}) {
        WriteGroups(std::string(R"([{"name": "ui", "include": [")") + include + R"("]}])");
        EXPECT_THROW(Build("out"), ContentTool::GroupsFileError) << include;
    }
}

TEST_F(ContentBuilderTest, GroupsFileErrorsSayWhatAndWhere) {
    Write("Assets/UI/x.txt", "x");
    // In the last case the brace that closes too early stands at offset 49, counted from zero,
    // right after the opening bracket at 48.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"remoteLoadPathPrefix": "http://ph", "groups": [], "grups": 1})", "unknown key \"grups\""},
        {R"({"remoteLoadPathPrefix": "http://ph", "groups": [{"name": "ui", "includes": ["Assets/"]}]})",
         "groups[0]: unknown key \"includes\""},
        {R"({"remoteLoadPathPrefix": "http://ph", "groups": [})", "offset 49"}};
    for (const auto& [json, reason] : cases) {
        Write("groups.json", json);
        EXPECT_NE(BuildError("out").find(reason), std::string::npos) << BuildError("out");
    }
}

TEST_F(ContentBuilderTest, RefusesVersionsThatAreNotPlainNames) {
    WriteGroups(R"([{"name": "ui", "include": ["Assets/"]}])");
    Write("Assets/UI/x.txt", "x");
    for (const char* version : {"", ".", "..", "../escape", "a/b", "/abs", "a\\b", "1.0 beta"}) {
        // The output is out/inner rather than out, so that a version like "../escape" would land
        // in out/escape, where the check after the loop finds it.
        EXPECT_NE(BuildError("out/inner", version).find("--version"), std::string::npos) << version;
        EXPECT_NE(BuildError("out/inner", "2.0.0", version).find("--inpack-version"), std::string::npos)
            << version;
    }
    EXPECT_FALSE(fs::exists(temp_.path() / "out"));
    // Dots, dashes, underscores and plus signs are allowed. This build creates the output folder,
    // so it has to follow the check that nothing exists there.
    EXPECT_EQ(BuildError("out/inner", "1.34.2-rc_1+b7", "1.34.0"), "");
}

// A file-size limit makes the archive write fail half-way, as a full disk would.
TEST_F(ContentBuilderTest, AFailedBuildLeavesThePreviousBuildAndNoHalfWrittenFolder) {
    WriteGroups(R"([{"name": "ui", "include": ["Assets/"]}])");
    Write("Assets/UI/x.txt", "first");
    Build("out");
    const std::string catalog = Read(temp_.path() / "out/2.0.0/catalog_1.0.0.json");
    std::string noise(256 * 1024, '\0');
    std::uint32_t state = 1;
    // Pseudo-random bytes hardly compress, so the 256 KiB stay above the 64 KiB limit even in a
    // compressed archive. The top byte is taken because the low bits of such a generator repeat
    // quickly. From state 1 the next state is 1015568748, whose top byte is 60. The fixed seed
    // gives the same file on each run.
    for (char& c : noise) c = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
    Write("Assets/UI/noise.txt", noise);

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the builder can report.
    const auto handler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers just the soft limit. An unprivileged process could not raise a lowered hard limit
    // again, and the restore below would fail.
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    // BuildError catches the exception, so control reaches the two restoring calls before any
    // check prints or reads files.
    const std::string error = BuildError("out");
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, handler);

    EXPECT_NE(error.find("Cannot write"), std::string::npos) << error;
    EXPECT_EQ(Read(temp_.path() / "out/2.0.0/catalog_1.0.0.json"), catalog);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temp_.path() / "out"))
        left.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no fixed order, so the names are sorted before the
    // comparison. A leftover temporary folder would show up as an extra name.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"2.0.0", "index.html"}));
}

}  // namespace
