/*
 * Loads TrueType and OpenType fonts through stb_truetype and answers metric, kerning and bitmap
 * queries at a given pixel size. FromBytes checks the table directory, then initialises stb's font
 * info, which points into the font's own bytes; those bytes must stay unchanged for as long as the
 * font lives. Queries map a character to a glyph index and scale font units to pixels. Fonts of
 * the operating system are found by file name and shared while somebody holds them.
 */
#include "engine/assets/Font.h"

#include <fmt/format.h>
#include <stb_truetype.h>

#include <filesystem>
#include <map>

#include "engine/assets/AssetFormatError.h"
#include "engine/assets/ByteReader.h"
#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/ui/Utf8.h"

namespace Engine {
namespace {

constexpr std::size_t kOffsetTableSize = 12;
constexpr std::size_t kTableRecordSize = 16;
// Just long enough to include the first font's offset, which is read at byte 12.
constexpr std::size_t kCollectionHeaderSize = 16;
constexpr int kFamilyNameId = 1;
constexpr int kMacRomanLanguage = 0;
constexpr const char* kOsFontFolders[] = {"/usr/share/fonts", "/usr/local/share/fonts"};

// Reads big-endian, as font files store numbers; the caller checks that four bytes exist at the
// position. The cast to an unsigned byte matters where char is signed: 0x80 would otherwise extend
// its sign over the higher bits.
std::uint32_t Be32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
}

std::uint16_t Be16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>((static_cast<std::uint8_t>(bytes[at]) << 8) |
                                      static_cast<std::uint8_t>(bytes[at + 1]));
}

bool IsFontTag(std::uint32_t tag) {
    return tag == 0x00010000u || tag == 0x74727565u /* true */ || tag == 0x4F54544Fu /* OTTO */;
}

// stb_truetype trusts the file; make sure at least every table it may look up lies inside it.
int CheckedFontOffset(std::string_view bytes) {
    if (bytes.size() < kOffsetTableSize) throw AssetFormatError("font file too short");
    const std::uint32_t tag = Be32(bytes, 0);
    const bool collection = tag == 0x74746366u;  // ttcf
    if (!collection && !IsFontTag(tag)) throw AssetFormatError("not a TrueType or OpenType font");
    if (collection && bytes.size() < kCollectionHeaderSize)
        throw AssetFormatError("font collection header truncated");
    // A collection is read through its first font; a plain font starts at 0.
    const std::size_t offset = collection ? Be32(bytes, 12) : 0;
    // The first test keeps the subtraction in the second from wrapping below zero, and both must
    // pass before the tag is read at the offset.
    if (offset > bytes.size() || bytes.size() - offset < kOffsetTableSize ||
        !IsFontTag(Be32(bytes, offset))) {
        throw AssetFormatError("font collection points outside the file");
    }
    const std::size_t tables = Be16(bytes, offset + 4);
    // With 10 tables at offset 0 the directory ends at 12 + 10 * 16 = 172.
    const std::size_t directoryEnd = offset + kOffsetTableSize + tables * kTableRecordSize;
    if (directoryEnd > bytes.size()) throw AssetFormatError("font table directory truncated");
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = offset + kOffsetTableSize + i * kTableRecordSize;
        // Table offset plus length, added in 64 bits: in 32 bits 0xFFFFFFF0 + 0x20 would wrap to
        // 0x10 and pass the check.
        const std::uint64_t end = std::uint64_t{Be32(bytes, record + 8)} + Be32(bytes, record + 12);
        if (end > bytes.size()) {
            throw AssetFormatError(
                fmt::format("font table \"{}\" lies outside the file", bytes.substr(record, 4)));
        }
    }
    return static_cast<int>(offset);
}

// Decodes two bytes at a time and ignores an odd last byte. A high surrogate followed by a low one
// becomes one character: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate
// without its partner is passed on by itself.
std::string Utf16BeToUtf8(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = Be16(bytes, i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = Be16(bytes, i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(out, c);
    }
    return out;
}

// Tries the Microsoft English name first, which is stored as UTF-16, then the Macintosh Roman one.
// stb's names are not NUL-terminated, so the length it reports must be used. An empty result makes
// Init fall back to the asset's name.
std::string FamilyName(const stbtt_fontinfo& info) {
    int length = 0;
    if (const char* name =
            stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MICROSOFT, STBTT_MS_EID_UNICODE_BMP,
                                    STBTT_MS_LANG_ENGLISH, kFamilyNameId)) {
        return Utf16BeToUtf8({name, static_cast<std::size_t>(length)});
    }
    if (const char* name = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MAC, STBTT_MAC_EID_ROMAN,
                                                   kMacRomanLanguage, kFamilyNameId)) {
        return {name, static_cast<std::size_t>(length)};
    }
    return {};
}

std::filesystem::path FindOsFontFile(std::string_view fileName) {
    for (const char* folder : kOsFontFolders) {
        std::error_code ec;
        // A folder that is missing or cannot be read sets ec, which ends its loop and moves on to
        // the next folder. The first match wins, so /usr/share/fonts goes before
        // /usr/local/share/fonts.
        for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            const auto& path = it->path();
            const auto extension = path.extension();
            // The stem must equal the requested name exactly, including case; it is the file's
            // name, not the family name inside the font.
            if ((extension == ".ttf" || extension == ".otf" || extension == ".ttc") && path.stem() == fileName &&
                it->is_regular_file()) {
                return path;
            }
        }
    }
    return {};
}

}  // namespace

