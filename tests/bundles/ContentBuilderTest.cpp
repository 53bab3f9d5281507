#include <gtest/gtest.h>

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
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void WriteGroups(const std::string& groups) {
        Write("groups.json", R"({"remoteLoadPathPrefix": "http://ph", "groups": )" + groups + "}");
    }
    Engine::ContentCatalog Build(const std::string& out) {
        return ContentTool::ContentBuilder({temp_.path() / "src", temp_.path() / out, "2.0.0", "1.0.0"})
            .Build();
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
    WriteGroups(
        R"([{"name": "ui", "remote": true, "labels": ["Default"], "include": ["Assets/UI/"], "images": "Sprite"},
                    {"name": "lua", "labels": ["Lua"], "include": ["Assets/"]}])");
    Write("Assets/UI/title.txt", "Title");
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
    EXPECT_EQ(catalog.remoteCatalogPath(), "http://ph/remoteLoadFolder/catalog_1.0.0");

    const auto* ui = catalog.FindBundle("ui");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->loadPath, "http://ph/remoteLoadFolder/" + ui->fileName());
    EXPECT_EQ(Engine::ContentDigest::OfFile(folder / ui->fileName()), ui->digest);
    EXPECT_EQ(Engine::BundleArchive::ReadEntry(folder / ui->fileName(), "Assets/UI/title.txt", 5), "Title");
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
    WriteGroups(R"([{"name": "ui"}])");
    Write("Assets/UI/x.txt", "x");
    EXPECT_THROW(Build("out"), ContentTool::GroupsFileError);
}

}  // namespace
