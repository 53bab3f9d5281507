#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundles/ContentOperation.h"
#include "shell/localization/Language.h"
#include "shell/localization/LocalizedAsset.h"

class LocalizationContent;

class LocalizationConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The languages the game offers, in the order it offers them, each with its fonts, rich-text
// materials and text file name. Content: a JSON document (see docs/localization.md).
class LocalizationConfig {
public:
    static constexpr std::size_t kMaxDocumentBytes = 1 << 20;
    static constexpr std::size_t kMaxEntries = 64;
    static constexpr std::size_t kMaxMaterials = 64;

    struct RichTextMaterialConfig {
        RichTextMaterialType type = RichTextMaterialType::Default;
        LocalizedAsset material;
    };

    class Config : public std::enable_shared_from_this<Config> {
    public:
        Language language = Language::EN_US;
        std::string abbreviation;
        LocalizedAsset font;
        LocalizedAsset meshProFont;
        std::vector<RichTextMaterialConfig> tmpMaterials;
        std::string textShortName;
        bool bolder = false;

        // The font, the rich-text font asset, then each material with an address, one after the
        // other; loaded ones are skipped, running ones joined. Fails at the first failure.
        Engine::ContentHandle<bool> Load(LocalizationContent& content);
        void Unload(LocalizationContent& content);

    private:
        std::vector<LocalizedAsset*> Steps();
    };

    // Throws LocalizationConfigError with the reason.
    static std::shared_ptr<LocalizationConfig> Parse(std::string_view json);

    // The first entry of the language; none, after logging "no config for language <name>" unless tryGet.
    std::shared_ptr<Config> GetConfig(Language language, bool tryGet = false) const;
    std::vector<Language> GetLanguages() const;

    std::vector<std::shared_ptr<Config>> m_config;
};
