// LocalizationComponent (text, font, material, bold, the own fitting of CJK languages) and TextFit's
// move of line-start punctuation.
#include <gtest/gtest.h>

#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichText3D.h"
#include "engine/ui/RichTextFontAsset.h"
#include "shell/localization/GameTextModel.h"
#include "shell/localization/LocalizationComponent.h"
#include "shell/localization/LocalizationModel.h"
#include "shell/localization/TextFit.h"
#include "tests/localization/LocalizationFixture.h"

namespace vantle::test {
namespace {

using Engine::GameObject;

// Runs the components against real models and a canvas. Boot() has to come first in each test,
// because Label() parents its objects to canvas_ and the components take their language from the
// models.
class LocalizedComponentsTest : public LocalizationFixture {
protected:
    void Boot(const char* language) {
        // Stored before Init, which reads it to choose the language.
        Engine::PlayerPrefs::SetString(LocalizationModel::LANGUAGE_KEY, language);
        AddTable("text_en",
                 R"({"title": "Orchard {0}", "body": "A long line of English words to fit in its box"})");
        AddTable(
            "text_ko",
            R"({"title": "과수원 {0}", "body": "상자에 맞춰야 하는 아주 긴 한국어 문장입니다 상자에 맞춰야 하는 아주 긴 문장"})");
        LocalizationModel& model = MakeModel();
        GameTextModel& texts = MakeTexts();
        ASSERT_TRUE(Run(model, model.Init()));
        ASSERT_TRUE(Run(texts, texts.Init()));
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<Engine::RectTransform>();
        canvas_->AddComponent<Engine::Canvas>();
    }

    // A label object, inactive until Localize so that the component's Awake sees its settings.
    template <typename TextType>
    std::pair<TextType*, LocalizationComponent*> Label(Engine::Vector2 size) {
        auto* go = GameObject::Create("Label", canvas_->transform());
        go->SetActive(false);
        go->AddComponent<Engine::RectTransform>()->SetSizeDelta(size);
        auto* text = go->AddComponent<TextType>();
        auto* loc = go->AddComponent<LocalizationComponent>();
        // The component comes back with no target set. The caller assigns m_text, m_richText or
        // m_richText3D and the key, then activates the object, and that activation applies the
        // localization.
        return {text, loc};
    }

