/*
 * Turns text and settings into positioned glyph quads, or just into a preferred size. The text
 * becomes a StyledText, Shape gives each code point a font, a pixel size and an advance, and
 * BreakLines groups the results into lines; all of this is in pixels. Populate then picks the font
 * size, drops lines that do not fit, requests the glyphs from the atlas and places them, dividing
 * by the scale to return to rect units. Its lines, characters and links stay stored for
 * FindLinkAt. The default font and the fallback list are shared by all generators.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/assets/Font.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/Utf8.h"

namespace Engine {
namespace {

// Sideways shift per pixel of height: a point 10 pixels above the baseline moves 2 to the right.
constexpr float kItalicSlant = 0.2f;
// In pixels. Absorbs float rounding, so that a box of exactly the preferred size does not wrap or
// cut its text.
constexpr float kFitSlack = 0.001f;

std::vector<std::shared_ptr<Font>>& Fallbacks() {
    // Loaded on first use. The reference returned is to the list itself, which SetFallbackFonts
    // replaces through it.
    static std::vector<std::shared_ptr<Font>> fonts = [] {
        std::vector<std::shared_ptr<Font>> v;
        // When the font is not found the list stays empty instead of holding a null entry.
        if (auto cjk = Font::CreateDynamicFontFromOSFont("DroidSansFallbackFull"))
            v.push_back(std::move(cjk));
        return v;
    }();
    return fonts;
}

// Scripts written without spaces between words, where a line may break before or after each
// character.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsSpace(char32_t c) {
    // 0x3000 is the ideographic space. The no-break space is absent, so it gives no place to
    // break.
    return c == ' ' || c == '\t' || c == 0x3000;
}

Color32 MultipliedAlpha(Color32 c, std::uint8_t alpha) {
    // Computed in int, since the product can reach 65025. Adding 127 rounds to nearest: 128 with
    // 128 gives 16511 / 255 = 64, and an alpha of 255 leaves c.a unchanged.
    c.a = static_cast<std::uint8_t>((static_cast<int>(c.a) * alpha + 127) / 255);
    return c;
}

// One character ready for line breaking, in pixels at its render size.
struct Shaped {
    char32_t codepoint;
    // Not owned: the font must be kept alive by the settings or the fallback list.
    const Font* font;
    float advance;
    bool space;
    bool newline;
    // The next line may start right after this character.
    bool breakAfter;
    int pixelSize;
    float lineHeight;  // of the text's font at this size
    float ascent;
    // Points into the StyledText that was shaped, so it must not be read after that text is gone.
    const CharStyle* style;
};

struct Line {
    // Indexes into Layout::chars.
    std::size_t start;
    std::size_t end;  // exclusive; the newline, if any, is not part of the line
    float width;      // without trailing spaces
    float height;     // the tallest character's line height (the text's own on an empty line)
    float ascent;
};

// A text at one render size: shaped characters, lines and vertical metrics, in pixels.
struct Layout {
    std::vector<Shaped> chars;
    std::vector<Line> lines;
    float lineSpacing = 1;

    float pitch(std::size_t line) const { return lines[line].height * lineSpacing; }
    float blockHeight(std::size_t lineCount) const {
        if (lineCount == 0) return 0;
        // The last line counts with its bare height, as lineSpacing only applies between lines:
        // three lines of 20 at 1.5 make 30 + 30 + 20 = 80.
        float h = lines[lineCount - 1].height;
        for (std::size_t i = 0; i + 1 < lineCount; ++i) h += pitch(i);
        return h;
    }
    float maxWidth() const {
        float w = 0;
        for (const Line& l : lines) w = std::max(w, l.width);
        return w;
    }
};

const Font* FontFor(char32_t c, const Font& primary, const std::vector<std::shared_ptr<Font>>& own) {
    if (primary.HasCharacter(c)) return &primary;
    // The text's own fallbacks come before the shared ones.
    const std::vector<std::shared_ptr<Font>>* lists[] = {&own, &Fallbacks()};
    for (const auto* list : lists) {
        for (const auto& f : *list) {
            if (f && f->HasCharacter(c)) return f.get();
        }
    }
    // When no font has the character the primary one stands in, so callers never get null.
    return &primary;
}

int RenderSize(int fontSize, float scale) {
    // At least one pixel, however small the scale: size 14 at 1.5 gives 21, size 1 at 0.2 gives 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
}

float Scale(const TextGenerationSettings& s) {
    // Results are divided by this, so zero and negative factors count as 1.
    return s.scaleFactor > 0 ? s.scaleFactor : 1.0f;
}

bool Bold(const TextGenerationSettings& s) {
    return s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic;
}

bool Italic(const TextGenerationSettings& s) {
    return s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldAndItalic;
}

int CharFontSize(const CharStyle& style, int fontSize) {
    // An absolute size ignores fontSize, so best fit shrinks only the characters without one.
    if (style.size > 0) return style.size;
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * style.sizeScale)));
}

// Makes exactly one entry per code point, so an index into the result is also an index into
// text.chars. Relies on styles being as long as chars.
std::vector<Shaped> Shape(const StyledText& text, const TextGenerationSettings& s, int fontSize) {
    std::vector<Shaped> out;
    out.reserve(text.chars.size());
    const float scale = Scale(s);
    // Line metrics are fetched once per pixel size and come from the main font, so a fallback
    // glyph does not change the line's height.
    std::map<int, FontLineMetrics> metricsBySize;
    for (std::size_t i = 0; i < text.chars.size(); ++i) {
        const char32_t c = text.chars[i];
        const CharStyle& style = text.styles[i];
        const int pixelSize = RenderSize(CharFontSize(style, fontSize), scale);
        const auto size = static_cast<float>(pixelSize);
        auto [lineMetrics, added] = metricsBySize.try_emplace(pixelSize);
        if (added) lineMetrics->second = s.font->GetLineMetrics(size);
        const bool bold = Bold(s) || style.bold;
        const bool newline = c == '\n';
        const Font* font = FontFor(c, *s.font, s.fallbackFonts);
        const auto metrics = newline ? std::nullopt : font->GetGlyphMetrics(c, size);
        const float boldExtra = bold ? static_cast<float>(FontAtlas::BoldExtra(pixelSize)) : 0.0f;
        // Hundredths of the em: a characterSpacing of 5 at 20 pixels adds 1 pixel.
        const float spacing = newline ? 0.0f : s.characterSpacing * size / 100.0f;
        // A character without glyph metrics advances by the spacing alone, and a newline by
        // nothing.
        Shaped shaped{c,
                      font,
                      metrics ? metrics->advance + boldExtra + spacing : spacing,
                      IsSpace(c),
                      newline,
                      IsSpace(c) || IsCjk(c),
                      pixelSize,
                      lineMetrics->second.lineHeight(),
                      lineMetrics->second.ascent,
                      &style};
        if (!out.empty()) {
            Shaped& previous = out.back();
            // Kerning is only defined within one font at one size. It goes into the previous
            // character's advance, which moves the current one without a separate offset.
            if (previous.font == font && previous.pixelSize == pixelSize && !newline && !previous.newline) {
                previous.advance += font->GetKerning(previous.codepoint, c, size);
            }
            // Allows a break before this character too, even when a Latin letter precedes it.
            if (IsCjk(c)) previous.breakAfter = true;
        }
        out.push_back(shaped);
    }
    return out;
}

Line MakeLine(const std::vector<Shaped>& chars, std::size_t start, std::size_t end, const FontLineMetrics& own) {
    // An empty line keeps these metrics of the text's own size.
    Line line{start, end, 0, own.lineHeight(), own.ascent};
    std::size_t visibleEnd = end;
    while (visibleEnd > start && chars[visibleEnd - 1].space) --visibleEnd;
    for (std::size_t i = start; i < end; ++i) {
        // Trailing spaces are left out of the width, so they do not push centred or right-aligned
        // text aside.
        if (i < visibleEnd) line.width += chars[i].advance;
        // The first character replaces the text's own height instead of competing with it, so a
        // line of only small characters is lower.
        if (i == start || chars[i].lineHeight > line.height) line.height = chars[i].lineHeight;
        if (i == start || chars[i].ascent > line.ascent) line.ascent = chars[i].ascent;
    }
    return line;
}

// Greedy line breaking; a space may hang past the edge.
std::vector<Line> BreakLines(const std::vector<Shaped>& chars, float maxWidth, bool wrap, const FontLineMetrics& own) {
    std::vector<Line> lines;
    const std::size_t n = chars.size();
    std::size_t start = 0;
    while (true) {
        float width = 0;
        // Index just after the last place to break. Zero can never exceed start, so it also means
        // there is none.
        std::size_t lastBreak = 0;
        std::size_t end = start;
        bool broke = false;
        for (; end < n && !chars[end].newline; ++end) {
            const float next = width + chars[end].advance;
            // Requiring end > start puts at least one character on each line, so the loop advances
            // even in a box of no width. Example: "aa bbb" with advances of 10 and a width of 45
            // overflows at the second b (50); lastBreak is 3, so the line is "aa " with a width of
            // 20, and the next starts at the first b.
            if (wrap && next > maxWidth + kFitSlack && end > start && !chars[end].space) {
                // Without a place to break, the word is split at the character that overflows.
                if (lastBreak > start) end = lastBreak;
                broke = true;
                break;
            }
            width = next;
            if (chars[end].breakAfter) lastBreak = end + 1;
        }
        lines.push_back(MakeLine(chars, start, end, own));
        if (broke) {
            start = end;
            while (start < n && chars[start].space) ++start;
            if (start == n) break;
        } else if (end < n) {
            start = end + 1;  // past the newline; a final newline opens an empty line
        } else {
            break;
        }
    }
    return lines;
}

Layout MakeLayout(const StyledText& text, const TextGenerationSettings& s, int fontSize, bool wrap) {
    const float scale = Scale(s);
    Layout layout;
    layout.chars = Shape(text, s, fontSize);
    // Passing false measures unwrapped text whatever the settings say; passing true leaves the
    // choice to horizontalOverflow.
    const bool wraps = wrap && s.horizontalOverflow == HorizontalWrapMode::Wrap;
    const FontLineMetrics own = s.font->GetLineMetrics(static_cast<float>(RenderSize(fontSize, scale)));
    layout.lines = BreakLines(layout.chars, s.generationExtents.x * scale, wraps, own);
    layout.lineSpacing = s.lineSpacing;
    return layout;
}

bool Fits(const Layout& layout, const TextGenerationSettings& s) {
    const float scale = Scale(s);
    if (layout.blockHeight(layout.lines.size()) > s.generationExtents.y * scale + kFitSlack) return false;
    // Wrapped lines were already broken to the box's width, so only overflowing text needs the
    // width test.
    return s.horizontalOverflow == HorizontalWrapMode::Wrap ||
           layout.maxWidth() <= s.generationExtents.x * scale + kFitSlack;
}

// The largest size in the range whose layout fits the box (the smallest when none does).
int BestFitSize(const StyledText& text, const TextGenerationSettings& s) {
    int lo = std::max(1, s.resizeTextMinSize);
    // A maximum below the minimum is raised to it: 20 and 10 try only size 20.
    int hi = std::max(lo, s.resizeTextMaxSize);
    int best = lo;
    // Binary search, on the premise that whatever fits at one size also fits at smaller ones. Each
    // step is a full layout; for 10 to 40 it tries 25 first, then 33 if that fits or 17 if not.
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (Fits(MakeLayout(text, s, mid, true), s)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

std::size_t VisibleLineCount(const Layout& layout, const TextGenerationSettings& s) {
    if (s.verticalOverflow == VerticalWrapMode::Overflow) return layout.lines.size();
    // Lines are shown whole or not at all. In a box of 50, lines of 20 at spacing 1.5 take 20, 50
    // and 80, so two are shown.
    const float limit = s.generationExtents.y * Scale(s) + kFitSlack;
    std::size_t count = 0;
    while (count < layout.lines.size() && layout.blockHeight(count + 1) <= limit) ++count;
    return count;
}

StyledText StyledOf(std::string_view text, const TextGenerationSettings& s) {
    return s.richText ? RichTextMarkup::Parse(text) : StyledText::Plain(DecodeUtf8(text));
}

int Column(TextAnchor a) {
    // TextAnchor counts row by row in threes: MiddleRight is 5, which gives column 2 and row 1.
    return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

}  // namespace

std::shared_ptr<Font> TextGenerator::DefaultFont() {
    // Looked up once and then held, whatever the result.
    static const std::shared_ptr<Font> font = Font::CreateDynamicFontFromOSFont("DejaVuSans");
    return font;
}

const std::vector<std::shared_ptr<Font>>& TextGenerator::fallbackFonts() {
    return Fallbacks();
}

void TextGenerator::SetFallbackFonts(std::vector<std::shared_ptr<Font>> fonts) {
    Fallbacks() = std::move(fonts);
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    // Without a font there is nothing to measure with, and MakeLayout would dereference null.
    if (!settings.font || text.empty()) return 0;
    // Measures at fontSize even when best fit is on.
    return MakeLayout(StyledOf(text, settings), settings, settings.fontSize, false).maxWidth() / Scale(settings);
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    // Empty text takes no height, although its layout would contain one empty line.
    if (!settings.font || text.empty()) return 0;
    const Layout layout = MakeLayout(StyledOf(text, settings), settings, settings.fontSize, true);
    return layout.blockHeight(layout.lines.size()) / Scale(settings);
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& s) {
    // Cleared before the font test, so a failed call leaves no quads or links of the previous text
    // behind.
    verts_.clear();
    lines_.clear();
    characters_.clear();
    links_.clear();
    rectExtents_ = {};
    if (!s.font) return false;
    StyledText styled = StyledOf(text, s);
    fontSizeUsed_ = s.resizeTextForBestFit ? BestFitSize(styled, s) : s.fontSize;
    const Layout layout = MakeLayout(styled, s, fontSizeUsed_, true);
    const std::size_t visible = VisibleLineCount(layout, s);

    const float scale = Scale(s);
    FontAtlas& atlas = FontAtlas::For(*s.font);
    // Every glyph is requested in one go before any is looked up, so that the version stored below
    // belongs to the texture coordinates read afterwards. Lines cut off by the box request
    // nothing.
    std::vector<GlyphKey> keys;
    for (std::size_t l = 0; l < visible; ++l) {
        for (std::size_t i = layout.lines[l].start; i < layout.lines[l].end; ++i) {
            const Shaped& c = layout.chars[i];
            // Must be built like the key passed to Find below, or the glyph is not found.
            keys.push_back({c.font, c.codepoint, c.pixelSize, Bold(s) || c.style->bold});
        }
    }
    atlas.Request(keys);
    atlasVersion_ = atlas.version();

    // Pixels of the box, relative to the pivot.
    const float boxW = s.generationExtents.x * scale;
    const float boxH = s.generationExtents.y * scale;
    // The pivot is the origin and y points up: a box 200 wide with pivot 0.5 starts at -100.
    const float boxLeft = -s.pivot.x * boxW;
    const float boxBottom = -s.pivot.y * boxH;
    const float block = layout.blockHeight(visible);
    // Top edge of the whole block. Centred, with a box of 100 starting at 0 and a block of 40, it
    // is (100 + 40) / 2 = 70, leaving 30 above and 30 below.
    const float top = Row(s.textAnchor) == 0   ? boxBottom + boxH
                      : Row(s.textAnchor) == 1 ? boxBottom + (boxH + block) / 2
                                               : boxBottom + block;
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    float lineOffset = 0;
    for (std::size_t l = 0; l < visible; ++l) {
        const Line& line = layout.lines[l];
        // Snapped to whole pixels to keep glyphs sharp. lineOffset itself stays unrounded, so the
        // errors do not add up from line to line.
        const float lineTop = std::round(top - lineOffset);
        lineOffset += layout.pitch(l);
        const float baseline = lineTop - std::round(line.ascent);
        const float x0 = Column(s.textAnchor) == 0   ? boxLeft
                         : Column(s.textAnchor) == 1 ? boxLeft + (boxW - line.width) / 2
                                                     : boxLeft + boxW - line.width;
        lines_.push_back({static_cast<int>(line.start), line.height / scale, lineTop / scale});
        float pen = std::round(x0);
        for (std::size_t i = line.start; i < line.end; ++i) {
            const Shaped& c = layout.chars[i];
            // Spaces are recorded as well, since they can be part of a link; newlines and cut-off
            // lines are not.
            characters_.push_back({{pen / scale, lineTop / scale}, c.advance / scale, static_cast<int>(i),
                                   static_cast<int>(l)});
            const bool bold = Bold(s) || c.style->bold;
            const bool italic = Italic(s) || c.style->italic;
            // A character's own colour is still faded by the text's alpha.
            const Color32 color = c.style->color ? MultipliedAlpha(*c.style->color, s.color.a) : s.color;
            const AtlasGlyph* g = atlas.Find({c.font, c.codepoint, c.pixelSize, bold});
            // Characters without an image get no quad, but the pen still moves past them.
            if (g && g->width > 0) {
                // Only the placement is rounded; pen keeps its fractions, so the line's length
                // stays true.
                const float left = std::round(pen) + static_cast<float>(g->left);
                const float glyphTop = baseline + static_cast<float>(g->top);
                const float right = left + static_cast<float>(g->width);
                const float bottom = glyphTop - static_cast<float>(g->height);
                auto corner = [&](float x, float y, float u, float v) {
                    UIVertex vertex;
                    // Leans around the baseline: points above it move right, points below it move
                    // left.
                    const float slant = italic ? (y - baseline) * kItalicSlant : 0.0f;
                    vertex.position = {(x + slant) / scale, y / scale, 0};
                    vertex.color = color;
                    vertex.uv0 = {u, v};
                    verts_.push_back(vertex);
                };
                // Bottom left, top left, top right, bottom right. Text::OnPopulateMesh takes the
                // vertices in these groups of four.
                corner(left, bottom, g->uv.xMin(), g->uv.yMin());
                corner(left, glyphTop, g->uv.xMin(), g->uv.yMax());
                corner(right, glyphTop, g->uv.xMax(), g->uv.yMax());
                corner(right, bottom, g->uv.xMax(), g->uv.yMin());
                minX = std::min(minX, left);
                maxX = std::max(maxX, right);
                minY = std::min(minY, bottom);
                maxY = std::max(maxY, glyphTop);
            }
            pen += c.advance;
        }
    }
    // With no quads the extremes still hold their starting values, so the rect stays empty.
    if (!verts_.empty())
        rectExtents_ = {minX / scale, minY / scale, (maxX - minX) / scale, (maxY - minY) / scale};
    links_ = std::move(styled.links);
    return true;
}

// Takes a point in the space of the vertices, in rect units from the pivot. Each character's cell
// is as wide as its advance and as high as its line, so gaps inside a glyph count as hits.
int TextGenerator::FindLinkAt(Vector2 point) const {
    for (const UICharInfo& c : characters_) {
        const UILineInfo& line = lines_[static_cast<std::size_t>(c.line)];
        // The right and bottom edges are excluded, so a point between two touching cells belongs
        // to just one.
        const bool inside = point.x >= c.cursorPos.x && point.x < c.cursorPos.x + c.charWidth &&
                            point.y <= line.topY && point.y > line.topY - line.height;
        if (!inside) continue;
        for (std::size_t l = 0; l < links_.size(); ++l) {
            if (c.index >= links_[l].first && c.index < links_[l].last) return static_cast<int>(l);
        }
        // The character under the point belongs to no link, so the search ends here.
        return -1;
    }
    return -1;
}

}  // namespace Engine
