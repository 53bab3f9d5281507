/*
 * Holds a label's settings and passes them to TextGenerator, both to measure the text and to build
 * its mesh. Setters store a value and mark the layout or the vertices dirty; the work happens
 * later, in the preferred sizes or OnPopulateMesh. The font is looked up from its name on first
 * use. After a rebuild generator_ keeps the layout and the atlas version it was built with, which
 * MeshOutdated compares with the atlas.
 */
#include "engine/ui/Text.h"

#include <map>

#include "engine/assets/Font.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {
namespace {

// Finding a system font walks the font folders: each name is looked up once while its font lives.
std::shared_ptr<Font> NamedFont(const std::string& name) {
    // Weak pointers, so the cache does not keep unused fonts loaded. A name that found nothing
    // leaves an empty entry and is looked up again on the next call.
    static std::map<std::string, std::weak_ptr<Font>, std::less<>> known;
    if (auto font = known[name].lock()) return font;
    auto font = Font::CreateDynamicFontFromOSFont(name);
    known[name] = font;
    return font;
}

}  // namespace

Text::Text() {
    SetColor({50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1});
}

void Text::Register() {
    auto builder = ComponentRegistry::Register<Text>();
    AddTextFields(builder);
}

void Text::Changed() {
    // For settings that can change the preferred size or the line breaks.
    SetLayoutDirty();
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}

std::shared_ptr<Font> Text::font() const {
    // A changed fontName_ is noticed here, however it was written, so no setter has to load a
    // font.
    if (!font_ || resolvedName_ != fontName_) {
        auto named = NamedFont(fontName_);
        font_ = named ? named : TextGenerator::DefaultFont();
        // Recorded even when the lookup failed, so a missing font is not searched for again while
        // the default stands in.
        resolvedName_ = fontName_;
    }
    return font_;
}

void Text::SetFont(std::shared_ptr<Font> font) {
    // Both names are set, or font() would take the new font for an outdated lookup and replace it.
    // A null font leaves the names alone, and font() then resolves fontName_ afresh.
    if (font) fontName_ = resolvedName_ = font->name();
    font_ = std::move(font);
    Changed();
}

void Text::SetFontName(std::string name) {
    fontName_ = std::move(name);
    Changed();
}

void Text::SetFontSize(int size) {
    fontSize_ = size;
    Changed();
}

void Text::SetFontStyle(FontStyle style) {
    fontStyle_ = style;
    Changed();
}

void Text::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    Changed();
}

void Text::SetAlignment(TextAnchor anchor) {
    alignment_ = anchor;
    // Alignment moves the lines but changes neither their breaks nor the preferred size, so the
    // layout stays valid.
    SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    horizontalOverflow_ = mode;
    Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    verticalOverflow_ = mode;
    Changed();
}

void Text::SetResizeTextForBestFit(bool value) {
    resizeTextForBestFit_ = value;
    Changed();
}

void Text::SetResizeTextMinSize(int size) {
    resizeTextMinSize_ = size;
    Changed();
}

void Text::SetResizeTextMaxSize(int size) {
    resizeTextMaxSize_ = size;
    Changed();
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
    TextGenerationSettings s;
    s.font = font();
    s.color = ToColor32(color());
    s.fontSize = fontSize_;
    s.fontStyle = fontStyle_;
    s.lineSpacing = lineSpacing_;
    s.textAnchor = alignment_;
    s.horizontalOverflow = horizontalOverflow_;
    s.verticalOverflow = verticalOverflow_;
    s.resizeTextForBestFit = resizeTextForBestFit_;
    s.resizeTextMinSize = resizeTextMinSize_;
    s.resizeTextMaxSize = resizeTextMaxSize_;
    s.generationExtents = extents;
    const RectTransform* rt = rectTransform();
    s.pivot = rt ? rt->pivot() : Vector2(0.5f, 0.5f);
    const Canvas* c = canvas();
    s.scaleFactor = c ? c->scaleFactor() : 1.0f;
    // Runs last, so a derived text can override anything set above.
    AdjustSettings(s);
    return s;
}

const TextGenerator& Text::cachedTextGenerator() {
    // The result is dropped; the call is made for generator_, which OnPopulateMesh fills when the
    // mesh is built.
    mesh();
    return generator_;
}

const Texture2D* Text::mainTexture() const {
    const auto f = font();
    // One texture is enough even with fallback fonts, because Populate requests their glyphs from
    // the main font's atlas too.
    return f ? FontAtlas::For(*f).texture().get() : nullptr;
}

bool Text::MeshOutdated() const {
    const auto f = font();
    // The mesh holds texture coordinates of one atlas version; another version means they may no
    // longer match.
    return f && FontAtlas::For(*f).version() != generator_.atlasVersion();
}

float Text::preferredWidth() const {
    // The zero box does not matter: the width is measured without wrapping.
    return TextGenerator::GetPreferredWidth(text_, GetGenerationSettings({0, 0}));
}

float Text::preferredHeight() const {
    // Depends on how the text wraps, so the rect's width has to be settled before this is asked.
    return TextGenerator::GetPreferredHeight(text_, GetGenerationSettings(GetPixelAdjustedRect().size()));
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    generator_.Populate(text_, GetGenerationSettings(GetPixelAdjustedRect().size()));
    const auto& verts = generator_.verts();
    // Four vertices per glyph. Written as i + 3 < size because size - 3 would wrap around on an
    // empty list.
    for (std::size_t i = 0; i + 3 < verts.size(); i += 4) {
        vh.AddUIVertexQuad({verts[i], verts[i + 1], verts[i + 2], verts[i + 3]});
    }
}

}  // namespace Engine
