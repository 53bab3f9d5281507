#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <tuple>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Rect.h"

namespace Engine {

class Font;
class Texture2D;

// A rendered glyph in an atlas: its texture rect (normalised) and its box relative to the pen
// on the baseline, in pixels at the size it was rendered (y up).
struct AtlasGlyph {
    Rect uv;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    float advance = 0;
};

// One request: a code point of a font at a pixel size, bold or not.
struct GlyphKey {
    const Font* font = nullptr;
    char32_t codepoint = 0;
    int pixelSize = 0;
    bool bold = false;
};

// The glyph texture of the texts that use one font (their fallback fonts' glyphs included):
// white with the coverage in alpha, so that drawing multiplies in the vertex colour. Glyphs are
// added on request into free room; when there is none the texture grows (and at its largest
// starts over with what is asked), which moves glyphs: version() changes, textureRebuilt is
// raised, and meshes built earlier must be rebuilt. Bold is synthesised by widening strokes.
class FontAtlas {
public:
    static constexpr int kInitialSize = 256;
    static constexpr int kMaxSize = 4096;

    // The atlas of a font (by its identity; created on first use).
    static FontAtlas& For(const Font& font);
    // Raised with the font whose atlas moved its glyphs.
    static Event<const Font*>& textureRebuilt();

    // Makes sure every requested glyph is in the texture; afterwards Find answers for all of
    // them until the next request.
    void Request(std::span<const GlyphKey> keys);
    // Null for a glyph that was not requested or has no pixels.
    const AtlasGlyph* Find(const GlyphKey& key) const;
    // Extra advance that synthetic bold adds at a pixel size.
    static int BoldExtra(int pixelSize);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    int version() const { return version_; }

    explicit FontAtlas(const Font& owner);

private:
    using Key = std::tuple<int, char32_t, int, bool>;  // font instance id, code point, size, bold
    struct Stored {
        AtlasGlyph glyph;
        std::vector<std::uint8_t> coverage;  // rows top to bottom
    };

    static Key KeyOf(const GlyphKey& key);
    static Stored Render(const GlyphKey& key);
    // Puts a glyph into free room of the texture; false when there is none.
    bool Place(Stored& stored);
    // Places every stored glyph into a new texture of the given size; false when they do not fit.
    bool Pack(int size);
    void Rebuild(const std::vector<GlyphKey>& keep);

    const Font* owner_;
    std::map<Key, Stored> glyphs_;
    std::shared_ptr<Texture2D> texture_;
    int size_ = kInitialSize;
    int version_ = 0;
    // Shelf packing state: the pen in the current shelf and the shelf's height.
    int penX_ = 0;
    int penY_ = 0;
    int shelf_ = 0;
};

}  // namespace Engine
