/*
 * Checks text layout by comparing what TextGenerator produces with widths and line heights read
 * straight from the font, so the expected numbers follow the installed default font. Width adds up
 * advances and kerning for a run, Settings builds the common settings, and LineStarts populates
 * the shared generator_ and returns where its lines begin. Populate replaces the lines, characters
 * and vertices of the run before, so a test reads them before it populates again. The last test
 * reaches the generator through a Text component sized by a ContentSizeFitter, and so depends on a
 * canvas update.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/assets/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/Utf8.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

// Used both for the generated text and for the expected metrics; the two must agree, or the widths
// can't be compared.
constexpr int kSize = 20;

class TextTest : public UiFixture {
protected:
    TextTest() : font_(TextGenerator::DefaultFont()) {}

    // The pen advance of a run of text in one font, kerning included.
    float Width(const Font& font, std::string_view text) const {
        // Decoded first so that the loop steps by code point and not by byte: "你好" is six bytes
        // but two entries here.
        const std::u32string cps = DecodeUtf8(text);
        float w = 0;
        for (std::size_t i = 0; i < cps.size(); ++i) {
            // The metrics are dereferenced without a check, so each character must have a glyph in
            // the font passed in. CJK text therefore needs the fallback font.
            w += font.GetGlyphMetrics(cps[i], kSize)->advance;
            // Kerning belongs to a pair, so n characters add n - 1 of them. The bound also keeps
            // cps[i + 1] off the end.
            if (i + 1 < cps.size()) w += font.GetKerning(cps[i], cps[i + 1], kSize);
        }
        return w;
    }

    TextGenerationSettings Settings(Vector2 extents) const {
        TextGenerationSettings s;
        s.font = font_;
        s.fontSize = kSize;
        s.generationExtents = extents;
        // Lines below the box are kept, so the line-break tests don't depend on the box height.
        // The truncation test overrides this.
        s.verticalOverflow = VerticalWrapMode::Overflow;
        return s;
    }

    // Starts count characters, not bytes. generator_ stays populated afterwards, so a test can go
    // on to look at the vertices of the same text.
    std::vector<int> LineStarts(std::string_view text, const TextGenerationSettings& s) {
        generator_.Populate(text, s);
        std::vector<int> starts;
        for (const UILineInfo& line : generator_.lines()) starts.push_back(line.startCharIdx);
        return starts;
    }

    std::shared_ptr<Font> font_;
    TextGenerator generator_;
};

TEST_F(TextTest, FontsAreInstalled) {
    ASSERT_NE(nullptr, font_);
    // An ASSERT, because front() below needs a list that isn't empty.
    ASSERT_FALSE(TextGenerator::fallbackFonts().empty());
    // The CJK test relies on this split: the default font lacks the character, so its glyph has to
    // come from the fallback.
    EXPECT_FALSE(font_->HasCharacter(U'你'));
    EXPECT_TRUE(TextGenerator::fallbackFonts().front()->HasCharacter(U'你'));
}

TEST_F(TextTest, WrapsByRealGlyphWidths) {
    const std::string text = "alpha beta gamma";
    const float twoWords = Width(*font_, "alpha beta");
    // "alpha " takes indices 0 to 5 and "beta " 6 to 10, so gamma starts at 11. Half a unit less
    // room than "alpha beta" needs pushes beta down as well, to a line starting at 6.
    EXPECT_EQ((std::vector<int>{0, 11}), LineStarts(text, Settings({twoWords + 0.5f, 100})));
    EXPECT_EQ((std::vector<int>{0, 6, 11}), LineStarts(text, Settings({twoWords - 0.5f, 100})));
    EXPECT_EQ((std::vector<int>{0}), LineStarts(text, Settings({Width(*font_, text) + 0.5f, 100})));
    // Where a character starts is the advance of what comes before it on the line.
    generator_.Populate(text, Settings({twoWords + 0.5f, 100}));
    // Cursor positions depend on where the box lies around its pivot, so only the distance from
    // the first character is compared.
    const float left = generator_.characters()[0].cursorPos.x;
    EXPECT_NEAR(Width(*font_, "alpha "), generator_.characters()[6].cursorPos.x - left, 1.0f);
}

TEST_F(TextTest, OverflowKeepsOneLineAndAWordWiderThanTheBoxBreaksBetweenCharacters) {
    TextGenerationSettings s = Settings({10, 100});
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ((std::vector<int>{0}), LineStarts("alpha beta", s));
    const float wm = Width(*font_, "WM");
    // There is no space to break at, and the box holds two letters with half a unit to spare, so
    // the six letters split at 0, 2 and 4.
    EXPECT_EQ((std::vector<int>{0, 2, 4}), LineStarts("WMWMWM", Settings({wm + 0.5f, 100})));
}

TEST_F(TextTest, NewlinesBreakLines) {
    // A newline belongs to the line it ends: "a" and its newline are 0 and 1, the empty line is
    // the newline at 2, and "b" is 3.
    EXPECT_EQ((std::vector<int>{0, 2, 3}), LineStarts("a\n\nb", Settings({100, 100})));
    EXPECT_EQ(8u, generator_.verts().size());  // "a" and "b"; the empty line draws nothing
}

TEST_F(TextTest, CjkComesFromTheFallbackFontAndBreaksBetweenCharacters) {
    const Font& cjk = *TextGenerator::fallbackFonts().front();
    const std::string text = "你好世界";
    generator_.Populate(text, Settings({500, 100}));
    // Twelve bytes of UTF-8 give four characters.
    ASSERT_EQ(4u, generator_.characters().size());
    EXPECT_EQ(16u, generator_.verts().size());  // four drawn glyphs
    EXPECT_NEAR(cjk.GetGlyphMetrics(U'你', kSize)->advance, generator_.characters()[0].charWidth, 1e-3f);
    for (const char* ch : {"你", "好", "世", "界"}) {
        // The glyphs go into the atlas of the font that was asked for, but their key names the
        // fallback font that supplied them.
        EXPECT_NE(nullptr, FontAtlas::For(*font_).Find({&cjk, DecodeUtf8(ch)[0], kSize, false})) << ch;
    }
    const float two = Width(cjk, "你好");
    // Without any spaces a line can still end after a CJK character, so the third one wraps to
    // index 2.
    EXPECT_EQ((std::vector<int>{0, 2}), LineStarts(text, Settings({two + 0.5f, 100})));
    // Latin and CJK mixed: each run with its own font.
    generator_.Populate("OK好", Settings({500, 100}));
    // The CJK character is at index 2, so its start marks the end of "OK" and shows that the Latin
    // run kept the default font's advances.
    EXPECT_NEAR(Width(*font_, "OK"),
                generator_.characters()[2].cursorPos.x - generator_.characters()[0].cursorPos.x, 1.0f);
}

TEST_F(TextTest, LineSpacingScalesTheDistanceBetweenLines) {
    const float lineHeight = font_->GetLineMetrics(kSize).lineHeight();
    for (float spacing : {1.0f, 1.5f, 2.0f}) {
        TextGenerationSettings s = Settings({100, 200});
        s.lineSpacing = spacing;
        generator_.Populate("a\nb", s);
        ASSERT_EQ(2, generator_.lineCount());
        EXPECT_NEAR(lineHeight * spacing, generator_.lines()[0].topY - generator_.lines()[1].topY, 1.0f);
        // Spacing scales the step from one line to the next but not the first line's own height:
        // at 1.5 two lines need 2.5 line heights, not 3.
        EXPECT_NEAR(lineHeight * (1 + spacing), TextGenerator::GetPreferredHeight("a\nb", s), 1e-3f);
    }
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheBox) {
    TextGenerationSettings s = Settings({200, 100});
    s.pivot = {0, 0};  // the box spans (0, 0) to (200, 100)
    // With the pivot at the corner, the left edge of the text is 0, half the leftover width or all
    // of it, depending on the anchor.
    const float width = Width(*font_, "Hi");
    struct Case {
        TextAnchor anchor;
        float expectedLeft;
    } cases[] = {{TextAnchor::UpperLeft, 0},
                 {TextAnchor::MiddleCenter, (200 - width) / 2},
                 {TextAnchor::LowerRight, 200 - width}};
    for (const Case& c : cases) {
        s.textAnchor = c.anchor;
        generator_.Populate("Hi", s);
        EXPECT_NEAR(c.expectedLeft, generator_.characters()[0].cursorPos.x, 1.0f)
            << static_cast<int>(c.anchor);
    }
    // One line aligned to the bottom has its top one line height above y 0; aligned to the top, it
    // starts at the box's height of 100.
    s.textAnchor = TextAnchor::LowerLeft;
    generator_.Populate("Hi", s);
    EXPECT_NEAR(font_->GetLineMetrics(kSize).lineHeight(), generator_.lines()[0].topY, 1.0f);
    s.textAnchor = TextAnchor::UpperLeft;
    generator_.Populate("Hi", s);
    EXPECT_NEAR(100, generator_.lines()[0].topY, 1.0f);
}

TEST_F(TextTest, BoldIsWiderAndItalicLeans) {
    TextGenerationSettings s = Settings({500, 100});
    const float normal = TextGenerator::GetPreferredWidth("Bold", s);
    EXPECT_NEAR(Width(*font_, "Bold"), normal, 1e-3f);
    s.fontStyle = FontStyle::Bold;
    // Bold adds BoldExtra to the advance of each of the four letters.
    EXPECT_NEAR(normal + 4.0f * FontAtlas::BoldExtra(kSize), TextGenerator::GetPreferredWidth("Bold", s),
                1e-3f);
    s.fontStyle = FontStyle::Italic;
    generator_.Populate("l", s);
    const auto& v = generator_.verts();
    ASSERT_EQ(4u, v.size());
    EXPECT_GT(v[1].position.x, v[0].position.x);  // the top-left corner leans right
}

TEST_F(TextTest, TruncationDropsLinesBelowTheBoxAndBestFitShrinks) {
    const float lineHeight = font_->GetLineMetrics(kSize).lineHeight();
    // Room for two and a half lines: the second ends at 2 line heights and stays, the third would
    // end at 3 and is dropped whole.
    TextGenerationSettings s = Settings({500, lineHeight * 2.5f});
    s.verticalOverflow = VerticalWrapMode::Truncate;
    generator_.Populate("1\n2\n3\n4", s);
    EXPECT_EQ(2, generator_.lineCount());

    // Best fit now picks the size so that all four lines survive the same box. If height scaled
    // exactly with size, the limit would be 20 * 2.5 / 4 = 12.5.
    s.resizeTextForBestFit = true;
    s.resizeTextMinSize = 4;
    s.resizeTextMaxSize = 60;
    generator_.Populate("1\n2\n3\n4", s);
    EXPECT_EQ(4, generator_.lineCount());
    const int used = generator_.fontSizeUsedForBestFit();
    // Height of the four lines at a given size. Checking both used and used + 1 pins the result
    // from both sides, so a size that is merely small enough fails.
    auto blockAt = [&](int size) { return 4 * font_->GetLineMetrics(static_cast<float>(size)).lineHeight(); };
    EXPECT_LT(used, kSize);
    EXPECT_LE(blockAt(used), lineHeight * 2.5f + 0.01f);  // the largest size that fits
    EXPECT_GT(blockAt(used + 1), lineHeight * 2.5f);
}

TEST_F(TextTest, TextComponentSizesItselfThroughTheLayout) {
    Canvas* canvas = MakeOverlayCanvas();
    RectTransform* rt = MakeRect("Label", canvas->transform());
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->SetFontSize(kSize);
    text->SetText("alpha beta");
    auto* fitter = rt->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // The fitter works during the canvas update, so the rect has its fitted size only after this
    // call; the test runs no frame of its own.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(Width(*font_, "alpha beta"), rt->rect().width, 1e-3f);
    EXPECT_NEAR(font_->GetLineMetrics(kSize).lineHeight(), rt->rect().height, 1e-3f);

    // The width is now set by hand while the fitter keeps driving the height, which must follow
    // the wrapped text.
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::Unconstrained);
    const float widestWord =
        std::max({Width(*font_, "alpha"), Width(*font_, "beta"), Width(*font_, "gamma")});
    // One unit wider than the widest word: each word fits on a line, but no two of them together,
    // which gives three lines.
    rt->SetSizeDelta({widestWord + 1, rt->sizeDelta().y});
    text->SetText("alpha beta gamma");
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(3 * font_->GetLineMetrics(kSize).lineHeight(), rt->rect().height, 1e-3f);
    EXPECT_EQ(3, text->cachedTextGenerator().lineCount());
}

}  // namespace
}  // namespace vantle::test
