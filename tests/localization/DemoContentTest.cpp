// The demo's localization content as the build makes it: every code point of the six languages'
// text tables (game and pre-init) has a glyph in that language's fonts or their fallbacks, and
// every localized label of the demo screen fits its rect in every language, or its fitting rule
// has taken it to its smallest size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/assets/Font.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/bundles/ContentSystem.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichText3D.h"
#include "engine/ui/RichTextFontAsset.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UIComponents.h"
#include "shell/localization/ContentSystemLocalizationContent.h"
#include "shell/localization/GameTextModel.h"
#include "shell/localization/LanguageNames.h"
#include "shell/localization/LocalizationComponent.h"
#include "shell/localization/LocalizationModel.h"
#include "shell/localization/PreInitLocalization.h"
#include "shell/localization/RegisterLocalization.h"
#include "shell/localization/TextKey.h"
#include "shell/localization/TextTableDocument.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {
namespace {

using Fonts = std::vector<std::shared_ptr<Engine::Font>>;

// Runs the demo's packaged content through the real localization models, one language after
// another. The fixture starts the engine on the demo package and installs the content; a test then
// boots a language, inspects it and shuts the models down before the next. One test gathers the
// fonts a text can draw from and looks for code points that none of them has; the other loads a
// scene, lets its labels settle and measures them. Preferences, installed content and model
// instances are process-wide, so the order of set-up and tear-down matters. Layout sizes are
// floats, hence this tolerance.
constexpr float kSlack = 0.5f;

class DemoContentTest : public EngineFixture {
protected:
    // The engine and the component types have to be ready before the content is made current and a
    // scene can use it. ASSERT macros cannot be used in a constructor, so a failed initialisation
    // is recorded and the set-up goes on.
    DemoContentTest()
        : content_(Engine::ContentSettings::ForFolders(VANTLE_DEMO_PACKAGE, dataDir_,
                                                       ProjectConfig::CLIENT_INPACK_VERSION())) {
        packageDir_ = VANTLE_DEMO_PACKAGE;
        StartEngine();
        Engine::UIComponents::Register();
        RegisterLocalizationComponents();
        content_.MakeCurrent();
        EXPECT_EQ(content_.Initialize()->status(), Engine::OperationStatus::Succeeded);
        LocalizationContent::Install(std::make_shared<ContentSystemLocalizationContent>());
    }
    // The engine stops while the content is still installed, and content_ is destroyed only after
    // this body, so objects torn down here can still reach it.
    ~DemoContentTest() override {
        StopEngine();
        LocalizationContent::Install(nullptr);
        PreInitLocalization::Clear();
    }

    // The models booted in a language, as the boot scene's managers are.
    LocalizationModel& Boot(Language language) {
        // Written before the model starts, because the language is taken from this stored name.
        Engine::PlayerPrefs::SetString(LocalizationModel::LANGUAGE_KEY, LanguageNames::Of(language));
        auto* go = Engine::GameObject::Create("Localization");
        auto* model = go->AddComponent<LocalizationModel>();
        model->SetLocalizationConfigAddr("Assets/Localization/LocalizationConfig.json");
        auto* texts = Engine::GameObject::Create("Texts")->AddComponent<GameTextModel>();
        bool done = false;
        // The lambda captures nothing: parameters are kept in the coroutine's frame, while
        // captures would vanish with the temporary lambda at the end of the statement. The texts
        // wait for the model, which knows the name of the language's table.
        model->StartCoroutine([](LocalizationModel* m, GameTextModel* t, bool* flag) -> Engine::Routine {
            co_await m->Init();
            co_await t->Init();
            *flag = true;
        }(model, texts, &done));
        EXPECT_TRUE(RunUntil([&] { return done; }, 600));
        EXPECT_TRUE(model->Isloaded());
        return *model;
    }

    // The texts go before the model they depend on. Destruction is immediate, so that the next
    // Boot in the same test does not meet the old instances.
    void ShutDown(LocalizationModel& model) {
        Engine::Object::DestroyImmediate(GameTextModel::Instance()->gameObject());
        Engine::Object::DestroyImmediate(model.gameObject());
    }

    // Returns an empty string when the chain covers the text, otherwise a list such as " U+00E9
    // U+4E16", so that a failed comparison names the characters.
    static std::string Missing(const std::string& text, const Fonts& chain) {
        std::string missing;
        // Parsing first takes the markup out, so only characters that are drawn need a glyph.
        // Control characters such as line breaks are skipped for the same reason.
        for (char32_t c : Engine::RichTextMarkup::Parse(text).chars) {
            if (c < 0x20) continue;
            // A null font in the chain counts as having no glyphs.
            const bool found = std::any_of(chain.begin(), chain.end(),
                                           [&](const auto& f) { return f && f->HasCharacter(c); });
            if (!found) missing += " U+" + Hex(c);
        }
        return missing;
    }
    static std::string Hex(char32_t c) {
        char buffer[16];
        // Pads to four digits but does not cut longer values: E9 becomes "00E9" and 1F600 stays
        // "1F600".
        std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(c));
        return buffer;
    }

    Engine::ContentSystem content_;
};

