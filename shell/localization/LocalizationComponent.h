#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "shell/localization/Language.h"

namespace Engine {
class RichText;
class RichText3D;
class Text;
}  // namespace Engine

// Puts a keyed game text and the language's font into a text component when it is created (a
// plain text first, else a rich text, else a 3D rich text). For Chinese, Korean and Japanese it
// fits a plain text's size itself instead of the engine's best fit: growing while the text is
// lower than its rect, then shrinking while it is taller.
class LocalizationComponent final : public Engine::Behaviour {
    VANTLE_TYPE(LocalizationComponent, "LocalizationComponent")

public:
    static constexpr float kBolderSpacing = -10;

    static void Register();

    void Awake() override;
    void Update() override;

    // Refits now when own fitting is on and something changed (Update does the same).
    void FitIfNeeded();
    bool ownFitting() const { return m_bBestFit; }

    Engine::Ref<Engine::Text> m_text;
    Engine::Ref<Engine::RichText> m_richText;
    Engine::Ref<Engine::RichText3D> m_richText3D;
    RichTextMaterialType m_tmpMaterialType = RichTextMaterialType::Default;
    bool m_localizeFont = true;
    std::string m_key;
    bool m_useEngineBestFit = false;
    std::vector<std::string> m_params;

private:
    void ApplyText();
    void ApplyFont();
    void ApplyRichFont(Engine::RichText& text, bool boldHandling) const;
    bool CanSkipFitting() const;
    void Fit();

    bool m_bBestFit = false;
    std::string m_strText;
    float m_fWidth = 0;
    float m_fHeight = 0;
};
