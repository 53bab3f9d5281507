#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color32.h"

namespace Engine {

// How one character of a rich text is drawn, on top of the text's own settings.
struct CharStyle {
    std::optional<Color32> color;  // none: the text's colour
    int size = 0;                  // an absolute size; 0: the text's size times sizeScale
    float sizeScale = 1;
    bool bold = false;
    bool italic = false;
    int link = -1;  // index into StyledText::links
};

// A link's id and the code points it covers, [first, last).
struct TextLinkSpan {
    std::string id;
    int first = 0;
    int last = 0;
};

// Text with its markup taken out: the code points shown, one style each, and the links.
struct StyledText {
    std::u32string chars;
    std::vector<CharStyle> styles;
    std::vector<TextLinkSpan> links;

    // Every character in the default style.
    static StyledText Plain(std::u32string chars);
};

}  // namespace Engine
