/*
 * Loads real system fonts by name and checks metrics, character coverage, rendered bitmaps,
 * sharing and the refusal of broken bytes. Most tests take a font from the helper and stop if it
 * is null. The expectations are ranges and ratios instead of exact pixel values, so they hold for
 * other builds of the same font. The damaged files are made by cutting a good font short or by
 * writing a header by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/AssetFormatError.h"
#include "engine/assets/Font.h"
#include "engine/core/FileUtil.h"

namespace vantle::test {
namespace {

using Engine::Font;

constexpr char32_t kZhong = U'\u4E2D';  // 中

// ADD_FAILURE marks the test failed but lets it run on, so a null pointer can still come back.
// Callers that dereference the font need their own ASSERT_TRUE first.
std::shared_ptr<Font> OsFont(std::string_view name) {
    auto font = Font::CreateDynamicFontFromOSFont(name);
    if (!font) ADD_FAILURE() << name << " is not installed (fonts-dejavu-core, fonts-droid-fallback)";
    return font;
}

TEST(FontTest, DejaVuSansMetricsAreSaneAndScaleWithSize) {
    const auto font = OsFont("DejaVuSans");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->familyName(), "DejaVu Sans");
    EXPECT_EQ(font->name(), "DejaVuSans");

    const auto at32 = font->GetLineMetrics(32);
    const auto at64 = font->GetLineMetrics(64);
    EXPECT_GT(at32.ascent, 16);
    EXPECT_LT(at32.ascent, 32);
    EXPECT_LT(at32.descent, 0);
    EXPECT_GE(at32.lineGap, 0);
    EXPECT_GT(at32.lineHeight(), 32);
    EXPECT_LT(at32.lineHeight(), 48);
    // Metrics are expected to scale linearly: rounding to whole pixels at either size could break
    // the exact factor of two.
    EXPECT_FLOAT_EQ(at64.ascent, 2 * at32.ascent);
    EXPECT_FLOAT_EQ(at64.lineHeight(), 2 * at32.lineHeight());
}

TEST(FontTest, GlyphAdvancesDifferAsTheLettersDo) {
    const auto font = OsFont("DejaVuSans");
    ASSERT_TRUE(font);
    const auto m = font->GetGlyphMetrics(U'M', 32);
    const auto i = font->GetGlyphMetrics(U'i', 32);
    const auto space = font->GetGlyphMetrics(U' ', 32);
    ASSERT_TRUE(m && i && space);
    EXPECT_GT(m->advance, i->advance);
    EXPECT_GT(space->advance, 0);
    EXPECT_GT(m->yMax, 16);  // a capital's ink reaches well above the baseline
    EXPECT_EQ(m->yMin, 0);   // and sits on it
    EXPECT_FLOAT_EQ(font->GetGlyphMetrics(U'M', 64)->advance, 2 * m->advance);
    EXPECT_TRUE(font->RenderGlyph(U' ', 32).coverage.empty());
    EXPECT_FALSE(font->HasCharacter(kZhong));
    EXPECT_FALSE(font->GetGlyphMetrics(kZhong, 32));
}

TEST(FontTest, CjkGlyphIsPresentInTheFallbackFont) {
    const auto font = OsFont("DroidSansFallbackFull");
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->HasCharacter(kZhong));
    const auto metrics = font->GetGlyphMetrics(kZhong, 32);
    ASSERT_TRUE(metrics);
    // At size 32 one em is 32 pixels, so 24 is three quarters of an em.
    EXPECT_GT(metrics->advance, 24);  // an ideograph is about one em wide
    const auto bitmap = font->RenderGlyph(kZhong, 32);
    EXPECT_EQ(bitmap.width, metrics->xMax - metrics->xMin);
    EXPECT_EQ(bitmap.height, metrics->yMax - metrics->yMin);
    EXPECT_EQ(bitmap.top, metrics->yMax);
    const int inked = static_cast<int>(std::count_if(bitmap.coverage.begin(), bitmap.coverage.end(),
                                                     [](std::uint8_t c) { return c > 128; }));
    // More than a tenth of the box must be over half covered, which an empty or nearly blank
    // bitmap would fail.
    EXPECT_GT(inked, bitmap.width * bitmap.height / 10);
}

TEST(FontTest, OsFontsAreSharedWhileAliveAndMissingOnesAreNull) {
    const auto first = OsFont("DejaVuSans");
    // The variable first keeps the font alive here, which is what the sharing depends on.
    EXPECT_EQ(Font::CreateDynamicFontFromOSFont("DejaVuSans"), first);
    EXPECT_EQ(Font::CreateDynamicFontFromOSFont("NoSuchFontAnywhere"), nullptr);
}

TEST(FontTest, DamagedFontFilesAreRefused) {
    const auto file = Engine::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(file);
    // The length is given because the text contains zero bytes. The header announces one font at
    // offset 0x7F000000, far beyond these 16 bytes.
    std::string collectionPointingOut("ttcf\0\1\0\0\0\0\0\1\x7F\0\0\0", 16);
    // The cuts aim at different checks. A font header takes 12 bytes and a table record 16, so 100
    // bytes end inside the sixth record, while 4000 bytes keep the directory but lose table data.
    const std::pair<std::string, const char*> cases[] = {
        {"", "too short"},
        {"this is not a font at all", "not a TrueType or OpenType font"},
        {file->substr(0, 100), "table directory truncated"},
        {file->substr(0, 4000), "lies outside the file"},
        {collectionPointingOut, "points outside the file"},
    };
    for (const auto& [bytes, message] : cases) {
        SCOPED_TRACE(message);
        try {
            Font::FromBytes("bad", bytes);
            ADD_FAILURE() << "accepted";
        } catch (const Engine::AssetFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace vantle::test
