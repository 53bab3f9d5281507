#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "shell/foundation/SingletonInScene.h"
#include "shell/localization/Language.h"
#include "shell/localization/LocalizationConfig.h"

namespace Engine {
class Font;
class Material;
class RichTextFontAsset;
}  // namespace Engine

// The game's language and its presentation assets: the UI font, the rich-text font asset, the
// rich-text materials and the bolder flag. The language is the stored choice ("LanguageKey"),
// else the system's; its assets come from the configuration at m_localizationConfigAddr through
// LocalizationContent. A change is stored at once and applied by TryUpdateLanguage at the next
// restart of the game scene.
class LocalizationModel final : public Orvane::SingletonInSceneDontDestroy<LocalizationModel> {
    VANTLE_TYPE(LocalizationModel, "LocalizationModel")

public:
    static constexpr const char* LANGUAGE_KEY = "LanguageKey";

    static void Register();

    Engine::Routine Init();
    Engine::Routine InitLanguage();
    Engine::Routine UpdateConfig();
    Engine::Routine TryUpdateLanguage();

    void ChangeLanguage(Language language);
    void ChangeLanguageWithString(const std::string& language);

    static Language FromString(const std::optional<std::string>& str);
    static Language CachedLanguage();
    static Language GetDefaultLanguage();
    static std::string GetTitleLogo();

    Language GetCurLanguage() const { return m_curLanguage; }
    std::string GetCurLanguageInString() const;
    std::vector<Language> GetLanguageOptions() const;
    std::optional<std::string> GetLanguageAbbreviation(const std::string& language) const;
    std::optional<std::string> GetTextShortName() const;
    bool IsLanguageCJK() const;
    static bool IsCJK(Language language);

    std::shared_ptr<Engine::Font> font() const;
    std::shared_ptr<Engine::RichTextFontAsset> meshProFont() const;
    std::shared_ptr<Engine::Material> GetRichTextMaterial(RichTextMaterialType type) const;

    bool bolder() const { return bolder_; }
    bool Isloaded() const { return isLoaded_; }
    Language curRealShowLanguage() const { return m_curRealShowLanguage; }
    const std::shared_ptr<LocalizationConfig>& localizationConfig() const { return m_localizationConfig; }
    const std::string& localizationConfigAddr() const { return m_localizationConfigAddr; }
    void SetLocalizationConfigAddr(std::string address) { m_localizationConfigAddr = std::move(address); }

    void OnDestroy() override;

private:
    // The configuration document, loaded and released; null (logged) when it cannot be had.
    Engine::Routine LoadConfiguration();

    std::string m_localizationConfigAddr;
    std::shared_ptr<LocalizationConfig> m_localizationConfig;
    Language m_curLanguage = Language::EN_US;
    Language m_curRealShowLanguage = static_cast<Language>(0);
    std::shared_ptr<LocalizationConfig::Config> m_curLanguageConfig;
    bool bolder_ = false;
    bool isLoaded_ = false;
};
