// DataResource: the seven tables in order, the stop at the first failure, and the tables loaded from
// content built by the content tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "apps/content-tool/ContentBuilder.h"
#include "engine/bundles/ContentSystem.h"
#include "shell/foundation/CrashReportLog.h"
#include "shell/startup/ContentDataConfigSource.h"
#include "shell/startup/DataConfigSource.h"
#include "shell/startup/DataResource.h"
#include "shell/startup/ResConfigList.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {
namespace {

namespace fs = std::filesystem;

using TableHandle = Engine::ContentHandle<std::shared_ptr<ResConfigList>>;

// Answers each key on a later frame (as the content system does): a table named after the key, or a
// failure for the keys in `failing`.
class FakeSource : public DataConfigSource {
public:
    // Only records the request. The returned handle and the one in `pending` share one operation,
    // so finishing it in AnswerAll() also finishes it for the caller.
    TableHandle Load(const std::string& key) override {
        keys.push_back(key);
        auto handle = std::make_shared<Engine::ContentOperation<std::shared_ptr<ResConfigList>>>();
        pending.push_back({key, handle});
        return handle;
    }
    void AnswerAll() {
        // Finishing a handle can make the loader ask for its next table at once, which appends to
        // `pending`. Moving the list out first keeps this loop's iterators valid and leaves the
        // new request for the next call.
        auto answering = std::move(pending);
        pending.clear();
        for (auto& [key, handle] : answering) {
            if (failing.contains(key))
                handle->FailWith(std::make_exception_ptr(std::runtime_error("bundle missing")));
            else
                handle->Succeed(std::make_shared<ResConfigList>(key));
        }
    }

    // Keys in the order asked for. Answering does not remove them, so a test that loads twice has
    // to clear the list in between.
    std::vector<std::string> keys;
    std::set<std::string> failing;
    std::vector<std::pair<std::string, TableHandle>> pending;
};

// The source, the table map and the crash log sink are static state that outlives a test, so the
// constructor sets them up and the destructor puts them back.
class DataResourceTest : public EngineFixture {
protected:
    DataResourceTest() {
        StartEngine();
        DataResource::ConfigMap().clear();
        DataResource::SetSource(source_);
        CrashReportLog::Install([this](const std::string& line) { crashLog_.push_back(line); });
    }
    ~DataResourceTest() override {
        // The sink captured `this`, so it has to be removed before crashLog_ is destroyed.
        CrashReportLog::Install(nullptr);
        DataResource::SetSource(nullptr);
        DataResource::ConfigMap().clear();
    }

    // Answers loads one at a time, as they are asked for, until the whole load is done.
    bool Run(const Engine::ContentHandle<bool>& load) {
        // Each pass answers what is outstanding, and the loader asks for one table at a time, so
        // seven tables take seven passes. The bound of 20 ends the loop if a load never finishes.
        for (int i = 0; i < 20 && !load->isDone(); ++i) source_->AnswerAll();
        // True means the load ran to its end, not that the tables arrived: a failed table still
        // gives a succeeded operation whose result() is false.
        return load->isDone() && load->status() == Engine::OperationStatus::Succeeded;
    }

