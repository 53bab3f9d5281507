// Languages: stored names and their case rule, the system-language default, the stored choice over
// the system's, and the boot logo per language.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "shell/localization/LanguageNames.h"
#include "shell/localization/LocalizationModel.h"
#include "tests/localization/LocalizationFixture.h"

namespace vantle::test {
namespace {

using Engine::SystemLanguage;

// Checks how a language is named, stored and chosen. The helper sets the system language and the
// stored name, or removes the stored name, and then asks for the cached language, so a table row
// does not depend on the row before it. The logo lookup takes no language and reads the same
// state, so it has to come after the helper. The system language is set process-wide, which is why
// the destructor resets it.
class LanguageTest : public LocalizationFixture {
protected:
    ~LanguageTest() override { Engine::Application::ResetForTests(); }

    // Null removes the stored choice, which is a different case from an empty string that is
    // stored but names no language.
    static Language StartOn(SystemLanguage system, const char* stored) {
        Engine::Application::SetSystemLanguage(system);
        if (stored)
            Engine::PlayerPrefs::SetString(LocalizationModel::LANGUAGE_KEY, stored);
        else
            Engine::PlayerPrefs::DeleteKey(LocalizationModel::LANGUAGE_KEY);
        return LocalizationModel::CachedLanguage();
    }
};

TEST_F(LanguageTest, NamesAreTheMemberNamesAndUnnamedValuesTheirNumber) {
    EXPECT_EQ(LanguageNames::Of(Language::ZH_TW), "ZH_TW");
    EXPECT_EQ(LanguageNames::Of(Language::JA), "JA");
    EXPECT_EQ(LanguageNames::Of(static_cast<Language>(3)), "3");
    EXPECT_EQ(LanguageNames::Parse("EN_US"), Language::EN_US);
    EXPECT_EQ(LanguageNames::Parse("6"), Language::KO);
    EXPECT_EQ(LanguageNames::Parse("3"), static_cast<Language>(3));
    // Parsing is strict: wrong case, a hyphen, surrounding spaces, trailing letters and a number
    // too large for 32 bits all give no language.
    for (const char* bad : {"en_us", "En_Us", "EN-US", "", " KO", "KO ", "6x", "99999999999"})
        EXPECT_EQ(LanguageNames::Parse(bad), std::nullopt) << bad;
}

TEST_F(LanguageTest, TheSystemLanguageGivesTheDefault) {
    // Of the two Chinese settings only the traditional one has a language here; the simplified one
    // gets English, as Spanish does.
    const std::pair<SystemLanguage, Language> cases[] = {
        {SystemLanguage::ChineseTraditional, Language::ZH_TW},
        {SystemLanguage::ChineseSimplified, Language::EN_US},
        {SystemLanguage::French, Language::FR},
        {SystemLanguage::German, Language::DE},
        {SystemLanguage::Korean, Language::KO},
        {SystemLanguage::Japanese, Language::JA},
        {SystemLanguage::Spanish, Language::EN_US},
        {SystemLanguage::Unknown, Language::EN_US}};
    for (const auto& [system, language] : cases) EXPECT_EQ(StartOn(system, nullptr), language);
}

TEST_F(LanguageTest, TheStoredChoiceWinsUnlessItNamesNoLanguageInItsExactCase) {
    EXPECT_EQ(StartOn(SystemLanguage::German, "KO"), Language::KO);
    EXPECT_EQ(StartOn(SystemLanguage::German, "ko"), Language::DE);
    EXPECT_EQ(StartOn(SystemLanguage::French, "Klingon"), Language::FR);
    EXPECT_EQ(StartOn(SystemLanguage::French, ""), Language::FR);
    // Digits are accepted as a language's value, so "7" overrules the French system.
    EXPECT_EQ(StartOn(SystemLanguage::French, "7"), Language::JA);
}

TEST_F(LanguageTest, TheBootLogoFollowsTheCachedLanguage) {
    // The comma operator runs the helper first and then reads the logo. The extra parentheses keep
    // the macro from taking that comma as an argument separator.
    EXPECT_EQ((StartOn(SystemLanguage::ChineseSimplified, nullptr), LocalizationModel::GetTitleLogo()),
              "Loading/loading_logo_en");
    EXPECT_EQ((StartOn(SystemLanguage::French, nullptr), LocalizationModel::GetTitleLogo()),
              "Loading/loading_logo_en");
    const std::pair<const char*, const char*> stored[] = {
        {"ZH_TW", "Loading/loading_logo_tw"}, {"KO", "Loading/loading_logo_ko"},
        {"JA", "Loading/loading_logo_jp"},    {"DE", "Loading/loading_logo_en"},
        {"3", "Loading/loading_logo_en"},     {"42", "Loading/loading_logo_en"},
        {"-1", "Loading/loading_logo_en"}};
    for (const auto& [name, logo] : stored) {
        // The system is Japanese for each row, so the English logo for "3", "42" and "-1" shows
        // that these do not fall back to the system's language.
        StartOn(SystemLanguage::Japanese, name);
        EXPECT_EQ(LocalizationModel::GetTitleLogo(), logo) << name;
    }
}

}  // namespace
}  // namespace vantle::test
