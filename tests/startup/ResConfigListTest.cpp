// Resource tables: lookup order, the duplicate report and the table document.
#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/startup/ProjectConfig.h"
#include "shell/startup/ResConfigList.h"
#include "shell/startup/ResConfigListDocument.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {
namespace {

// Without a content id the reference is empty, and the duplicate check does not count empty ids as
// equal.
std::shared_ptr<ResConfig> Entry(std::string shortName, std::string fileKey, std::string contentId = "") {
    return std::make_shared<ResConfig>(
        ResConfig{std::move(shortName), std::move(fileKey), Engine::ContentRef{std::move(contentId)}});
}

class ResConfigListTest : public EngineFixture {
protected:
    ResConfigListTest() { StartEngine(); }

    // The name given here is the one that appears in the duplicate messages.
    ResConfigList table_{"UIPrefabConfig"};

    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& line : LinesOfType(Engine::LogType::Error)) errors.push_back(line.message);
        return errors;
    }
};

TEST_F(ResConfigListTest, GetConfigVisitsEntriesInOrderTestingBothNames) {
    // The null at the end is deliberate: a lookup that matches nothing walks the whole list and
    // has to step over it.
    table_.resConfigList = {Entry("Main", "Assets/A"), Entry("Assets/A", "Assets/B"), Entry("Shop", "Assets/C"),
                            Entry("Bag", "Shop"), nullptr};
    // Each entry is tested on both names before the next is looked at. For "Assets/A", entry 0
    // fails on its short name "Main" but matches on its file key, so entry 1 is never reached.
    const struct {
        const char* name;
        int entry;
    } cases[] = {
        {"Assets/A", 0},  // file key of the first wins over the short name of the second
        {"Shop", 2},      // short name of an earlier entry wins over the file key of a later one
        {"Assets/C", 2}, {"Bag", 3}, {"Main", 0},
    };
    // Compares pointers, so the lookup must return the stored entry itself, not an equal copy.
    for (const auto& c : cases) EXPECT_EQ(table_.GetConfig(c.name), table_.resConfigList[c.entry]) << c.name;
    EXPECT_EQ(table_.GetConfig("main"), nullptr);  // ordinal: case counts
    EXPECT_TRUE(Errors().empty());                  // silent outside test mode
}

TEST_F(ResConfigListTest, GetConfigOfAnUnknownNameIsLoggedInTestMode) {
    // An earlier test may have sealed the mode, and SetTestMode would then be refused. The reset
    // at the end keeps test mode from leaking into later tests.
    ProjectConfig::ResetForTests();
    ASSERT_TRUE(ProjectConfig::SetTestMode(true));
    table_.resConfigList = {Entry("Main", "Assets/A")};
    EXPECT_EQ(table_.GetConfig("Missing"), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{"no config for: Missing"});
    ProjectConfig::ResetForTests();
}

TEST_F(ResConfigListTest, CheckDuplicatesReportsLaterOccurrencesOfAnyKind) {
    // Short names and file keys share one set of names already seen. Entry 1 repeats the file key
    // of entry 0, entry 2 uses that same text as its short name, and entry 3 repeats the id "id1".
    // The first occurrence is never reported, the null is skipped, and the reports follow the
    // order of the entries.
    table_.resConfigList = {Entry("Main", "Assets/A", "id1"), Entry("Shop", "Assets/A"), Entry("Assets/A", "Assets/X"),
                            Entry("Bag", "Assets/Y", "id1"), nullptr, Entry("Box", "Assets/Z")};
    table_.CheckDuplicates();
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "[Others][ResConfigList][UIPrefabConfig] has a duplicate fileKey: [Assets/A]",
                            "[Others][ResConfigList][UIPrefabConfig] has a duplicate shortName: [Assets/A]",
                            "[Others][ResConfigList][UIPrefabConfig] has a duplicate AssetGUID: [id1]",
                        }));
    EXPECT_EQ(table_.resConfigList.size(), 6u);  // nothing removed
}

TEST_F(ResConfigListTest, ATableDocumentReadsItsEntriesInOrder) {
    // The entries differ on purpose: the first is complete, the second has a null reference and an
    // extra key that is ignored, and the third leaves out the short name and the reference, which
    // then stay empty.
    const auto table = ResConfigListDocument::Parse(R"({"type": "ResConfigList", "fields": {"resConfigList": [
        {"shortName": "Main", "fileKey": "Assets/UI/Main.prefab", "assetReference": {"content": "ab12"}},
        {"shortName": "Shop", "fileKey": "Assets/UI/Shop.prefab", "assetReference": null, "note": "skipped"},
        {"fileKey": "Assets/UI/Bag.prefab"}]}})",
                                                    "UIPrefabConfig");
    ASSERT_EQ(table->resConfigList.size(), 3u);
    EXPECT_EQ(table->name(), "UIPrefabConfig");
    EXPECT_EQ(table->resConfigList[0]->assetReference.contentId, "ab12");
    EXPECT_EQ(table->resConfigList[1]->fileKey, "Assets/UI/Shop.prefab");
    EXPECT_TRUE(table->resConfigList[1]->assetReference.empty());
    EXPECT_EQ(table->resConfigList[2]->shortName, "");
}

TEST(ResConfigListDocumentTest, RefusesBrokenDocumentsSayingWhy) {
    // Balanced brackets, so the depth limit is what refuses the text, not a syntax error.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Entry numbers in the reasons count from 0: with an empty object first and a bad fileKey
    // second, the message says entry 1. The oversized case is only blanks, which are not JSON
    // either, so its reason shows that the size is checked before parsing.
    const struct {
        std::string json;
        const char* reason;
    } cases[] = {
        {"{", "not JSON"},
        {deep, "nested deeper than 128 levels"},
        {R"({"type": "LevelTable", "fields": {}})", "not of type ResConfigList"},
        {R"({"type": "ResConfigList"})", "no \"fields\" object"},
        {R"({"type": "ResConfigList", "fields": {"resConfigList": {}}})", "resConfigList is not an array"},
        {R"({"type": "ResConfigList", "fields": {"resConfigList": [7]}})", "entry 0 is not an object"},
        {R"({"type": "ResConfigList", "fields": {"resConfigList": [{}, {"fileKey": 3}]}})",
         "entry 1: fileKey is not a string"},
        {R"({"type": "ResConfigList", "fields": {"resConfigList": [{"assetReference": "ab"}]}})",
         "assetReference is not"},
        {std::string(ResConfigListDocument::kMaxBytes + 1, ' '), "larger than"},
    };
    for (const auto& c : cases) {
        try {
            ResConfigListDocument::Parse(c.json, "MapConfig");
            // Cut to 80 characters because two of the inputs are very long.
            ADD_FAILURE() << c.json.substr(0, 80) << " was accepted";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // rfind with position 0 can only match at the very start, so this is a prefix test:
            // every message must begin with the table's name.
            EXPECT_EQ(what.rfind("resource table MapConfig: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace vantle::test
