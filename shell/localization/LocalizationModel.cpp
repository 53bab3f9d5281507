/*
 * Turns the stored language choice into a configuration entry and keeps that entry's fonts and
 * materials loaded while it is in use. InitLanguage parses the configuration, reads the choice and
 * ends in UpdateConfig, which swaps the entry. ChangeLanguage moves m_curLanguage alone;
 * m_curLanguageConfig follows when TryUpdateLanguage runs, so between the two the font, material
 * and text-name getters still answer for the old entry. Those getters give null or no value while
 * there is no entry.
 */
#include "shell/localization/LocalizationModel.h"

#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RichTextFontAsset.h"
#include "shell/localization/GameTextModel.h"
#include "shell/localization/LanguageNames.h"
#include "shell/localization/LocalizationContent.h"
#include "shell/localization/PreInitLocalization.h"
#include "shell/localization/SupportLanguageLink.h"

namespace {

// Null both when the asset is not loaded and when it is loaded but of another type, so callers
// have one case to check.
template <typename T>
std::shared_ptr<T> LoadedAs(const LocalizedAsset& asset) {
    return std::dynamic_pointer_cast<T>(asset.asset());
}

}  // namespace

void LocalizationModel::Register() {
    Engine::ComponentRegistry::Register<LocalizationModel>().Field(
        "m_localizationConfigAddr", &LocalizationModel::m_localizationConfigAddr);
}

Engine::Routine LocalizationModel::Init() {
    co_await InitLanguage();
}

// A failure on any path here leaves m_localizationConfig as it was, because it is assigned only
// after Parse has returned.
Engine::Routine LocalizationModel::LoadConfiguration() {
    LocalizationContent* content = LocalizationContent::Current();
    if (!content) {
        Engine::Debug::LogError("[Localization] no content to load the configuration from");
        co_return;
    }
    const auto load = content->Load(m_localizationConfigAddr);
    co_await load;
    if (load->status() != Engine::OperationStatus::Succeeded) {
        Engine::Debug::LogError("[Localization] configuration " + m_localizationConfigAddr +
                                " failed to load");
        co_return;
    }
    const auto text = std::dynamic_pointer_cast<Engine::TextAsset>(load->result());
    try {
        // Thrown inside the try so that a wrong asset type is logged in the same way as a document
        // that does not parse.
        if (!text) throw LocalizationConfigError("it is not a text document");
        m_localizationConfig = LocalizationConfig::Parse(text->text());
    } catch (const LocalizationConfigError& e) {
        Engine::Debug::LogError("[Localization] configuration " + m_localizationConfigAddr + ": " + e.what());
    }
    // Released whether or not parsing worked, and through the result rather than the cast pointer,
    // so an asset of the wrong type is given back too. It must stay after Parse, which reads the
    // asset's text.
    if (load->result()) content->Release(*load->result());
}

Engine::Routine LocalizationModel::InitLanguage() {
    co_await LoadConfiguration();
    // Without a configuration the language keeps its earlier value and isLoaded_ is not raised.
    if (!m_localizationConfig) co_return;
    m_curLanguage = CachedLanguage();
    co_await UpdateConfig();
}

// A language without an entry shows the English one (else the first): its error is logged, and
// the game stays readable in a font that has the glyphs of its texts.
Engine::Routine LocalizationModel::UpdateConfig() {
    // Lowered for the whole swap, so code polling Isloaded does not pick up fonts halfway through
    // it. A configuration must have been parsed before this point.
    isLoaded_ = false;
    LocalizationContent* content = LocalizationContent::Current();
    // The old entry is unloaded before the new one is looked up; if both are the same entry, its
    // assets are loaded afresh.
    if (m_curLanguageConfig && content) m_curLanguageConfig->Unload(*content);
    m_curLanguageConfig = m_localizationConfig->GetConfig(m_curLanguage);
    // With entries for EN_US and DE, a stored FR ends at EN_US; with DE alone, it ends at DE. This
    // second lookup is silent because the first has already logged the missing language.
    if (!m_curLanguageConfig) m_curLanguageConfig = m_localizationConfig->GetConfig(Language::EN_US, true);
    if (!m_curLanguageConfig && !m_localizationConfig->m_config.empty())
        m_curLanguageConfig = m_localizationConfig->m_config.front();
    bolder_ = m_curLanguageConfig && m_curLanguageConfig->bolder;
    if (m_curLanguageConfig && content) {
        const auto load = m_curLanguageConfig->Load(*content);
        while (!load->isDone()) co_await Engine::NextFrame{};
        if (load->status() != Engine::OperationStatus::Succeeded)
            Engine::Debug::LogError("[Localization] load font failed");
    }
    // Raised after a failed load as well, so nobody waits forever; the getters then return null
    // for whatever did not load.
    isLoaded_ = true;
    // Records the language asked for, even when a fallback entry is shown. Otherwise
    // TryUpdateLanguage would see a difference and reload on each call.
    m_curRealShowLanguage = m_curLanguage;
}