    // Shared with DataResource, so the test can still read the keys and set failures after handing
    // it over.
    std::shared_ptr<FakeSource> source_ = std::make_shared<FakeSource>();
    std::vector<std::string> crashLog_;
};

std::vector<std::string> AllKeys() {
    std::vector<std::string> keys;
    for (const auto name : DataResource::kConfigNames) keys.push_back(DataResource::KeyOf(name));
    return keys;
}

TEST_F(DataResourceTest, LoadsTheSevenTablesInOrderIntoTheMap) {
    const auto load = DataResource::LoadDataConfig();
    EXPECT_EQ(source_->keys.size(), 1u);  // one after the other, not side by side
    ASSERT_TRUE(Run(load));
    EXPECT_TRUE(load->result());
    EXPECT_EQ(source_->keys, AllKeys());
    EXPECT_EQ(source_->keys.front(), "Assets/DataConfig/UIPrefabConfig.asset");
    ASSERT_EQ(DataResource::ConfigMap().size(), 7u);
    EXPECT_EQ(DataResource::ConfigMap().at("MapConfig")->name(), "Assets/DataConfig/MapConfig.asset");
    EXPECT_TRUE(Logged("DataResource loading Assets/DataConfig/ScenePrefabConfig.asset"));
    // Each table's loading line also goes to the crash log, one for each of the seven.
    EXPECT_EQ(crashLog_.size(), 7u);
    EXPECT_EQ(crashLog_.front(), "DataResource loading Assets/DataConfig/UIPrefabConfig.asset");
}

TEST_F(DataResourceTest, StopsAtTheFirstTableThatFailsAndKeepsWhatLoaded) {
    // A complete first load fills the map, so the second one can show which entries are replaced
    // and which stay.
    ASSERT_TRUE(Run(DataResource::LoadDataConfig()));
    const auto firstShop = DataResource::ConfigMap().at("UIPrefabConfig");

    source_->keys.clear();
    // This table is third in the order, so the second load asks for two good keys and this one,
    // then stops: 3 keys.
    source_->failing = {"Assets/DataConfig/TextAssetConfig.asset"};
    const auto load = DataResource::LoadDataConfig();
    ASSERT_TRUE(Run(load));
    EXPECT_FALSE(load->result());
    EXPECT_EQ(source_->keys.size(), 3u);  // the four later tables are not asked for
    // firstShop keeps the old table alive, so the new one cannot have the same address and the
    // pointers must differ.
    EXPECT_NE(DataResource::ConfigMap().at("UIPrefabConfig"), firstShop);  // replaced
    EXPECT_EQ(DataResource::ConfigMap().size(), 7u);                        // older entries stay
    const auto errors = LinesOfType(Engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "DataResource load config assets failed exception: "
                                 "Assets/DataConfig/TextAssetConfig.asset");
    // The cause is not part of the error message compared above, but it must still reach the log.
    EXPECT_TRUE(Logged("bundle missing"));
}

TEST_F(DataResourceTest, WithoutASourceTheFirstTableFails) {
    DataResource::SetSource(nullptr);
    const auto load = DataResource::LoadDataConfig();
    // There is no request to wait for, so the load is already done when it returns and needs no
    // Run().
    ASSERT_TRUE(load->isDone());
    EXPECT_FALSE(load->result());
    EXPECT_TRUE(Logged("DataResource load config assets failed exception: Assets/DataConfig/UIPrefabConfig.asset"));
    EXPECT_TRUE(DataResource::ConfigMap().empty());
}

// Tables built by the content tool into the package's content, read through the content system.
class DataResourceContentTest : public EngineFixture {
protected:
    // Writes seven good tables. A test that wants a bad or missing one changes the source folder
    // before BuildAndLoad(), because later changes would not reach the built content.
    DataResourceContentTest() {
        Write(source_ / "groups.json", R"({"remoteLoadPathPrefix": "http://vantle-placeholder", "groups": [
            {"name": "config", "remote": false, "labels": ["Default"], "include": ["Assets/DataConfig/"]}]})");
        for (const auto name : DataResource::kConfigNames) WriteTable(std::string(name), Table(std::string(name)));
        DataResource::ConfigMap().clear();
    }
    ~DataResourceContentTest() override {
        // The source was built on *content_, so it is dropped here, while that member still
        // exists.
        DataResource::SetSource(nullptr);
        DataResource::ConfigMap().clear();
    }

    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // The raw string is closed and reopened around the name. For "SceneConfig" it gives the short
    // name "SceneConfigMain" and the file key "Assets/UI/SceneConfig.prefab".
    static std::string Table(const std::string& name) {
        return R"({"type": "ResConfigList", "fields": {"resConfigList": [
            {"shortName": ")" + name + R"(Main", "fileKey": "Assets/UI/)" + name + R"(.prefab",
             "assetReference": {"content": "c0ffee"}}]}})";
    }
    void WriteTable(const std::string& name, const std::string& text) {
        Write(source_ / "Assets/DataConfig" / (name + ".asset"), text);
    }

    // Builds the content into the package, starts the engine and the content system, and loads the tables.
    Engine::ContentHandle<bool> BuildAndLoad() {
        // The order matters: the content is built and copied into the package before the content
        // system is initialized on that folder. The version "1.0.0" also names the output folder
        // that is copied.
        ContentTool::ContentBuilder({source_, temp_ / "out", "1.0.0", "1.0.0"}).Build();
        fs::copy(temp_ / "out/1.0.0", packageDir_ / "content", fs::copy_options::recursive);
        StartEngine();
        content_ = std::make_unique<Engine::ContentSystem>(
            Engine::ContentSettings::ForFolders(packageDir_, dataDir_, "1.0.0"));
        const auto init = content_->Initialize();
        EXPECT_TRUE(RunUntil([&] { return init->isDone(); }) && init->result());
        DataResource::SetSource(std::make_shared<ContentDataConfigSource>(*content_));
        const auto load = DataResource::LoadDataConfig();
        // These loads need running engine frames to finish, unlike the fake source, which is
        // answered by hand. The returned load is done, but its result may be false.
        EXPECT_TRUE(RunUntil([&] { return load->isDone(); }));
        return load;
    }

    // References the content system holds on the asset of `key` apart from one fresh load.
    int HeldReferences(const std::string& key) {
        // The load made here adds one reference of its own, which is subtracted from the count. A
        // count of 1 therefore means that nobody else holds the asset. The count has to be read
        // before Release(), which then leaves the references as they were found.
        const auto again = content_->LoadAsset(key, Engine::AssetProduct::TextAsset);
        EXPECT_TRUE(RunUntil([&] { return again->isDone(); }));
        const int count = content_->referenceCount(*again->result()) - 1;
        content_->Release(*again->result());
        return count;
    }

    fs::path source_ = temp_ / "src";
    std::unique_ptr<Engine::ContentSystem> content_;
};

