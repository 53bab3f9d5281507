#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/Font.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Utf8.h"

namespace Engine {
namespace {

constexpr float kItalicSlant = 0.2f;
constexpr float kFitSlack = 0.001f;

std::vector<std::shared_ptr<Font>>& Fallbacks() {
    static std::vector<std::shared_ptr<Font>> fonts = [] {
        std::vector<std::shared_ptr<Font>> v;
        if (auto cjk = Font::CreateDynamicFontFromOSFont("DroidSansFallbackFull"))
            v.push_back(std::move(cjk));
        return v;
    }();
    return fonts;
}

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// One character ready for line breaking, in pixels at the render size.
struct Shaped {
    char32_t codepoint;
    const Font* font;
    float advance;
    bool space;
    bool newline;
    bool breakAfter;
};

struct Line {
    std::size_t start;
    std::size_t end;  // exclusive; the newline, if any, is not part of the line
    float width;      // without trailing spaces
};

// A text at one render size: shaped characters, lines and vertical metrics, in pixels.
struct Layout {
    std::vector<Shaped> chars;
    std::vector<Line> lines;
    float lineHeight = 0;
    float ascent = 0;
    float pitch = 0;

    float blockHeight(std::size_t lineCount) const {
        return lineCount == 0 ? 0 : lineHeight + static_cast<float>(lineCount - 1) * pitch;
    }
    float maxWidth() const {
        float w = 0;
        for (const Line& l : lines) w = std::max(w, l.width);
        return w;
    }
};

const Font* FontFor(char32_t c, const Font& primary) {
    if (primary.HasCharacter(c)) return &primary;
    for (const auto& f : Fallbacks()) {
        if (f && f->HasCharacter(c)) return f.get();
    }
    return &primary;
}

std::vector<Shaped> Shape(const std::u32string& text, const Font& primary, int pixelSize, bool bold) {
    std::vector<Shaped> out;
    out.reserve(text.size());
    const auto size = static_cast<float>(pixelSize);
    const float boldExtra = bold ? static_cast<float>(FontAtlas::BoldExtra(pixelSize)) : 0.0f;
    for (char32_t c : text) {
        const bool newline = c == '\n';
        const Font* font = FontFor(c, primary);
        const auto metrics = newline ? std::nullopt : font->GetGlyphMetrics(c, size);
        Shaped s{c,          font,    metrics ? metrics->advance + boldExtra : 0.0f,
                 IsSpace(c), newline, IsSpace(c) || IsCjk(c)};
        if (!out.empty()) {
            Shaped& previous = out.back();
            if (previous.font == font && !newline && !previous.newline) {
                previous.advance += font->GetKerning(previous.codepoint, c, size);
            }
            if (IsCjk(c)) previous.breakAfter = true;
        }
        out.push_back(s);
    }
    return out;
}

float LineWidth(const std::vector<Shaped>& chars, std::size_t start, std::size_t end) {
    while (end > start && chars[end - 1].space) --end;
    float w = 0;
    for (std::size_t i = start; i < end; ++i) w += chars[i].advance;
    return w;
}

// Greedy line breaking; a space may hang past the edge.
std::vector<Line> BreakLines(const std::vector<Shaped>& chars, float maxWidth, bool wrap) {
    std::vector<Line> lines;
    const std::size_t n = chars.size();
    std::size_t start = 0;
    while (true) {
        float width = 0;
        std::size_t lastBreak = 0;
        std::size_t end = start;
        bool broke = false;
        for (; end < n && !chars[end].newline; ++end) {
            const float next = width + chars[end].advance;
            if (wrap && next > maxWidth + kFitSlack && end > start && !chars[end].space) {
                if (lastBreak > start) end = lastBreak;
                broke = true;
                break;
            }
            width = next;
            if (chars[end].breakAfter) lastBreak = end + 1;
        }
        lines.push_back({start, end, LineWidth(chars, start, end)});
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

int RenderSize(int fontSize, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
}

float Scale(const TextGenerationSettings& s) {
    return s.scaleFactor > 0 ? s.scaleFactor : 1.0f;
}

bool Bold(const TextGenerationSettings& s) {
    return s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic;
}

Layout MakeLayout(const std::u32string& text, const TextGenerationSettings& s, int fontSize, bool wrap) {
    const float scale = Scale(s);
    const int pixelSize = RenderSize(fontSize, scale);
    Layout layout;
    layout.chars = Shape(text, *s.font, pixelSize, Bold(s));
    const bool wraps = wrap && s.horizontalOverflow == HorizontalWrapMode::Wrap;
    layout.lines = BreakLines(layout.chars, s.generationExtents.x * scale, wraps);
    const FontLineMetrics metrics = s.font->GetLineMetrics(static_cast<float>(pixelSize));
    layout.lineHeight = metrics.lineHeight();
    layout.ascent = metrics.ascent;
    layout.pitch = metrics.lineHeight() * s.lineSpacing;
    return layout;
}

bool Fits(const Layout& layout, const TextGenerationSettings& s) {
    const float scale = Scale(s);
    if (layout.blockHeight(layout.lines.size()) > s.generationExtents.y * scale + kFitSlack) return false;
    return s.horizontalOverflow == HorizontalWrapMode::Wrap ||
           layout.maxWidth() <= s.generationExtents.x * scale + kFitSlack;
}

// The largest size in the range whose layout fits the box (the smallest when none does).
int BestFitSize(const std::u32string& text, const TextGenerationSettings& s) {
    int lo = std::max(1, s.resizeTextMinSize);
    int hi = std::max(lo, s.resizeTextMaxSize);
    int best = lo;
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
    const float limit = s.generationExtents.y * Scale(s) + kFitSlack;
    std::size_t count = 0;
    while (count < layout.lines.size() && layout.blockHeight(count + 1) <= limit) ++count;
    return count;
}

int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

}  // namespace

std::shared_ptr<Font> TextGenerator::DefaultFont() {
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
    if (!settings.font || text.empty()) return 0;
    return MakeLayout(DecodeUtf8(text), settings, settings.fontSize, false).maxWidth() / Scale(settings);
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    if (!settings.font || text.empty()) return 0;
    const Layout layout = MakeLayout(DecodeUtf8(text), settings, settings.fontSize, true);
    return layout.blockHeight(layout.lines.size()) / Scale(settings);
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& s) {
    verts_.clear();
    lines_.clear();
    characters_.clear();
    rectExtents_ = {};
    if (!s.font) return false;
    const std::u32string codepoints = DecodeUtf8(text);
    fontSizeUsed_ = s.resizeTextForBestFit ? BestFitSize(codepoints, s) : s.fontSize;
    const Layout layout = MakeLayout(codepoints, s, fontSizeUsed_, true);
    const std::size_t visible = VisibleLineCount(layout, s);

    const float scale = Scale(s);
    const int pixelSize = RenderSize(fontSizeUsed_, scale);
    const bool bold = Bold(s);
    const bool italic = s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldAndItalic;
    FontAtlas& atlas = FontAtlas::For(*s.font);
    std::vector<GlyphKey> keys;
    for (std::size_t l = 0; l < visible; ++l) {
        for (std::size_t i = layout.lines[l].start; i < layout.lines[l].end; ++i) {
            keys.push_back({layout.chars[i].font, layout.chars[i].codepoint, pixelSize, bold});
        }
    }
    atlas.Request(keys);
    atlasVersion_ = atlas.version();

    // Pixels of the box, relative to the pivot.
    const float boxW = s.generationExtents.x * scale;
    const float boxH = s.generationExtents.y * scale;
    const float boxLeft = -s.pivot.x * boxW;
    const float boxBottom = -s.pivot.y * boxH;
    const float block = layout.blockHeight(visible);
    const float top = Row(s.textAnchor) == 0   ? boxBottom + boxH
                      : Row(s.textAnchor) == 1 ? boxBottom + (boxH + block) / 2
                                               : boxBottom + block;
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (std::size_t l = 0; l < visible; ++l) {
        const Line& line = layout.lines[l];
        const float lineTop = std::round(top - static_cast<float>(l) * layout.pitch);
        const float baseline = lineTop - std::round(layout.ascent);
        const float x0 = Column(s.textAnchor) == 0   ? boxLeft
                         : Column(s.textAnchor) == 1 ? boxLeft + (boxW - line.width) / 2
                                                     : boxLeft + boxW - line.width;
        lines_.push_back({static_cast<int>(line.start), layout.lineHeight / scale, lineTop / scale});
        float pen = std::round(x0);
        for (std::size_t i = line.start; i < line.end; ++i) {
            const Shaped& c = layout.chars[i];
            characters_.push_back({{pen / scale, lineTop / scale}, c.advance / scale});
            const AtlasGlyph* g = atlas.Find({c.font, c.codepoint, pixelSize, bold});
            if (g && g->width > 0) {
                const float left = std::round(pen) + static_cast<float>(g->left);
                const float glyphTop = baseline + static_cast<float>(g->top);
                const float right = left + static_cast<float>(g->width);
                const float bottom = glyphTop - static_cast<float>(g->height);
                auto corner = [&](float x, float y, float u, float v) {
                    UIVertex vertex;
                    const float slant = italic ? (y - baseline) * kItalicSlant : 0.0f;
                    vertex.position = {(x + slant) / scale, y / scale, 0};
                    vertex.color = s.color;
                    vertex.uv0 = {u, v};
                    verts_.push_back(vertex);
                };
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
    if (!verts_.empty())
        rectExtents_ = {minX / scale, minY / scale, (maxX - minX) / scale, (maxY - minY) / scale};
    return true;
}

}  // namespace Engine
