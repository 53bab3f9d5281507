#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

struct stbtt_fontinfo;

namespace Engine {

// Vertical metrics at a font size, in pixels; descent is below the baseline, so negative.
struct FontLineMetrics {
    float ascent = 0;
    float descent = 0;
    float lineGap = 0;
    float lineHeight() const { return ascent - descent + lineGap; }
};

// One glyph at a font size, in pixels: the pen advance, the left side bearing and the ink box
// relative to the pen position on the baseline (y up).
struct GlyphMetrics {
    float advance = 0;
    float leftSideBearing = 0;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// A glyph's coverage (0..255), rows top to bottom; (left, top) is its top-left pixel relative
// to the pen position on the baseline (y up).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

// A TrueType or OpenType font file (stb_truetype). Sizes are the em size in pixels, the way
// the engine's font size is meant. Reading glyphs is safe on any thread; the object itself
// follows the main-thread rule of every engine object.
class Font final : public Object {
    VANTLE_TYPE(Font, "Engine.Font")

  public:
    // Throws AssetFormatError when the bytes are not a font whose table directory fits them.
    static std::shared_ptr<Font> FromBytes(std::string name, std::string bytes);
    // A font file (.ttf, .otf, or the first font of a .ttc) of the system font folders by file
    // name without extension ("DejaVuSans", "wqy-zenhei",
    // "DroidSansFallbackFull"). Null when there is none; a corrupt file is logged. While a font
    // is alive, asking again gives the same object.
    static std::shared_ptr<Font> CreateDynamicFontFromOSFont(std::string_view fileName);

    ~Font() override;

    // The family name from the font's name table ("DejaVu Sans").
    const std::string& familyName() const { return familyName_; }
    std::span<const std::uint8_t> bytes() const;

    FontLineMetrics GetLineMetrics(float size) const;
    bool HasCharacter(char32_t codepoint) const;
    // Nothing when the font has no glyph for the code point.
    std::optional<GlyphMetrics> GetGlyphMetrics(char32_t codepoint, float size) const;
    float GetKerning(char32_t left, char32_t right, float size) const;
    // An empty bitmap for a missing or blank glyph (a space).
    GlyphBitmap RenderGlyph(char32_t codepoint, float size) const;

  private:
    Font(std::string name, std::string bytes);
    // Sets up stb_truetype over bytes_ and reads the family name; throws AssetFormatError.
    void Init();
    int GlyphOf(char32_t codepoint) const;
    float ScaleFor(float size) const;

    std::string bytes_;  // stb_truetype reads from these bytes: never reallocated
    std::unique_ptr<stbtt_fontinfo> info_;
    std::string familyName_;
};

}  // namespace Engine
