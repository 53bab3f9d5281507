#pragma once

#include <string_view>

#include "engine/ui/StyledText.h"

namespace Engine {

// The markup of rich text: <b>, <i>, <color=#RRGGBB> (or #RRGGBBAA, or a name: white, black, red,
// green, blue, yellow, orange, grey), <size=N> (absolute) or <size=N%>, <link="id"> (or <link=id>),
// each closed by its </tag>; a closing tag pops the innermost open one of its kind. A tag that is
// not one of these, or is malformed, stays in the text as it is. Tags nest at most kMaxDepth deep;
// deeper ones are shown as text.
class RichTextMarkup {
public:
    static constexpr std::size_t kMaxDepth = 32;

    static StyledText Parse(std::string_view utf8);
};

}  // namespace Engine