    // Parent of the labels, replaced by each Boot(). A test that boots twice destroys the old one
    // itself.
    GameObject* canvas_ = nullptr;
};

TEST_F(LocalizedComponentsTest, APlainTextGetsItsTextAndTheLanguagesFontAndBold) {
    Boot("KO");
    auto [text, loc] = Label<Engine::Text>({400, 100});
    loc->m_text = text;
    // The key has blanks around it and is in capitals, yet finds the entry "title": keys are
    // trimmed and matched without regard to case.
    loc->m_key = " TITLE ";
    // Fills {0}, so "과수원 {0}" becomes "과수원 합성".
    loc->m_params = {"합성"};
    text->gameObject()->SetActive(true);
    EXPECT_EQ(text->text(), "과수원 합성");
    EXPECT_EQ(text->font().get(), Asset("ko.font"));
    EXPECT_EQ(text->fontStyle(), Engine::FontStyle::Bold) << "the Korean entry is bolder";
}

TEST_F(LocalizedComponentsTest, RichTargetsGetTheFontAssetAndTheMaterialOfTheirType) {
    Boot("KO");
    auto [rich, loc] = Label<Engine::RichText>({400, 100});
    loc->m_richText = rich;
    loc->m_key = "title";
    rich->gameObject()->SetActive(true);
    EXPECT_EQ(rich->fontAsset().get(), Asset("ko.rich"));
    EXPECT_EQ(rich->material().get(), Asset("ko.mat0"));
    EXPECT_EQ(rich->fontStyle(), Engine::FontStyle::Bold);
    // Bold rich text also gets its own character spacing, so the two have to be changed together.
    EXPECT_EQ(rich->characterSpacing(), LocalizationComponent::kBolderSpacing);
    EXPECT_EQ(rich->text(), "과수원 {0}") << "an item without its argument stays as it is";

    auto [brown, brownLoc] = Label<Engine::RichText>({400, 100});
    brownLoc->m_richText = brown;
    // No key is set here, so the case is about the look alone: the type picks "ko.mat9" instead of
    // "ko.mat0", and with it the bold style is dropped although the Korean entry is bolder.
    brownLoc->m_tmpMaterialType = RichTextMaterialType::BuildingBrown;
    brown->gameObject()->SetActive(true);
    EXPECT_EQ(brown->material().get(), Asset("ko.mat9"));
    EXPECT_EQ(brown->fontStyle(), Engine::FontStyle::Normal) << "bold only goes with the default material";

    auto [sign, signLoc] = Label<Engine::RichText3D>({400, 100});
    signLoc->m_richText3D = sign;
    signLoc->m_key = "title";
    sign->gameObject()->SetActive(true);
    EXPECT_EQ(sign->fontAsset().get(), Asset("ko.rich"));
    EXPECT_EQ(sign->fontStyle(), Engine::FontStyle::Normal) << "the 3D form has no bold handling";
}

TEST_F(LocalizedComponentsTest, TheFirstPresentTargetWinsAndAnEmptyKeyLeavesTheTextAlone) {
    Boot("EN_US");
    auto [text, loc] = Label<Engine::Text>({400, 100});
    auto* rich = text->gameObject()->AddComponent<Engine::RichText>();
    text->SetText("as authored");
    rich->SetText("rich as authored");
    // Both targets are set on one component, and the plain text comes first. With no key and
    // m_localizeFont off, neither the texts nor the fonts are to change.
    loc->m_text = text;
    loc->m_richText = rich;
    loc->m_localizeFont = false;
    text->gameObject()->SetActive(true);
    EXPECT_EQ(text->text(), "as authored");
    EXPECT_EQ(text->fontName(), "DejaVuSans");
    EXPECT_EQ(rich->fontAsset(), nullptr);
}

// Runs the same label through both languages. English leaves the engine's best fit switched on;
// Korean switches it off and lets the component choose the size, which the inner checks then
// examine.
TEST_F(LocalizedComponentsTest, EnglishKeepsTheEnginesFittingAndKoreanFitsItself) {
    for (const char* language : {"EN_US", "KO"}) {
        Boot(language);
        auto [text, loc] = Label<Engine::Text>({300, 80});
        // Best fit is requested with sizes from 10 to 60, starting at 30, so the flag checked
        // below has something to be turned off from and the fitting has room to move in both
        // directions.
        text->SetResizeTextForBestFit(true);
        text->SetResizeTextMinSize(10);
        text->SetResizeTextMaxSize(60);
        text->SetFontSize(30);
        loc->m_text = text;
        loc->m_key = "body";
        text->gameObject()->SetActive(true);
        Step();
        const bool korean = std::string(language) == "KO";
        EXPECT_EQ(loc->ownFitting(), korean) << language;
        EXPECT_EQ(text->resizeTextForBestFit(), !korean) << language;
        if (korean) {
            EXPECT_LE(text->preferredHeight(), 80.0f);
            // One size larger must overflow the height of 80, which proves that the fitted size is
            // the largest and not merely one that fits. The size is put back afterwards, so the
            // next step starts from the fitted state.
            text->SetFontSize(text->fontSize() + 1);
            EXPECT_GT(text->preferredHeight(), 80.0f) << "the own fitting takes the largest size that fits";
            text->SetFontSize(text->fontSize() - 1);
            const int fitted = text->fontSize();
            Step();
            EXPECT_EQ(text->fontSize(), fitted) << "unchanged text and rect: no refit";
            // The width stays at 300 and the height grows from 80 to 300. The rect alone has
            // changed, not the text, and that is enough to start a new fit.
            text->rectTransform()->SetSizeDelta({300, 300});
            Step();
            EXPECT_GT(text->fontSize(), fitted) << "a taller rect refits";
        }
        // The next round boots new models and a new canvas, so the old canvas with its label and
        // both model objects are destroyed immediately.
        for (auto* root :
             {canvas_, LocalizationModel::Instance()->gameObject(), GameTextModel::Instance()->gameObject()})
            Engine::Object::DestroyImmediate(root);
    }
}

// A text, the character index at which each laid-out line starts, and the text expected back.
// Indexes count characters, not UTF-8 bytes: in "你好世界，再見" the mark "，" is at 4. A newline counts
// too, which moves it to 5 in the second case.
struct RepairCase {
    const char* text;
    std::vector<int> lineStarts;
    const char* repaired;
};

TEST(TextFitRepairTest, PunctuationStartingALineTakesThePrecedingCharacterWithIt) {
    // For a line start s that holds punctuation, the repair walks back to the nearest character
    // that isn't punctuation and breaks before it. In "甲乙《丙》，丁" s is 5; index 4 is "》", so the
    // walk goes on to "丙" at 3 and the newline lands before it. In "，，，好" it finds no such
    // character and the text stays unchanged. With s at 1, as in "好，", a break could only go
    // before the very first character.
    const RepairCase cases[] = {
        {"你好世界，再見", {0, 4}, "你好世\n界，再見"},          // a wrapped line starts with "，"
        {"你好世界\n，再見", {0, 5}, "你好世\n界，再見"},        // a newline before it moves back
        {"你好世界。」，再見", {0, 4}, "你好世\n界。」，再見"},  // "。" opens the line; "」" matches no class
        {"甲乙《丙》，丁", {0, 5}, "甲乙《\n丙》，丁"},          // walks back over "》" to "丙"
        {"，，，好", {0, 2}, "，，，好"},                        // the walk runs out: nothing to break before
        {"ab(cd", {0, 2}, "a\nb(cd"},
        {"你好世界再見", {0, 4}, "你好世界再見"},  // no punctuation at a line start
        {"好，", {0, 1}, "好，"},                  // s below 2
    };
    for (const auto& c : cases) EXPECT_EQ(TextFit::Repair(c.text, c.lineStarts), c.repaired) << c.text;
}

TEST(TextFitRepairTest, TheCharacterClassesAreThoseOfThePattern) {
    // Full-width and ASCII forms are separate characters here: "，" and "。" belong to the class,
    // while ASCII "," and "." are among those refused below. Both forms of the brackets, "（"
    // aside, have to be looked up one by one.
    for (char32_t c :
         {U'…',  U'！', U'？', U'，', U'。', U'《', U'》', U'）', U'(',  U')',  U'：', U'“', U'‘',
          U'、', U'；', U'+',  U'-',  U'·',  U'#',  U'￥', U'”',  U'【', U'】', U'<',  U'>'})
        EXPECT_TRUE(TextFit::IsLineStartPunctuation(c)) << static_cast<int>(c);
    for (char32_t c : {U'a', U'你', U'—', U'「', U' ', U'.', U','})
        EXPECT_FALSE(TextFit::IsLineStartPunctuation(c)) << static_cast<int>(c);
}

TEST_F(LocalizedComponentsTest, TextFitRepairsTheLinesItLaysOut) {
    Boot("KO");
    auto* go = GameObject::Create("Fit", canvas_->transform());
    go->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 200});
    auto* fit = go->AddComponent<TextFit>();
    fit->SetFont(Engine::Font::CreateDynamicFontFromOSFont("wqy-zenhei"));
    // Four full-width characters at size 20 take 80 units. The box set below is 80.5 wide, which
    // leaves half a unit to spare but no room for a fifth.
    fit->SetFontSize(20);
    // Four characters fit a line: the fifth, "，", would open the second line.
    fit->rectTransform()->SetSizeDelta({80.5f, 200});
    fit->SetText("一二三四，五六");
    Engine::Canvas::ForceUpdateCanvases();
    fit->cachedTextGenerator();
    // The repair follows the layout instead of happening inside SetText, so the test waits for the
    // text to change, up to a limit. The second line starts at index 4, the "，", so the break goes
    // before "四" at index 3.
    RunUntil([&] { return fit->text() != "一二三四，五六"; }, 30);
    EXPECT_EQ(fit->text(), "一二三\n四，五六");
}

}  // namespace
}  // namespace vantle::test
