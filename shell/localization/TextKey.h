#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/text/FormatArg.h"

// The key and text rules the game's text tables share.
class TextKey {
public:
    // ASCII letters lower-cased (keys are ASCII; other bytes are kept as they are).
    static std::string Lower(std::string_view key);
    // Lower-cased, then white space trimmed at both ends.
    static std::string Normalise(std::string_view key);
    // The text with "{0}", "{1}", ... replaced by the arguments (composite formatting); throws
    // Engine::FormatException when the items do not match the arguments.
    static std::string Format(std::string_view text, std::span<const Engine::FormatArg> arguments);
};
