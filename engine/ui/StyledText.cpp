/*
 * Gives plain text one default style per code point.
 */
#include "engine/ui/StyledText.h"

namespace Engine {

StyledText StyledText::Plain(std::u32string chars) {
    StyledText out;
    // Sized before the move, which empties chars of dependable content.
    out.styles.resize(chars.size());
    out.chars = std::move(chars);
    return out;
}

}  // namespace Engine
