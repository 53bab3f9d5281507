/*
 * Renders glyphs to coverage bitmaps and packs them in rows, called shelves, into one square
 * texture per font. Request renders what is missing and tries to place it at the pen; when a glyph
 * finds no room, Rebuild repacks everything into a new texture, and the version and the event tell
 * users that their uv rects are stale. Each stored glyph keeps its coverage after it is drawn, so
 * a repack into a larger texture needs no new rendering.
 */
#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Font.h"
#include "engine/assets/Texture2D.h"
#include "engine/math/Color32.h"

namespace Engine {
namespace {

constexpr int kPadding = 2;  // keeps neighbours out of bilinear samples

// Widens strokes to the right by extra pixels: each pixel takes the strongest coverage of
// itself and the extra pixels to its left.
GlyphBitmap Embolden(const GlyphBitmap& in, int extra) {
    GlyphBitmap out = in;
    out.width = in.width + extra;
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t best = 0;
            // With extra 1 a row of 0, 200, 50 becomes 0, 200, 200, 50. Taking the maximum instead
            // of a sum keeps the result within a byte.
            for (int k = 0; k <= extra; ++k) {
                const int sx = x - k;
                if (sx >= 0 && sx < in.width) {
                    best = std::max(best, in.coverage[static_cast<std::size_t>(y * in.width + sx)]);
                }
            }
            out.coverage[static_cast<std::size_t>(y * out.width + x)] = best;
        }
    }
    return out;
}

}  // namespace

FontAtlas::FontAtlas(const Font& owner) : owner_(&owner) {
    Pack(kInitialSize);
}

FontAtlas& FontAtlas::For(const Font& font) {
    static std::map<int, std::unique_ptr<FontAtlas>> atlases;
    auto& slot = atlases[font.GetInstanceID()];
    if (!slot) slot = std::make_unique<FontAtlas>(font);
    return *slot;
}

Event<const Font*>& FontAtlas::textureRebuilt() {
    static Event<const Font*> event;
    return event;
}

// One pixel per 24 of size, rounded, but at least 1: size 12 gives 1, 36 gives 2, 60 gives 3.
// Render widens the bitmap and the advance by this same amount.
int FontAtlas::BoldExtra(int pixelSize) {
    return std::max(1, static_cast<int>(std::lround(pixelSize / 24.0)));
}

FontAtlas::Key FontAtlas::KeyOf(const GlyphKey& key) {
    return {key.font->GetInstanceID(), key.codepoint, key.pixelSize, key.bold};
}

FontAtlas::Stored FontAtlas::Render(const GlyphKey& key) {
    const auto size = static_cast<float>(key.pixelSize);
    GlyphBitmap bitmap = key.font->RenderGlyph(key.codepoint, size);
    const auto metrics = key.font->GetGlyphMetrics(key.codepoint, size);
    float advance = metrics ? metrics->advance : 0.0f;
    if (key.bold) {
        const int extra = BoldExtra(key.pixelSize);
        // A glyph without pixels, such as a space, has nothing to widen, yet its advance still
        // grows below.
        if (bitmap.width > 0) bitmap = Embolden(bitmap, extra);
        advance += static_cast<float>(extra);
    }
    Stored stored;
    stored.glyph = {{}, bitmap.left, bitmap.top, bitmap.width, bitmap.height, advance};
    stored.coverage = std::move(bitmap.coverage);
    return stored;
}

const AtlasGlyph* FontAtlas::Find(const GlyphKey& key) const {
    auto it = glyphs_.find(KeyOf(key));
    return it == glyphs_.end() ? nullptr : &it->second.glyph;
}

bool FontAtlas::Place(Stored& s) {
    AtlasGlyph& g = s.glyph;
    // Nothing to draw counts as placed; the glyph stays stored for its advance, with an empty uv.
    if (g.width <= 0 || g.height <= 0) return true;
    // Opens a new shelf when the row is full: at size 256 with the pen at 240, a glyph 20 wide
    // would need 262, so the pen returns to 2 and moves up by the shelf's height plus padding.
    if (penX_ + g.width + kPadding > size_) {
        penX_ = kPadding;
        penY_ += shelf_ + kPadding;
        shelf_ = 0;
    }
    if (g.width + 2 * kPadding > size_ || penY_ + g.height + kPadding > size_) return false;
    const auto fsize = static_cast<float>(size_);
    g.uv = {static_cast<float>(penX_) / fsize, static_cast<float>(penY_) / fsize,
            static_cast<float>(g.width) / fsize, static_cast<float>(g.height) / fsize};
    // Bitmap rows run top down; texture rows bottom up.
    for (int row = 0; row < g.height; ++row) {
        for (int col = 0; col < g.width; ++col) {
            const std::uint8_t a = s.coverage[static_cast<std::size_t>(row * g.width + col)];
            if (a)
                texture_->SetPixel(penX_ + col, penY_ + g.height - 1 - row,
                                   Color32(255, 255, 255, a).ToColor());
        }
    }
    penX_ += g.width + kPadding;
    shelf_ = std::max(shelf_, g.height);
    return true;
}

// Tallest glyphs first fill shelves best.
bool FontAtlas::Pack(int size) {
    size_ = size;
    texture_ = std::make_shared<Texture2D>(size, size);
    // Empty texels are white with zero alpha, not black, so filtering at a glyph's edge fades the
    // alpha without darkening the colour.
    texture_->SetPixels32(std::vector<Color32>(
        static_cast<std::size_t>(size) * static_cast<std::size_t>(size), Color32(255, 255, 255, 0)));
    penX_ = penY_ = kPadding;
    shelf_ = 0;
    std::vector<Stored*> order;
    // Pointers into the map stay valid because its nodes do not move; Place writes the new uv
    // through them.
    for (auto& [key, stored] : glyphs_) order.push_back(&stored);
    std::stable_sort(order.begin(), order.end(),
                     [](const Stored* a, const Stored* b) { return a->glyph.height > b->glyph.height; });
    for (Stored* s : order) {
        if (!Place(*s)) return false;
    }
    return true;
}

void FontAtlas::Rebuild(const std::vector<GlyphKey>& keep) {
    // Doubling first keeps every glyph known so far. At kMaxSize this loop does not run at all.
    for (int size = size_ * 2; size <= kMaxSize; size *= 2) {
        if (Pack(size)) return;
    }
    // Full at the largest size: start over with only what is asked now.
    glyphs_.clear();
    for (const GlyphKey& key : keep) glyphs_.emplace(KeyOf(key), Render(key));
    for (int size = kInitialSize; size <= kMaxSize; size *= 2) {
        if (Pack(size)) return;
    }
    glyphs_.clear();  // more than one atlas holds: nothing is drawn rather than garbage
    Pack(kInitialSize);
}

void FontAtlas::Request(std::span<const GlyphKey> keys) {
    bool placed = true;
    for (const GlyphKey& key : keys) {
        if (!key.font || glyphs_.contains(KeyOf(key))) continue;
        auto it = glyphs_.emplace(KeyOf(key), Render(key)).first;
        // After the first failure the remaining glyphs are still rendered and stored but no longer
        // placed, since Rebuild packs them all again.
        placed = placed && Place(it->second);
    }
    if (placed) return;
    // Raised before the event, so that listeners already read the new version.
    ++version_;
    Rebuild({keys.begin(), keys.end()});
    textureRebuilt().Invoke(owner_);
}

}  // namespace Engine