TEST_F(DataResourceContentTest, LoadsTheTablesFromContentKeys) {
    const auto load = BuildAndLoad();
    EXPECT_TRUE(load->result());
    ASSERT_EQ(DataResource::ConfigMap().size(), 7u);
    ResConfigList& scenes = *DataResource::ConfigMap().at("SceneConfig");
    // A table read from content carries the short config name, while the fake source names its
    // tables after the full key.
    EXPECT_EQ(scenes.name(), "SceneConfig");
    const auto entry = scenes.GetConfig("SceneConfigMain");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->fileKey, "Assets/UI/SceneConfig.prefab");
    EXPECT_EQ(entry->assetReference.contentId, "c0ffee");
    // The documents were read into tables of their own; their text assets went back.
    EXPECT_EQ(HeldReferences("Assets/DataConfig/SceneConfig.asset"), 0);
}

TEST_F(DataResourceContentTest, ABrokenTableStopsTheLoadNamingIt) {
    // Replaces the good table with one that is valid JSON but has a number where the array
    // belongs. It is fourth in the order, so the three before it stay in the map.
    WriteTable("ImageFileConfig", R"({"type": "ResConfigList", "fields": {"resConfigList": 5}})");
    const auto load = BuildAndLoad();
    EXPECT_FALSE(load->result());
    EXPECT_EQ(DataResource::ConfigMap().size(), 3u);
    EXPECT_FALSE(DataResource::ConfigMap().contains("ImageFileConfig"));
    EXPECT_TRUE(Logged("DataResource load config assets failed exception: Assets/DataConfig/ImageFileConfig.asset"));
    EXPECT_TRUE(Logged("resource table ImageFileConfig: resConfigList is not an array"));
    // A table that cannot be read must give its text asset back too, just like one that loads.
    EXPECT_EQ(HeldReferences("Assets/DataConfig/ImageFileConfig.asset"), 0);
}

TEST_F(DataResourceContentTest, AKeyMissingFromTheContentFails) {
    // Removed before the build, so the content never has this key. It is sixth in the order, which
    // leaves five tables loaded.
    fs::remove(source_ / "Assets/DataConfig/MapConfig.asset");
    const auto load = BuildAndLoad();
    EXPECT_FALSE(load->result());
    EXPECT_EQ(DataResource::ConfigMap().size(), 5u);
    EXPECT_TRUE(Logged("DataResource load config assets failed exception: Assets/DataConfig/MapConfig.asset"));
}

}  // namespace
}  // namespace vantle::test
