// LocalizationModel: loading the configuration and the language's assets, failures, a language
// without an entry, and a language change (stored at once, applied by TryUpdateLanguage with the
// old assets released and the texts reloaded).
#include <gtest/gtest.h>

#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/RichTextFontAsset.h"
#include "shell/localization/GameTextModel.h"
#include "shell/localization/LocalizationConfig.h"
#include "shell/localization/LocalizationModel.h"
#include "shell/localization/PreInitLocalization.h"
#include "shell/localization/SupportLanguageLink.h"
#include "tests/localization/LocalizationFixture.h"

namespace vantle::test {
namespace {

// Every test starts with English as the system language and one text table each for English and
// Korean, so a model booted with nothing stored under LANGUAGE_KEY comes up in EN_US. A test that
// wants another language stores its name before calling Booted().
class LocalizationModelTest : public LocalizationFixture {
protected:
    LocalizationModelTest() {
        Engine::Application::SetSystemLanguage(Engine::SystemLanguage::English);
        AddTable("text_en", R"({"hello": "Hello"})");
        AddTable("text_ko", R"({"hello": "안녕하세요"})");
        // The callback captures this and appends to told_, which ties its life to the fixture's.
        SupportLanguageLink::Install([this](Language l) { told_.push_back(l); });
    }
    ~LocalizationModelTest() override {
        // Uninstalled here because the callback writes into told_; left in place, it would reach
        // into a destroyed fixture on the next language change.
        SupportLanguageLink::Install(nullptr);
        Engine::Application::ResetForTests();
    }

    // Makes both models before running either Init, then initialises the localization model first,
    // since it names the text table that the text model is expected to load. The checks are EXPECT
    // rather than ASSERT because a fatal gtest assertion can't be used in a function that returns
    // a value.
    LocalizationModel& Booted() {
        LocalizationModel& model = MakeModel();
        GameTextModel& texts = MakeTexts();
        EXPECT_TRUE(Run(model, model.Init()));
        EXPECT_TRUE(Run(texts, texts.Init()));
        return model;
    }