Font::Font(std::string name, std::string bytes) : Object(std::move(name)), bytes_(std::move(bytes)) {}

// Defaulted here, where stb_truetype.h has made stbtt_fontinfo a complete type that can be
// deleted.
Font::~Font() = default;

void Font::Init() {
    // Must run before stbtt_InitFont, which follows the table offsets without knowing the file's
    // size.
    const int offset = CheckedFontOffset(bytes_);
    info_ = std::make_unique<stbtt_fontinfo>();
    if (!stbtt_InitFont(info_.get(), reinterpret_cast<const unsigned char*>(bytes_.data()), offset)) {
        throw AssetFormatError("font lacks a table it needs (cmap, head, hhea, hmtx or outlines)");
    }
    familyName_ = FamilyName(*info_);
    if (familyName_.empty()) familyName_ = name();
}

std::shared_ptr<Font> Font::FromBytes(std::string name, std::string bytes) {
    // The bytes are moved into their final place before Init hands stb a pointer to them. If Init
    // throws, the shared pointer frees the font.
    std::shared_ptr<Font> font(new Font(std::move(name), std::move(bytes)));
    font->Init();
    return font;
}

std::shared_ptr<Font> Font::CreateDynamicFontFromOSFont(std::string_view fileName) {
    // Weak references, so the map does not keep fonts alive: once the last holder lets go, the
    // next call reads the file again.
    static std::map<std::filesystem::path, std::weak_ptr<Font>> loaded;
    const std::filesystem::path path = FindOsFontFile(fileName);
    if (path.empty()) return nullptr;
    if (auto font = loaded[path].lock()) return font;
    auto bytes = ReadFile(path);
    if (!bytes) return nullptr;
    try {
        auto font = FromBytes(std::string(fileName), std::move(*bytes));
        // Stored only after a successful load, so a font that failed is tried again on the next
        // call.
        loaded[path] = font;
        return font;
    } catch (const AssetFormatError& e) {
        Debug::LogError(fmt::format("[Font] {}: {}", path.string(), e.what()));
        return nullptr;
    }
}

std::span<const std::uint8_t> Font::bytes() const {
    return AsBytes(bytes_);
}

// Gives glyph 0, the font's missing-character glyph, for a character it lacks; the callers' tests
// against 0 rely on this.
int Font::GlyphOf(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
}

// Pixels per font unit, with size as the height of the em square: at 2048 units per em, size 16
// gives 1/128, so an advance of 1024 units is 8 pixels.
float Font::ScaleFor(float size) const {
    return stbtt_ScaleForMappingEmToPixels(info_.get(), size);
}

FontLineMetrics Font::GetLineMetrics(float size) const {
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &lineGap);
    const float scale = ScaleFor(size);
    return {static_cast<float>(ascent) * scale, static_cast<float>(descent) * scale,
            static_cast<float>(lineGap) * scale};
}

bool Font::HasCharacter(char32_t codepoint) const {
    return GlyphOf(codepoint) != 0;
}

std::optional<GlyphMetrics> Font::GetGlyphMetrics(char32_t codepoint, float size) const {
    const int glyph = GlyphOf(codepoint);
    if (glyph == 0) return std::nullopt;
    const float scale = ScaleFor(size);
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &bearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is in whole pixels, while advance and bearing stay fractional. Flipping swaps top
    // and bottom: y0 = -7 and y1 = 2 become a bottom of -2 and a top of 7.
    stbtt_GetGlyphBitmapBox(info_.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
    // stb boxes grow downwards; ours grow upwards from the baseline.
    return GlyphMetrics{
        static_cast<float>(advance) * scale, static_cast<float>(bearing) * scale, x0, -y1, x1, -y0};
}

float Font::GetKerning(char32_t left, char32_t right, float size) const {
    const int kern = stbtt_GetGlyphKernAdvance(info_.get(), GlyphOf(left), GlyphOf(right));
    return static_cast<float>(kern) * ScaleFor(size);
}

GlyphBitmap Font::RenderGlyph(char32_t codepoint, float size) const {
    GlyphBitmap bitmap;
    const int glyph = GlyphOf(codepoint);
    // A missing character and one without an outline, such as a space, both give the default
    // bitmap.
    if (glyph == 0 || stbtt_IsGlyphEmpty(info_.get(), glyph)) return bitmap;
    const float scale = ScaleFor(size);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info_.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
    // Also keeps a negative width or height from becoming a huge size in the casts below.
    if (x1 <= x0 || y1 <= y0) return bitmap;
    bitmap.width = x1 - x0;
    bitmap.height = y1 - y0;
    bitmap.left = x0;
    // Rows from the baseline up to the top edge. A box from (1, -7) to (6, 2) gives width 5,
    // height 9, left 1, top 7 and 45 coverage bytes.
    bitmap.top = -y0;
    bitmap.coverage.assign(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height),
                           0);
    // Uses the same scale as the box above, so the glyph fits the buffer; the second width is the
    // row stride, meaning rows have no padding.
    stbtt_MakeGlyphBitmap(info_.get(), bitmap.coverage.data(), bitmap.width, bitmap.height, bitmap.width,
                          scale, scale, glyph);
    return bitmap;
}

}  // namespace Engine
