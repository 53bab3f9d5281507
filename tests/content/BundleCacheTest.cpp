/*
 * Checks how AddressableManager reports and clears what is stored on the device, and the small
 * version and text helpers beside it. The cache tests write files straight into the bundle and
 * catalog folders below dataDir_, then call the static functions and compare their summaries,
 * sizes and what is left on disk. The manager's static state is reset before the engine starts and
 * again on destruction, so one test does not leak into the next. The version and size tests at the
 * end need no engine and use plain tables.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "shell/content/AddressableManager.h"
#include "shell/content/BundleCacheInventory.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {
namespace {

namespace fs = std::filesystem;

class BundleCacheTest : public EngineFixture {
protected:
    // The resets come first so that the engine starts on fresh static state.
    BundleCacheTest() {
        ProjectConfig::ResetForTests();
        AddressableManager::ResetForTests();
        StartEngine();
    }
    ~BundleCacheTest() override { AddressableManager::ResetForTests(); }

    fs::path Bundles() const { return dataDir_ / "ContentBundles"; }
    fs::path Catalogs() const { return dataDir_ / "ContentCatalogs"; }
    static void Write(const fs::path& file, std::size_t bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << std::string(bytes, 'x');
    }
    // The records of the summary after its leading total, as a set (the listing has no order).
    static std::set<std::string> Records(const std::string& summary) {
        std::set<std::string> records;
        // Skips the total and takes the text up to each following comma.
        // "2160,0a1b_ff00:2048,c2d3_beef:100," starts at index 5 and gives two records; "0," gives
        // none. Text after the last comma is dropped, so the summary has to end with one.
        std::size_t start = summary.find(',') + 1;
        for (std::size_t comma; (comma = summary.find(',', start)) != std::string::npos; start = comma + 1)
            records.insert(summary.substr(start, comma - start));
        return records;
    }
};

// The total and the listing follow different rules. All four files count, 2048 + 100 + 7 + 5 =
// 2160, but a record needs a __data file below a folder with a hexadecimal name, so two remain.
TEST_F(BundleCacheTest, ListsBundleDataFilesAndSumsEveryByteBelowTheRoot) {
    EXPECT_EQ(AddressableManager::GetCachedAssetBundleInfo(), "0,");
    Write(Bundles() / "0a1b" / "ff00" / "__data", 2048);
    Write(Bundles() / "c2d3" / "beef" / "__data", 100);
    Write(Bundles() / "c2d3" / "beef" / "download.part", 7);  // counted, not listed
    Write(Bundles() / "not-hex" / "beef" / "__data", 5);
    const std::string summary = AddressableManager::GetCachedAssetBundleInfo();
    EXPECT_TRUE(summary.starts_with("2160,")) << summary;
    EXPECT_TRUE(summary.ends_with(","));
    EXPECT_EQ(Records(summary), (std::set<std::string>{"0a1b_ff00:2048", "c2d3_beef:100"}));
    std::vector<CachedAssetBundleInfo> bundles;
    AddressableManager::GetCachedAssetBundles(bundles);
    EXPECT_EQ(bundles.size(), 2u);
    EXPECT_EQ(AddressableManager::GetCachedAssetBundlesSize(), 2160);
    // The log line gives megabytes, and 2160 bytes show as 0MB.
    EXPECT_TRUE(Logged("Cache " + Bundles().string() + ": 0MB"));
}

TEST_F(BundleCacheTest, ACacheAboveTwoGibibytesKeepsA64BitSummary) {
    const std::uint64_t size = 1536ull << 20;  // 1.5 GiB each, sparse
    for (const char* name : {"aa", "bb"}) {
        const fs::path file = Bundles() / name / "01" / "__data";
        fs::create_directories(file.parent_path());
        // resize_file works on an existing file, so an empty one is created first and then
        // extended without writing its contents.
        std::ofstream(file, std::ios::binary).close();
        fs::resize_file(file, size);
    }
    // Two files of 1610612736 bytes make 3221225472, which is above the signed 32-bit maximum of
    // 2147483647. The text summary must show that sum unchanged, while the int result is
    // 3221225472 - 4294967296 = -1073741824.
    const std::string summary = AddressableManager::GetCachedAssetBundleInfo();
    EXPECT_TRUE(summary.starts_with(std::to_string(2 * size) + ",")) << summary;
    EXPECT_EQ(Records(summary), (std::set<std::string>{"aa_01:1610612736", "bb_01:1610612736"}));
    // the 32-bit size wraps as a 32-bit int does: 3 GiB reads as -1 GiB
    EXPECT_EQ(AddressableManager::GetCachedAssetBundlesSize(), -1073741824);
}

TEST_F(BundleCacheTest, FindsTheLatestCatalogAndDeletesCatalogsByVersion) {
    EXPECT_EQ(AddressableManager::GetLatestVersionInCache(), "");
    // Nothing has been written yet, so there is no catalog to delete: the lookup answers with an
    // empty string, but deletion throws.
    EXPECT_THROW(AddressableManager::DeleteCatalogCache("1.33.0"), std::runtime_error);
    // 1.9.9 would win over 1.34.0 if versions were compared as text, and settings.hash is a .hash
    // file without a version in its name. Neither may be picked as the latest.
    for (const char* file : {"catalog_1.33.0.hash", "catalog_1.33.0.json", "catalog_1.34.0.hash",
                             "catalog_1.34.0.json", "catalog_1.9.9.hash", "settings.hash"})
        Write(Catalogs() / file, 4);
    EXPECT_EQ(AddressableManager::GetLatestVersionInCache(), "1.34.0");
    AddressableManager::DeleteCatalogCache("1.33.0");
    EXPECT_FALSE(fs::exists(Catalogs() / "catalog_1.33.0.hash"));
    EXPECT_FALSE(fs::exists(Catalogs() / "catalog_1.33.0.json"));
    EXPECT_TRUE(fs::exists(Catalogs() / "catalog_1.34.0.hash"));
    EXPECT_TRUE(fs::exists(Catalogs() / "catalog_1.34.0.json"));
    // An empty version means everything in the folder, including settings.hash, which belongs to
    // no version. The folder itself stays, since is_empty throws on a missing path.
    AddressableManager::DeleteCatalogCache("");
    EXPECT_TRUE(fs::is_empty(Catalogs()));
}

TEST_F(BundleCacheTest, ClearCacheRemovesBundlesAndCatalogsAndIsQuietOnAnEmptyDevice) {
    EXPECT_NO_THROW(AddressableManager::ClearCache());
    Write(Bundles() / "aa" / "01" / "__data", 10);
    Write(Catalogs() / "catalog_1.34.0.hash", 4);
    AddressableManager::ClearCache();
    // The two folders end differently: the bundle root is kept and emptied, the catalog folder is
    // removed.
    EXPECT_TRUE(fs::is_empty(Bundles()));
    EXPECT_FALSE(fs::exists(Catalogs()));
    EXPECT_TRUE(LinesOfType(Engine::LogType::Error).empty());
}

TEST(ContentVersionTest, ComparesComponentByComponent) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Components compare as numbers, so 10 is above 9 and 3 is below 10. When one version is the
    // beginning of the other, the shorter is lower ("1.2" before "1.2.0"), and components that are
    // not numbers still have an order.
    for (const Case& c :
         {Case{"1.10.0", "1.9.5", 1}, Case{"1.34.0", "1.34.0", 0}, Case{"1.2.3", "1.2.10", -1},
          Case{"1.2", "1.2.0", -1}, Case{"2", "1.9.9", 1}, Case{"", "", 0}, Case{"1.a.0", "1.b.0", -1}}) {
        const int order = AddressableManager::CompareVersion(c.a, c.b);
        // Reduces the result to -1, 0 or 1, because only its sign is checked: 5 would give 1 - 0 =
        // 1 and -5 would give 0 - 1 = -1.
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " vs " << c.b;
    }
    // Each text comes with a start and a length, so "x10" from 1 for 2 characters is "10", which
    // is above "9" as a number. A length past the end of the text throws instead of being cut.
    EXPECT_EQ(AddressableManager::Compare("x10", 1, 2, "9", 0, 1), 1);
    EXPECT_THROW(AddressableManager::Compare("1", 0, 5, "1", 0, 1), std::out_of_range);
}

TEST(DownloadSizeTextTest, FormatsSizesAndLabelLists) {
    struct Case {
        double bytes;
        double value;
        const char* unit;
    };
    // The unit changes only above 1048576 bytes: exactly that many are still 1024 KB, one more is
    // MB. 1048577 / 1048576 is slightly over 1 and is expected as 1, so the value is rounded. Zero
    // is shown in KB.
    for (const Case& c : {Case{512, 0.5, "KB"}, Case{1572864, 1.5, "MB"}, Case{1048576, 1024, "KB"},
                          Case{1048577, 1, "MB"}, Case{0, 0, "KB"}, Case{1126.4, 1.1, "KB"}}) {
        std::string unit;
        EXPECT_DOUBLE_EQ(AddressableManager::GetFormattedDownloadSize(c.bytes, unit), c.value) << c.bytes;
        EXPECT_EQ(unit, c.unit) << c.bytes;
    }
    // Each label is followed by the separator, the last one too, and an empty list gives an empty
    // string.
    EXPECT_EQ(AddressableManager::GetTypeListString({"Default", "Lua"}), "Default, Lua, ");
    EXPECT_EQ(AddressableManager::GetTypeListString({}), "");
}

}  // namespace
}  // namespace vantle::test
