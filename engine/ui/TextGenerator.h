#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/StyledText.h"
#include "engine/ui/TextGenerationSettings.h"
#include "engine/ui/UIVertex.h"

namespace Engine {

class Font;

// Lays text out with the fonts' real glyph metrics: a character missing from the font comes
// from the first of the settings' fallback fonts, then of the global ones (CJK from the Droid
// fallback by default), that has it; lines
// break at newlines and, when wrapping, at spaces and around CJK characters (a word wider
// than the box breaks between characters); lines are spaced by the font's line height times
// lineSpacing (a line with larger characters is taller); the block is aligned in the box; with
// truncation, lines below the box are dropped. Rich text may size, colour, embolden, slant and link
// single characters (RichTextMarkup). The vertices are one quad per visible glyph, in the glyph
// atlas of the text's font.
class TextGenerator {
public:
    // "DejaVuSans" from the system fonts.
    static std::shared_ptr<Font> DefaultFont();
    // Fonts asked, in order, for a character the text's font lacks.
    static const std::vector<std::shared_ptr<Font>>& fallbackFonts();
    static void SetFallbackFonts(std::vector<std::shared_ptr<Font>> fonts);

    // False (and nothing laid out) without a font.
    bool Populate(std::string_view text, const TextGenerationSettings& settings);
    // Width of the longest line without wrapping, height with the settings' wrapping.
    static float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    static float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

    const std::vector<UIVertex>& verts() const { return verts_; }
    const std::vector<UILineInfo>& lines() const { return lines_; }
    const std::vector<UICharInfo>& characters() const { return characters_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    int fontSizeUsedForBestFit() const { return fontSizeUsed_; }
    // The links of a rich text, in the order they open.
    const std::vector<TextLinkSpan>& links() const { return links_; }
    // The link under a point (rect units, relative to the pivot), -1 for none.
    int FindLinkAt(Vector2 point) const;
    // The box around the visible glyphs.
    Rect rectExtents() const { return rectExtents_; }
    // The atlas version the vertices refer to.
    int atlasVersion() const { return atlasVersion_; }

private:
    std::vector<UIVertex> verts_;
    std::vector<UILineInfo> lines_;
    std::vector<UICharInfo> characters_;
    std::vector<TextLinkSpan> links_;
    int fontSizeUsed_ = 0;
    Rect rectExtents_;
    int atlasVersion_ = -1;
};

}  // namespace Engine
