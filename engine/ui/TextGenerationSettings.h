#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"

namespace Engine {

class Font;

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// How a text is laid out: in a box of generationExtents (rect units) placed around its pivot.
// Glyphs are rendered at fontSize x scaleFactor pixels, so text stays sharp on a scaled canvas.
// fallbackFonts are asked, in order, before the engine's global fallbacks; characterSpacing adds
// hundredths of the em size after every character; richText interprets RichTextMarkup.
struct TextGenerationSettings {
    std::shared_ptr<Font> font;
    std::vector<std::shared_ptr<Font>> fallbackFonts;
    float characterSpacing = 0;
    bool richText = false;
    Color32 color{50, 50, 50, 255};
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    Vector2 generationExtents;
    Vector2 pivot{0.5f, 0.5f};
    float scaleFactor = 1;
};

// One laid out line: the index of its first character, its height and top edge (rect units).
struct UILineInfo {
    int startCharIdx = 0;
    float height = 0;
    float topY = 0;
};

// One laid out character: the pen position where it starts (on its line's top edge), its
// advance (rect units), the index of its code point in the text shown (markup taken out) and of
// its line.
struct UICharInfo {
    Vector2 cursorPos;
    float charWidth = 0;
    int index = 0;
    int line = 0;
};

}  // namespace Engine