Engine::Routine LocalizationModel::TryUpdateLanguage() {
    if (m_curLanguage == m_curRealShowLanguage || !m_localizationConfig) co_return;
    // The entry is swapped before the texts reload, so GetTextShortName already answers for the
    // new one. Clear then drops the old language's texts.
    co_await UpdateConfig();
    if (GameTextModel* texts = GameTextModel::Instance()) {
        texts->Clear();
        co_await texts->LoadLocalTextAsync(nullptr);
    }
}

// The choice is stored before PreInitLocalization is cleared, since its next read picks the table
// through CachedLanguage.
void LocalizationModel::ChangeLanguage(Language language) {
    m_curLanguage = language;
    Engine::PlayerPrefs::SetString(LANGUAGE_KEY, LanguageNames::Of(language));
    PreInitLocalization::Clear();
    SupportLanguageLink::Notify(language);
}

void LocalizationModel::ChangeLanguageWithString(const std::string& language) {
    ChangeLanguage(FromString(language));
}

// A missing, empty or unrecognised name gives the system's language, so the result is a usable
// value in each case.
Language LocalizationModel::FromString(const std::optional<std::string>& str) {
    if (!str || str->empty()) return GetDefaultLanguage();
    return LanguageNames::Parse(*str).value_or(GetDefaultLanguage());
}

// Reads the preference at each call and needs no model instance. On a German system with nothing
// stored the result is DE.
Language LocalizationModel::CachedLanguage() {
    return FromString(Engine::PlayerPrefs::GetString(LANGUAGE_KEY, ""));
}

Language LocalizationModel::GetDefaultLanguage() {
    switch (Engine::Application::systemLanguage()) {
        case Engine::SystemLanguage::ChineseTraditional:
            return Language::ZH_TW;
        case Engine::SystemLanguage::French:
            return Language::FR;
        case Engine::SystemLanguage::German:
            return Language::DE;
        case Engine::SystemLanguage::Korean:
            return Language::KO;
        case Engine::SystemLanguage::Japanese:
            return Language::JA;
        default:
            return Language::EN_US;
    }
}

// Follows the stored choice rather than m_curLanguage, so it can be called before the model
// exists. FR and DE share the English logo.
std::string LocalizationModel::GetTitleLogo() {
    switch (CachedLanguage()) {
        case Language::ZH_TW:
            return "Loading/loading_logo_tw";
        case Language::KO:
            return "Loading/loading_logo_ko";
        case Language::JA:
            return "Loading/loading_logo_jp";
        default:
            return "Loading/loading_logo_en";
    }
}

std::string LocalizationModel::GetCurLanguageInString() const {
    return LanguageNames::Of(m_curLanguage);
}

std::vector<Language> LocalizationModel::GetLanguageOptions() const {
    return m_localizationConfig ? m_localizationConfig->GetLanguages() : std::vector<Language>{};
}

// An unrecognised name yields the default language's abbreviation. Unlike UpdateConfig, there is
// no fallback for a language without an entry: that is logged and gives no value.
std::optional<std::string> LocalizationModel::GetLanguageAbbreviation(const std::string& language) const {
    if (!m_localizationConfig) return std::nullopt;
    const auto entry = m_localizationConfig->GetConfig(FromString(language));
    if (!entry) return std::nullopt;
    return entry->abbreviation;
}

// Taken from the entry in use, so a language shown through the English fallback gives the English
// text name, in step with its font.
std::optional<std::string> LocalizationModel::GetTextShortName() const {
    if (!m_curLanguageConfig) return std::nullopt;
    return m_curLanguageConfig->textShortName;
}

bool LocalizationModel::IsCJK(Language language) {
    return language == Language::ZH_TW || language == Language::KO || language == Language::JA;
}

// Judges the chosen language, which differs from the entry in use after a fallback or before a
// change is applied.
bool LocalizationModel::IsLanguageCJK() const {
    return IsCJK(m_curLanguage);
}

std::shared_ptr<Engine::Font> LocalizationModel::font() const {
    return m_curLanguageConfig ? LoadedAs<Engine::Font>(m_curLanguageConfig->font) : nullptr;
}

std::shared_ptr<Engine::RichTextFontAsset> LocalizationModel::meshProFont() const {
    return m_curLanguageConfig ? LoadedAs<Engine::RichTextFontAsset>(m_curLanguageConfig->meshProFont)
                               : nullptr;
}

std::shared_ptr<Engine::Material> LocalizationModel::GetRichTextMaterial(RichTextMaterialType type) const {
    if (!m_curLanguageConfig) return nullptr;
    for (const auto& entry : m_curLanguageConfig->tmpMaterials) {
        // The first entry of the type decides, even if its material is not loaded and the result
        // is null.
        if (entry.type == type) return LoadedAs<Engine::Material>(entry.material);
    }
    return nullptr;
}

void LocalizationModel::OnDestroy() {
    LocalizationContent* content = LocalizationContent::Current();
    if (isDuplicate() || !m_curLanguageConfig || !content) return;
    m_curLanguageConfig->Unload(*content);
}
