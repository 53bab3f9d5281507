// GameTextModel and PreInitLocalization: keys, merging, empty entries, the no-break space,
// arguments, the test-build key display, loading once per language, the downloaded copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/PlayerPrefs.h"
#include "engine/text/FormatException.h"
#include "shell/assets/PathHelper.h"
#include "shell/localization/GameTextModel.h"
#include "shell/localization/LocalizationModel.h"
#include "shell/localization/PreInitLocalization.h"
#include "shell/localization/TextTableDocument.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/localization/LocalizationFixture.h"

namespace vantle::test {
namespace {

// Exercises the text tables through the public calls of the game texts and the pre-init texts.
// Simple cases hand JSON strings straight to the model. Loading cases put tables in the fixture's
// fake content, run the localization model's Init before the text routines, and then read the load
// counts. Downloaded and pre-init tables are real files written by the test. Test mode is
// process-wide, so the fixture switches it off again after each test.
class GameTextTest : public LocalizationFixture {
protected:
    // The base fixture is built first, so the engine already runs when the component is created.
    GameTextTest() : texts_(MakeTexts()) {}
    ~GameTextTest() override { ProjectConfig::SetTestMode(false); }

    GameTextModel& texts_;
};

TEST_F(GameTextTest, KeysAreFoundInAnyCaseAndAMissingKeyComesBackNormalised) {
    texts_.LoadText(
        R"({"Shop_Title": "Shop", " padded ": "kept", "empty": "", "nbsp": "Level\u00a07 of\u00a09"})");
    EXPECT_TRUE(texts_.HasText("SHOP_TITLE"));
    EXPECT_TRUE(texts_.HasText("shop_title"));
    EXPECT_EQ(texts_.GetText("  Shop_TITLE\t"), "Shop");
    EXPECT_TRUE(texts_.HasText(" PADDED ")) << "member names are lower-cased, not trimmed";
    EXPECT_EQ(texts_.GetText("  No_Such_Key "), "no_such_key");
    // An empty entry counts as missing, so its key comes back.
    EXPECT_EQ(texts_.GetText("EMPTY"), "empty");
    EXPECT_EQ(texts_.GetText("nbsp"), "Level 7 of 9");
    // HasText ignores case but does not trim, unlike GetText, which found the same key with spaces
    // around it above.
    EXPECT_FALSE(texts_.HasText(" shop_title"));
    const std::size_t before = texts_.size();
    // No document at all is accepted and leaves the table as it was.
    texts_.LoadText(std::nullopt);
    EXPECT_EQ(texts_.size(), before);
}

TEST_F(GameTextTest, ArgumentsFillTheItemsAndAMismatchReachesTheCaller) {
    // N0 groups thousands and drops decimals, so 3400 becomes "3,400".
    texts_.LoadText(R"({"reward": "{0} items, {1:N0} coins", "plain": "no items"})");
    const Engine::FormatArg args[] = {12, 3400};
    EXPECT_EQ(texts_.GetText("reward", args), "12 items, 3,400 coins");
    // Spare arguments are ignored; only too few, as in the last check, throw.
    EXPECT_EQ(texts_.GetText("plain", args), "no items");
    EXPECT_EQ(texts_.GetText("missing", args), "missing");
    EXPECT_THROW(texts_.GetText("reward", std::span(args, 1)), Engine::FormatException);
}

TEST_F(GameTextTest, LoadingMergesInFileOrderAndOnlyClearRemoves) {
    // "a" and "A" fall on the same lower-cased key, so the later "3" replaces "1".
    texts_.LoadText(R"({"a": "1", "b": "2", "A": "3"})");
    texts_.LoadText(R"({"b": "4"})");
    EXPECT_EQ(texts_.GetText("a"), "3");
    EXPECT_EQ(texts_.GetText("b"), "4");
    // The number 6 is not a text. "c" comes before it and is still not merged, so the whole
    // document has to be read before the table changes.
    EXPECT_THROW(texts_.LoadText(R"({"c": "5", "d": 6})"), TextTableError);
    EXPECT_FALSE(texts_.HasText("c")) << "a broken document merges nothing";
    for (const char* broken : {"[\"a\"]", "{\"a\": ", "\"text\""})
        EXPECT_THROW(texts_.LoadText(std::string(broken)), TextTableError) << broken;
    texts_.Clear();
    EXPECT_EQ(texts_.size(), 0u);
}

TEST_F(GameTextTest, TestBuildsShowTheKeyWhenAskedTo) {
    texts_.LoadText(R"({"k": "text"})");
    // The preference and test mode are both needed. The key is then shown exactly as it was
    // passed, with its spaces and case.
    Engine::PlayerPrefs::SetInt(GameTextModel::kTestShowTextKey, 1);
    EXPECT_EQ(texts_.GetText(" K "), "text") << "only in test builds";
    ProjectConfig::SetTestMode(true);
    EXPECT_EQ(texts_.GetText(" K "), " K ");
    Engine::PlayerPrefs::SetInt(GameTextModel::kTestShowTextKey, 0);
    EXPECT_EQ(texts_.GetText(" K "), "text");
}

TEST_F(GameTextTest, TheSameLanguageLoadsOnceAndAFailedLoadKeepsTheTable) {
    AddTable("text_en", R"({"hello": "Hello"})");
    LocalizationModel& model = MakeModel();
    ASSERT_TRUE(Run(model, model.Init()));
    std::vector<bool> reports;
    const auto report = [&](bool ok) { reports.push_back(ok); };
    ASSERT_TRUE(Run(texts_, texts_.LoadLocalTextAsync(report)));
    // The second call reports success too, but the count below stays at one: a language that is
    // already loaded is not fetched again.
    ASSERT_TRUE(Run(texts_, texts_.LoadLocalTextAsync(report)));
    EXPECT_EQ(reports, (std::vector<bool>{true, true}));
    EXPECT_EQ(content_->loads["Assets/Text/GameText/text_en.json"], 1);
    EXPECT_EQ(content_->Held("Assets/Text/GameText/text_en.json"), 0) << "the text asset is released";

    content_->failing.insert("Assets/Text/GameText/text_en.json");
    // A reload does go back to the content, which now fails. The report arrives some frames later,
    // so the test waits for the third one.
    texts_.ReloadLocalText(report);
    RunUntil([&] { return reports.size() == 3; }, 30);
    EXPECT_EQ(reports.back(), false);
    EXPECT_EQ(texts_.GetText("hello"), "Hello");
}

TEST_F(GameTextTest, TheDownloadedCopyIsMergedOverThePackagedOne) {
    AddTable("text_en", R"({"hello": "Hello", "bye": "Bye"})");
    LocalizationModel& model = MakeModel();
    ASSERT_TRUE(Run(model, model.Init()));
    // Loads the packaged table first, so that there is something for the downloaded one to
    // override.
    ASSERT_TRUE(Run(texts_, texts_.Init()));
    EXPECT_EQ(texts_.GetCdnTextFileKey(), "Text/GameText/text_en.json");
    std::optional<bool> loaded;
    // The result is read on the next line without running a frame, so the callback has to be
    // called before LoadCdnText returns.
    texts_.LoadCdnText([&](bool ok) { loaded = ok; });
    EXPECT_EQ(loaded, false) << "nothing downloaded yet";

    const std::filesystem::path file = PathHelper::GetCdnPath() + texts_.GetCdnTextFileKey();
    // The output stream does not create missing folders.
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read. "Hello" is lower-cased and replaces "hello", while "bye" stays.
    std::ofstream(file) << R"({"Hello": "Hello again", "new": "New"})";
    texts_.LoadCdnText([&](bool ok) { loaded = ok; });
    EXPECT_EQ(loaded, true);
    EXPECT_EQ(texts_.GetText("hello"), "Hello again");
    EXPECT_EQ(texts_.GetText("bye"), "Bye");
    EXPECT_EQ(texts_.GetText("new"), "New");

    // A broken download is reported as false instead of throwing, and the texts merged earlier
    // remain.
    std::ofstream(file) << "{broken";
    texts_.LoadCdnText([&](bool ok) { loaded = ok; });
    EXPECT_EQ(loaded, false);
    EXPECT_EQ(texts_.GetText("new"), "New");
}

class PreInitTextTest : public LocalizationFixture {};

TEST_F(PreInitTextTest, TextsComeFromTheCachedLanguagesTable) {
    WriteFile("Resources/PreInit/Text/game_text_jp.json",
              R"({"initialize_init_desc": "準備中（{0}/{1}）", "empty": ""})");
    // The stored name JA leads to the file ending in "jp"; the two spellings differ.
    Engine::PlayerPrefs::SetString(LocalizationModel::LANGUAGE_KEY, "JA");
    const Engine::FormatArg step[] = {1, 3};
    EXPECT_EQ(PreInitLocalization::GetText(" Initialize_Init_Desc ", step), "準備中（1/3）");
    // An empty entry gives its key followed by the arguments, so their values are still visible.
    EXPECT_EQ(PreInitLocalization::GetText("empty", step), "empty, 1, 3");
    EXPECT_EQ(PreInitLocalization::GetText("missing"), "missing");
}

TEST_F(PreInitTextTest, AMissingTableIsLoggedOnceAndKeysComeBackUntilClear) {
    Engine::PlayerPrefs::SetString(LocalizationModel::LANGUAGE_KEY, "DE");
    const Engine::FormatArg args[] = {2.5, "MB"};
    EXPECT_EQ(PreInitLocalization::GetText("INIT_DOWNLOAD", args), "init_download");
    EXPECT_EQ(PreInitLocalization::GetText("init_download"), "init_download");
    // Two lookups leave one error line, because the failed read is remembered.
    EXPECT_EQ(LinesOfType(Engine::LogType::Error).size(), 1u);
    EXPECT_TRUE(Logged("[PreInitLocalization] no such file - game_text_de"));
    WriteFile("Resources/PreInit/Text/game_text_de.json", R"({"init_download": "Lädt {0} {1}"})");
    EXPECT_EQ(PreInitLocalization::GetText("init_download", args), "init_download")
        << "not read again before Clear";
    PreInitLocalization::Clear();
    EXPECT_EQ(PreInitLocalization::GetText("init_download", args), "Lädt 2.5 MB");
}

TEST_F(PreInitTextTest, FileNamesPerLanguage) {
    // 3 has no named language, and 0 and 8 lie outside the range; all of them fall back to the
    // English file.
    const std::pair<int, const char*> cases[] = {
        {1, "game_text_tw"}, {2, "game_text_en"}, {3, "game_text_en"},
        {4, "game_text_fr"}, {5, "game_text_de"}, {6, "game_text_ko"},
        {7, "game_text_jp"}, {0, "game_text_en"}, {8, "game_text_en"}};
    for (const auto& [value, name] : cases)
        EXPECT_EQ(PreInitLocalization::GetTextName(static_cast<Language>(value)), name) << value;
}

}  // namespace
}  // namespace vantle::test