TEST_F(DemoContentTest, EveryCodePointOfTheSixTablesIsInItsLanguagesFonts) {
    const auto& globals = Engine::TextGenerator::fallbackFonts();
    for (const Language language : LanguageNames::kAll) {
        LocalizationModel& model = Boot(language);
        ASSERT_EQ(model.curRealShowLanguage(), language);
        ASSERT_TRUE(model.font()) << LanguageNames::Of(language);
        ASSERT_TRUE(model.meshProFont()) << LanguageNames::Of(language);
        // Two chains, because plain and rich labels draw from different fonts: the language's font
        // plus the global fallbacks, and the font asset's source font plus its own fallbacks and
        // then the global ones.
        Fonts plain{model.font()};
        plain.insert(plain.end(), globals.begin(), globals.end());
        Fonts rich{model.meshProFont()->sourceFont()};
        const auto& own = model.meshProFont()->fallbackFonts();
        rich.insert(rich.end(), own.begin(), own.end());
        rich.insert(rich.end(), globals.begin(), globals.end());

        const auto packaged =
            content_.LoadAsset("Assets/Text/GameText/" + *model.GetTextShortName() + ".json");
        ASSERT_EQ(packaged->status(), Engine::OperationStatus::Succeeded);
        const auto preInit = Engine::Resources::Load<Engine::TextAsset>(
            "PreInit/Text/" + PreInitLocalization::GetTextName(language));
        ASSERT_TRUE(preInit) << LanguageNames::Of(language);
        int entries = 0;
        // The cast gives null if the packaged asset is not a text asset; the loop asserts on that
        // before reading it.
        const Engine::TextAsset* tables[] = {dynamic_cast<const Engine::TextAsset*>(packaged->result().get()),
                                             preInit.get()};
        // Game texts are checked as GetText shows them (no-break spaces become spaces).
        for (const auto* table : tables) {
            ASSERT_NE(table, nullptr);
            const bool game = table != preInit.get();
            TextTableDocument::Read(table->text(), [&](std::string_view key, std::string_view text) {
                ++entries;
                const std::string shown = game ? GameTextModel::Instance()->GetText(key) : std::string(text);
                EXPECT_EQ(Missing(shown, plain), "")
                    << LanguageNames::Of(language) << " " << key << " (font)";
                EXPECT_EQ(Missing(shown, rich), "") << LanguageNames::Of(language) << " " << key << " (rich)";
            });
        }
        // Guards against tables that are empty, for which the checks above would pass without
        // looking at anything.
        EXPECT_GT(entries, 10);
        // The raw pointers in `tables` are not used after this release.
        content_.Release(*packaged->result());
        ShutDown(model);
    }
}

// What a label shows fits its rect: the size it is drawn at lays out no taller (and, without
// wrapping, no wider) than the rect, unless its fitting rule has gone down to the smallest size.
void ExpectFits(Engine::Text& text, const std::string& what) {
    const Engine::Rect rect = text.rectTransform()->rect();
    auto settings = text.GetGenerationSettings(rect.size());
    int minSize = text.resizeTextMinSize();
    // Best fit has already chosen a size, so that size is measured with the search switched off;
    // left on, the measurement would not be of the size in use.
    if (settings.resizeTextForBestFit) {
        settings.fontSize = text.cachedTextGenerator().fontSizeUsedForBestFit();
        settings.resizeTextForBestFit = false;
    } else if (!text.GetComponent<LocalizationComponent>()->ownFitting()) {
        // With no fitting rule there is no smallest size to excuse an overflow. Zero lets the
        // check below run for any real font size.
        minSize = 0;
    }
    // With a minimum of 12, a label shrunk to 12 is accepted unmeasured, while one at 14 has to
    // fit.
    if (settings.fontSize <= minSize) return;
    EXPECT_LE(Engine::TextGenerator::GetPreferredHeight(text.text(), settings), rect.height + kSlack) << what;
    // Wrapped lines are broken at the rect's width, so only unwrapped text can run past it.
    if (settings.horizontalOverflow == Engine::HorizontalWrapMode::Overflow) {
        EXPECT_LE(Engine::TextGenerator::GetPreferredWidth(text.text(), settings), rect.width + kSlack)
            << what;
    }
}

TEST_F(DemoContentTest, EveryLocalizedLabelOfTheDemoScreenFitsInEveryLanguage) {
    for (const Language language : LanguageNames::kAll) {
        LocalizationModel& model = Boot(language);
        // Additive loading keeps the models that Boot has just created.
        const auto load = runtime().LoadScene("LocalizedScreen", Engine::LoadSceneMode::Additive);
        ASSERT_TRUE(RunUntil([&] { return load->isDone(); }, 30));
        Step();  // the own fitting runs in Update
        // Brings rects and best-fit sizes up to date; ExpectFits reads the size that this pass
        // leaves in the text generator.
        Engine::Canvas::ForceUpdateCanvases();
        const auto labels = Engine::FindObjectsOfType<LocalizationComponent>();
        // Keeps the loop from passing because it found no labels.
        ASSERT_GE(labels.size(), 8u);
        for (LocalizationComponent* label : labels) {
            // A label drives one of three kinds of text component; the cast gives the branches a
            // common type.
            Engine::Text* text = label->m_text       ? label->m_text.get()
                                 : label->m_richText ? static_cast<Engine::Text*>(label->m_richText.get())
                                                     : label->m_richText3D.get();
            ASSERT_NE(text, nullptr);
            // A key without a text comes back normalised, so a label that shows its own normalised
            // key was not translated.
            EXPECT_NE(text->text(), TextKey::Normalise(label->m_key))
                << label->m_key << " has no text in " << LanguageNames::Of(language);
            ExpectFits(*text, LanguageNames::Of(language) + " " + label->m_key + ": " + text->text());
        }
        // The labels leave before the models that feed them, and the next language must not find
        // this language's labels in its search.
        const auto unload =
            Engine::SceneManager::UnloadSceneAsync(Engine::SceneManager::GetSceneByName("LocalizedScreen"));
        ASSERT_TRUE(RunUntil([&] { return unload->isDone(); }, 30));
        ShutDown(model);
    }
}

}  // namespace
}  // namespace vantle::test
