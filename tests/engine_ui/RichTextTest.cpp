// Rich text: the markup, per-character styles in the layout, character spacing, a font asset's own
// fallbacks, the material's face colour, links hit by a click, and the 3D form's canvas.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichText3D.h"
#include "engine/ui/RichTextFontAsset.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/Utf8.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

// Font size for the whole file; the spacing sums and the atlas lookups below depend on it.
constexpr int kSize = 20;

// The wide default extents keep the short test strings on one line. The unusual colour makes it
// plain when a character has taken the settings' colour and not one from a tag.
TextGenerationSettings RichSettings(Vector2 extents = {1000, 200}) {
    TextGenerationSettings s;
    s.font = TextGenerator::DefaultFont();
    s.fontSize = kSize;
    s.generationExtents = extents;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.richText = true;
    s.color = {10, 20, 30, 255};
    return s;
}

struct MarkupCase {
    const char* markup;
    const char* shown;
};

// A tag is removed only when its name is known and its value is valid; otherwise its characters
// stay in the text. A closer with no matching opener stays too, whereas an opener that is never
// closed is still removed and applies to the end.
TEST(RichTextMarkupTest, TagsAreTakenOutAndWhatIsNoTagStays) {
    const MarkupCase cases[] = {
        {"<b>Bold</b> plain", "Bold plain"},
        {"<color=#FF0000>red</color><color=blue>blue</color>", "redblue"},
        {"<size=30>big</size><size=50%>small</size>", "bigsmall"},
        {"<link=\"shop\">Shop</link> <link=home>Home</link>", "Shop Home"},
        {"a < b and c > d", "a < b and c > d"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>"},  // the closer has nothing to close
        {"<size=0>x</size>", "<size=0>x</size>"},
        {"</b>stray", "</b>stray"},
        {"<b>open to the end", "open to the end"},
        {"<>", "<>"},
        {"<b>合成</b>", "合成"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeUtf8(RichTextMarkup::Parse(c.markup).chars), c.shown) << c.markup;
    }
}

TEST(RichTextMarkupTest, StylesNestAndClosingPopsTheInnermostOfItsKind) {
    // Shows as "rgrn", with one style per shown character. Closing the inner colour brings back
    // the outer red, and after the last closer no colour is set, so the text's own applies.
    const StyledText t = RichTextMarkup::Parse("<color=#FF0000>r<color=#00FF00>g</color>r</color>n");
    ASSERT_EQ(t.chars.size(), 4u);
    EXPECT_EQ(t.styles[0].color, Color32(255, 0, 0, 255));
    EXPECT_EQ(t.styles[1].color, Color32(0, 255, 0, 255));
    EXPECT_EQ(t.styles[2].color, Color32(255, 0, 0, 255));
    EXPECT_FALSE(t.styles[3].color.has_value());

    const StyledText s = RichTextMarkup::Parse("<size=40><size=50%>a</size></size><i><b>b</b></i>");
    // A percentage is taken of the size in force around the tag: 50% of 40 is 20.
    EXPECT_EQ(s.styles[0].size, 20);
    EXPECT_TRUE(s.styles[1].bold && s.styles[1].italic);

    const StyledText l = RichTextMarkup::Parse("x<link=\"a\">yz</link>w<link=b>v");
    ASSERT_EQ(l.links.size(), 2u);
    EXPECT_EQ(l.links[0].id, "a");
    EXPECT_EQ(l.links[0].first, 1);
    // The end is exclusive. In "xyzwv" the link covers y and z at 1 and 2, so it ends at 3, and w
    // at index 3 belongs to no link.
    EXPECT_EQ(l.links[0].last, 3);
    EXPECT_EQ(l.links[1].last, 5);  // an unclosed link runs to the end
    EXPECT_EQ(l.styles[3].link, -1);
}

TEST(RichTextMarkupTest, NestingDeeperThanTheLimitShowsAsText) {
    std::string deep;
    // One opener more than may be nested: all but the last are taken as tags, and the last is left
    // in the text.
    for (std::size_t i = 0; i < RichTextMarkup::kMaxDepth + 1; ++i) deep += "<b>";
    const StyledText t = RichTextMarkup::Parse(deep + "x");
    EXPECT_EQ(EncodeUtf8(t.chars), "<b>x");
}

class RichTextTest : public UiFixture {};

TEST_F(RichTextTest, CharactersTakeTheirTagsColourAndSize) {
    TextGenerator gen;
    ASSERT_TRUE(gen.Populate("a<color=#FF8000>b</color>", RichSettings()));
    // Four vertices per character and none for the tags, so index 4 is the first vertex of b.
    ASSERT_EQ(gen.verts().size(), 8u);
    EXPECT_EQ(gen.verts()[0].color, Color32(10, 20, 30, 255));
    EXPECT_EQ(gen.verts()[4].color, Color32(255, 128, 0, 255));

    const float plain = TextGenerator::GetPreferredHeight("a", RichSettings());
    const float big = TextGenerator::GetPreferredHeight("a<size=40>b</size>", RichSettings());
    EXPECT_NEAR(big, plain * 2, 2.0f);  // the line is as tall as its tallest character

    auto off = RichSettings();
    off.richText = false;
    // With rich text off the tags are laid out as ordinary characters, which makes the line wider.
    EXPECT_GT(TextGenerator::GetPreferredWidth("<b>x</b>", off),
              TextGenerator::GetPreferredWidth("<b>x</b>", RichSettings()));
}

TEST_F(RichTextTest, CharacterSpacingAddsHundredthsOfTheEmAfterEachCharacter) {
    auto s = RichSettings();
    const float base = TextGenerator::GetPreferredWidth("abcd", s);
    s.characterSpacing = 10;
    // A spacing of 10 is a tenth of the em, 2 units at size 20. It follows all four characters,
    // the last one included, so the width grows by 8, and -10 shrinks it by the same amount.
    EXPECT_NEAR(TextGenerator::GetPreferredWidth("abcd", s), base + 4 * kSize * 0.1f, 0.01f);
    s.characterSpacing = -10;
    EXPECT_NEAR(TextGenerator::GetPreferredWidth("abcd", s), base - 4 * kSize * 0.1f, 0.01f);
}

TEST_F(RichTextTest, AFontAssetsOwnFallbacksComeBeforeTheGlobalOnes) {
    auto asset = std::make_shared<RichTextFontAsset>("DejaVuSans", std::vector<std::string>{"wqy-zenhei"});
    ASSERT_TRUE(asset->sourceFont());
    ASSERT_EQ(asset->fallbackFonts().size(), 1u) << "fonts-wqy-zenhei is not installed (scripts/bootstrap)";
    const Font& cjk = *asset->fallbackFonts()[0];
    // One character each from Korean, Chinese and Japanese, so a single fallback font has to cover
    // all three scripts.
    EXPECT_TRUE(cjk.HasCharacter(U'한') && cjk.HasCharacter(U'繁') && cjk.HasCharacter(U'か'));

    auto s = RichSettings();
    s.font = asset->sourceFont();
    s.fallbackFonts = asset->fallbackFonts();
    TextGenerator gen;
    gen.Populate("果", s);
    const FontAtlas& atlas = FontAtlas::For(*s.font);
    // Glyphs are stored in the main font's atlas under the address of the font that supplied them,
    // so the key tells which fallback was used. The loop below needs the asset's font to be a
    // different object from each global fallback.
    EXPECT_NE(atlas.Find({&cjk, U'果', kSize, false}), nullptr);
    for (const auto& global : TextGenerator::fallbackFonts())
        EXPECT_EQ(atlas.Find({global.get(), U'果', kSize, false}), nullptr);
}

TEST_F(RichTextTest, TheMaterialsFaceColourTintsTheText) {
    Canvas* canvas = MakeOverlayCanvas();
    auto* rect = MakeBox("Label", canvas->transform(), {0, 0}, {200, 40});
    auto* text = rect->gameObject()->AddComponent<RichText>();
    text->SetText("x");
    // The face colour multiplies the text colour, so with white the result is the face colour
    // itself: 0.5 becomes 128.
    text->SetColor(Color::white());
    auto material = std::make_shared<Material>(Shader::Find("RichText/Default"));
    material->SetColor(RichText::kFaceColor, {1, 0.5f, 0, 1});
    text->SetMaterial(material);
    // Stops the test before the first vertex is read from an empty list.
    ASSERT_FALSE(text->cachedTextGenerator().verts().empty());
    EXPECT_EQ(text->cachedTextGenerator().verts()[0].color, Color32(255, 128, 0, 255));
}

TEST_F(RichTextTest, AClickOnALinkRaisesItsIdAndElsewhereNothing) {
    MakeEventSystem();
    Canvas* canvas = MakeOverlayCanvas();
    auto* rect = MakeBox("Label", canvas->transform(), {0, 0}, {200, 40});
    auto* text = rect->gameObject()->AddComponent<RichText>();
    text->SetFontSize(kSize);
    text->SetAlignment(TextAnchor::UpperLeft);
    text->SetText("<link=\"shop\">Shop</link>   plain");
    std::vector<std::string> clicked;
    // The listener holds a reference to the local vector, so no link may be clicked once this test
    // has returned.
    text->linkClicked().Add([&](const std::string& id) { clicked.push_back(id); });

    const auto& gen = text->cachedTextGenerator();
    const UICharInfo& first = gen.characters().front();
    const UICharInfo& last = gen.characters().back();
    // The box's pivot is its lower-left corner, at the screen's origin: local points are screen points.
    const Vector2 onLink(first.cursorPos.x + first.charWidth / 2, first.cursorPos.y - 5);
    // Half a character's width to the right and 5 units down from the cursor position puts the
    // point inside the glyph's line and not on its edge.
    const Vector2 onPlain(last.cursorPos.x + last.charWidth / 2, last.cursorPos.y - 5);
    ASSERT_EQ(gen.links().size(), 1u);
    // The generator answers with an index into its links, while the component turns the same point
    // into the link's id.
    EXPECT_EQ(gen.FindLinkAt(onLink), 0);
    EXPECT_EQ(text->FindIntersectingLink(onLink, nullptr), std::optional<std::string>("shop"));
    EXPECT_EQ(text->FindIntersectingLink(onPlain, nullptr), std::nullopt);

    // The plain text is clicked first, so a single entry at the end shows that this click raised
    // nothing.
    Click(onPlain);
    Click(onLink);
    EXPECT_EQ(clicked, std::vector<std::string>{"shop"});
}

TEST_F(RichTextTest, The3DFormGetsAWorldSpaceCanvasWhenNoneIsAbove) {
    auto* go = GameObject::Create("Sign");
    go->AddComponent<RectTransform>();
    auto* text = go->AddComponent<RichText3D>();
    ASSERT_NE(text->canvas(), nullptr);
    EXPECT_EQ(text->canvas()->renderMode(), Canvas::RenderMode::WorldSpace);

    Canvas* canvas = MakeOverlayCanvas("Existing");
    auto* child = MakeRect("Inside", canvas->transform());
    auto* inside = child->gameObject()->AddComponent<RichText3D>();
    // Under an existing canvas the text uses that one, even though it is an overlay and not in
    // world space.
    EXPECT_EQ(inside->canvas(), canvas);
}

}  // namespace
}  // namespace vantle::test
