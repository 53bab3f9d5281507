/*
 * Keeps font names as the registered data and turns them into system fonts the first time either
 * font getter is called.
 */
#include "engine/ui/RichTextFontAsset.h"

#include "engine/assets/DataAssetRegistry.h"
#include "engine/assets/Font.h"

namespace Engine {

RichTextFontAsset::RichTextFontAsset(std::string sourceFontName, std::vector<std::string> fallbackFontNames)
    : sourceFontName_(std::move(sourceFontName)), fallbackFontNames_(std::move(fallbackFontNames)) {}

void RichTextFontAsset::Register() {
    DataAssetRegistry::Register<RichTextFontAsset>()
        .Field("sourceFontName", &RichTextFontAsset::sourceFontName_)
        .Field("fallbackFontNames", &RichTextFontAsset::fallbackFontNames_);
}

void RichTextFontAsset::Open() const {
    if (opened_) return;
    // Set before loading, so the fonts are looked up once per asset. A font that was not found is
    // not tried again, and both getters return the stored results from then on.
    opened_ = true;
    source_ = Font::CreateDynamicFontFromOSFont(sourceFontName_);
    for (const auto& name : fallbackFontNames_) {
        // Fonts that cannot be opened are dropped while the order is kept, so positions here may
        // not match those in the list of names.
        if (auto font = Font::CreateDynamicFontFromOSFont(name)) fallbacks_.push_back(std::move(font));
    }
}

std::shared_ptr<Font> RichTextFontAsset::sourceFont() const {
    Open();
    return source_;
}

const std::vector<std::shared_ptr<Font>>& RichTextFontAsset::fallbackFonts() const {
    Open();
    return fallbacks_;
}

}  // namespace Engine