    // The languages handed to the link callback, in call order; it shows that a change is
    // announced and how often.
    std::vector<Language> told_;
};

TEST_F(LocalizationModelTest, InitLoadsTheCachedLanguagesAssets) {
    // The language is stored by name, and has to be in place before Init reads it.
    Engine::PlayerPrefs::SetString(LocalizationModel::LANGUAGE_KEY, "KO");
    LocalizationModel& model = Booted();
    EXPECT_TRUE(model.Isloaded());
    EXPECT_EQ(model.GetCurLanguage(), Language::KO);
    EXPECT_EQ(model.curRealShowLanguage(), Language::KO);
    EXPECT_EQ(model.GetCurLanguageInString(), "KO");
    EXPECT_TRUE(model.IsLanguageCJK());
    EXPECT_TRUE(model.bolder());
    EXPECT_EQ(model.GetTextShortName(), "text_ko");
    EXPECT_EQ(model.font().get(), Asset("ko.font"));
    EXPECT_EQ(model.meshProFont().get(), Asset("ko.rich"));
    EXPECT_EQ(model.GetRichTextMaterial(RichTextMaterialType::Default).get(), Asset("ko.mat0"));
    EXPECT_EQ(model.GetRichTextMaterial(RichTextMaterialType::BuildingBrown).get(), Asset("ko.mat9"));
    // Type 5 has no material in the Korean entry. The lookup answers null rather than falling back
    // to the default material, so callers have to cope with null.
    EXPECT_EQ(model.GetRichTextMaterial(static_cast<RichTextMaterialType>(5)), nullptr);
    EXPECT_EQ(model.GetLanguageOptions(), (std::vector<Language>{Language::EN_US, Language::KO}));
    EXPECT_EQ(model.GetLanguageAbbreviation("EN_US"), "en");
    EXPECT_EQ(GameTextModel::Instance()->GetText("hello"), "안녕하세요");
    EXPECT_EQ(content_->Held(kConfig), 0) << "the configuration document is released once read";
}

// Covers two ways to fail: the document can't be loaded at all, or it loads and is valid JSON but
// "m_config" is a number instead of a list. Both end in the same state, with null fonts and
// materials and no text name.
TEST_F(LocalizationModelTest, AConfigurationThatFailsLeavesTheModelWithoutLanguage) {
    for (const bool broken : {false, true}) {
        // The first round marks the configuration as failing. Without this reset the second round
        // would fail in the load again and never get to the malformed document.
        content_->failing.clear();
        if (broken)
            content_->assets[kConfig] = std::make_shared<Engine::TextAsset>("Cfg", "{\"m_config\": 5}");
        else
            content_->failing.insert(kConfig);
        LocalizationModel& model = MakeModel();
        // Init still runs to its end when the configuration fails; the failure shows in
        // Isloaded(), not in the operation hanging or throwing.
        ASSERT_TRUE(Run(model, model.Init()));
        EXPECT_FALSE(model.Isloaded());
        EXPECT_EQ(model.font(), nullptr);
        EXPECT_EQ(model.meshProFont(), nullptr);
        EXPECT_EQ(model.GetTextShortName(), std::nullopt);
        EXPECT_EQ(model.GetRichTextMaterial(RichTextMaterialType::Default), nullptr);
        // Each round makes its own model, so this one is destroyed at once, before the next round
        // begins.
        Engine::Object::DestroyImmediate(model.gameObject());
    }
    EXPECT_TRUE(Logged("[Localization] configuration Cfg"));
}

// The entry's assets load in the order font, rich font, materials. With "en.rich" failing, the
// font loaded before it stays usable, while the rich font and the materials after it are null. The
// model still counts as loaded.
TEST_F(LocalizationModelTest, AFontThatFailsIsLoggedAndTheRestIsUsed) {
    content_->failing.insert("en.rich");
    LocalizationModel& model = Booted();
    EXPECT_TRUE(Logged("[Localization] load font failed"));
    EXPECT_TRUE(model.Isloaded());
    EXPECT_EQ(model.curRealShowLanguage(), Language::EN_US);
    EXPECT_EQ(model.font().get(), Asset("en.font"));
    EXPECT_EQ(model.meshProFont(), nullptr);
    EXPECT_EQ(model.GetRichTextMaterial(RichTextMaterialType::Default), nullptr)
        << "loading stops at the failure";
}

// FR is a language the code knows but the configuration has no entry for. The model keeps
// reporting FR, as the current and as the shown language, while the assets come from the English
// entry; so curRealShowLanguage() doesn't tell whose font is in use.
TEST_F(LocalizationModelTest, ALanguageWithoutAnEntryIsLoggedAndShowsTheEnglishOne) {
    Engine::PlayerPrefs::SetString(LocalizationModel::LANGUAGE_KEY, "FR");
    LocalizationModel& model = Booted();
    EXPECT_TRUE(Logged("no config for language FR"));
    EXPECT_TRUE(model.Isloaded());
    EXPECT_EQ(model.GetCurLanguage(), Language::FR);
    EXPECT_EQ(model.curRealShowLanguage(), Language::FR);
    EXPECT_EQ(model.font().get(), Asset("en.font"));
    EXPECT_EQ(model.GetLanguageAbbreviation("JA"), std::nullopt);
    EXPECT_TRUE(Logged("no config for language JA"));
    const auto config = model.localizationConfig();
    // The lookups of FR and JA have already logged "no config", so the log is emptied first;
    // otherwise the quiet lookup below couldn't be told from the earlier ones.
    log_.clear();
    EXPECT_EQ(config->GetConfig(Language::DE, true), nullptr);
    EXPECT_FALSE(Logged("no config")) << "tryGet asks quietly";
}

TEST_F(LocalizationModelTest, AChangeIsStoredAtOnceAndAppliedByTryUpdateLanguage) {
    LocalizationModel& model = Booted();
    // No change is pending yet. The load count of 1 comes from Booted(), so a second load would
    // show that the call had reloaded the language.
    ASSERT_TRUE(Run(model, model.TryUpdateLanguage()));
    EXPECT_EQ(content_->loads["en.font"], 1) << "TryUpdateLanguage without a change does nothing";

    WriteFile("Resources/PreInit/Text/game_text_en.json", R"({"tip": "Merge!"})");
    WriteFile("Resources/PreInit/Text/game_text_ko.json", R"({"tip": "합치세요!"})");
    // Reads the English text before the change, so that a table already in memory has to be
    // replaced for the Korean text to appear further down.
    EXPECT_EQ(PreInitLocalization::GetText("tip"), "Merge!");
    model.ChangeLanguageWithString("KO");
    EXPECT_EQ(Engine::PlayerPrefs::GetString(LocalizationModel::LANGUAGE_KEY), "KO");
    EXPECT_EQ(told_, std::vector<Language>{Language::KO});
    EXPECT_EQ(PreInitLocalization::GetText("tip"), "합치세요!") << "the pre-init texts are read again";
    EXPECT_EQ(model.font().get(), Asset("en.font")) << "nothing is loaded by the change itself";
    EXPECT_EQ(GameTextModel::Instance()->GetText("hello"), "Hello");

    // The swap happens in this step: the new language's assets come in, the text table is
    // reloaded, and the old language's assets are let go.
    ASSERT_TRUE(Run(model, model.TryUpdateLanguage()));
    EXPECT_EQ(model.curRealShowLanguage(), Language::KO);
    EXPECT_EQ(model.font().get(), Asset("ko.font"));
    EXPECT_EQ(GameTextModel::Instance()->GetText("hello"), "안녕하세요");
    EXPECT_EQ(GameTextModel::Instance()->curLoadedLocalTextFileName(), "text_ko");
    // The text table is in the list because it is held like the fonts and materials; a missed
    // release of any of the five would leave its hold count above zero.
    for (const char* old : {"en.font", "en.rich", "en.mat0", "en.mat9", "Assets/Text/GameText/text_en.json"})
        EXPECT_EQ(content_->Held(old), 0) << old << " is still held";
}

// Nothing was stored before, so the preference proves that the choice is written even though EN_US
// is already shown. The load counts stay at 1, which means that picking the current language costs
// no reload.
TEST_F(LocalizationModelTest, AChangeToTheLanguageShownIsStoredButAppliesNothing) {
    LocalizationModel& model = Booted();
    model.ChangeLanguage(Language::EN_US);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(LocalizationModel::LANGUAGE_KEY), "EN_US");
    ASSERT_TRUE(Run(model, model.TryUpdateLanguage()));
    EXPECT_EQ(content_->loads["en.font"], 1);
    EXPECT_EQ(content_->loads["Assets/Text/GameText/text_en.json"], 1);
}

TEST_F(LocalizationModelTest, ALoadAlreadyRunningIsJoinedAndLoadedAssetsAreSkipped) {
    // With deferred set, requests stay open until AnswerAll(), so the second Load below starts
    // while the first is still running.
    content_->deferred = true;
    const auto config =
        LocalizationConfig::Parse("{\"m_config\": [" + Entry("EN_US", "en", "text_en") + "]}");
    auto& entry = *config->m_config[0];
    const auto first = entry.Load(*content_);
    const auto second = entry.Load(*content_);
    // An answer can lead to the next request, because the assets of an entry load one after
    // another, so several rounds are needed for the four of them. The limit of 8 keeps a load that
    // never finishes from hanging the test; the status checks below then report it.
    for (int i = 0; i < 8 && !(first->isDone() && second->isDone()); ++i) content_->AnswerAll();
    EXPECT_EQ(first->status(), Engine::OperationStatus::Succeeded);
    EXPECT_EQ(second->status(), Engine::OperationStatus::Succeeded);
    for (const char* address : {"en.font", "en.rich", "en.mat0", "en.mat9"})
        EXPECT_EQ(content_->loads[address], 1) << address;
    // No AnswerAll() follows, so this operation can be done only if it asks for nothing new.
    const auto again = entry.Load(*content_);
    EXPECT_TRUE(again->isDone());
    entry.Unload(*content_);
    entry.Unload(*content_);
    EXPECT_EQ(content_->Held("en.font"), 0);
    EXPECT_EQ(content_->releases["en.font"], 1) << "a second Unload releases nothing";
}

TEST_F(LocalizationModelTest, ConfigurationDocumentsAreCheckedWithAReason) {
    // Each document is paired with a part of the message it must cause. The font and material
    // cases give a valid language, the number 2, so that parsing gets past that check to the later
    // field. The last one is a single byte over the limit and consists of blanks, which isn't JSON
    // either; the expected reason shows that the size is checked before the text is parsed.
    const std::pair<std::string, std::string> cases[] = {
        {"[]", "not an object"},
        {"{\"m_config\": {}}", "no \"m_config\" list"},
        {"{\"m_config\": [{\"abbreviation\": \"x\"}]}", "\"language\" is missing"},
        {"{\"m_config\": [{\"language\": \"Elvish\"}]}", "unknown language"},
        {"{\"m_config\": [{\"language\": 2, \"font\": 7}]}", "\"font\" is not a string"},
        {"{\"m_config\": [{\"language\": 2, \"tmpMaterials\": [{\"type\": \"Gold\"}]}]}",
         "unknown material type"},
        {"{\"m_config\": [", "not JSON"},
        {std::string(LocalizationConfig::kMaxDocumentBytes + 1, ' '), "larger than 1 MiB"},
    };
    for (const auto& [json, reason] : cases) {
        try {
            LocalizationConfig::Parse(json);
            // Reached when Parse returns instead of throwing. The text is cut to 60 characters
            // because one of the documents is larger than a mebibyte.
            ADD_FAILURE() << json.substr(0, 60) << " was accepted";
        } catch (const LocalizationConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace vantle::test
