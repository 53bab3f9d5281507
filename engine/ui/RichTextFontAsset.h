#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ScriptableData.h"

namespace Engine {

class Font;

// The font of rich texts: a source font and the fonts asked, in order, for the characters it
// lacks (a language's own fallbacks, before the engine's global ones). A data asset
// ({"type": "Engine.RichTextFontAsset", "fields": {"sourceFontName": "DejaVuSans",
// "fallbackFontNames": ["wqy-zenhei"]}}); the fonts are the system's, by file name, opened on
// first use.
class RichTextFontAsset final : public ScriptableData {
    VANTLE_TYPE(RichTextFontAsset, "Engine.RichTextFontAsset")

public:
    RichTextFontAsset() = default;
    RichTextFontAsset(std::string sourceFontName, std::vector<std::string> fallbackFontNames);

    static void Register();

    const std::string& sourceFontName() const { return sourceFontName_; }
    const std::vector<std::string>& fallbackFontNames() const { return fallbackFontNames_; }
    // Null when the system has no such font.
    std::shared_ptr<Font> sourceFont() const;
    // The fallbacks the system has.
    const std::vector<std::shared_ptr<Font>>& fallbackFonts() const;

private:
    std::string sourceFontName_;
    std::vector<std::string> fallbackFontNames_;
    mutable std::shared_ptr<Font> source_;
    mutable std::vector<std::shared_ptr<Font>> fallbacks_;
    mutable bool opened_ = false;

    void Open() const;
};

}  // namespace Engine
