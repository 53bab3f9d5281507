/*
 * Fills the attached text component once, in Awake, and then watches it from Update. Awake sets
 * the text and font before the first Update, so that fit measures the final content. Fitting
 * remembers the text and rect it worked on, and later frames do nothing until one of them changes.
 */
#include "shell/localization/LocalizationComponent.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichText3D.h"
#include "engine/ui/RichTextFontAsset.h"
#include "shell/localization/GameTextModel.h"
#include "shell/localization/LocalizationModel.h"

namespace {

std::vector<Engine::FormatArg> ArgumentsOf(const std::vector<std::string>& params) {
    return {params.begin(), params.end()};
}

}  // namespace

void LocalizationComponent::Register() {
    Engine::ComponentRegistry::Register<LocalizationComponent>()
        .Field("m_text", &LocalizationComponent::m_text)
        .Field("m_richText", &LocalizationComponent::m_richText)
        .Field("m_richText3D", &LocalizationComponent::m_richText3D)
        .Field("m_tmpMaterialType", &LocalizationComponent::m_tmpMaterialType)
        .Field("m_localizeFont", &LocalizationComponent::m_localizeFont)
        .Field("m_key", &LocalizationComponent::m_key)
        .Field("m_useEngineBestFit", &LocalizationComponent::m_useEngineBestFit)
        .Field("m_params", &LocalizationComponent::m_params);
}

void LocalizationComponent::Awake() {
    ApplyText();
    if (m_localizeFont) ApplyFont();
    const LocalizationModel* model = LocalizationModel::Instance();
    // The engine's best-fit flag has to be read here, before Fit switches it off; read later, it
    // would be false and own fitting would stop.
    m_bBestFit = m_text && m_text->resizeTextForBestFit() && model && model->IsLanguageCJK();
}

void LocalizationComponent::ApplyText() {
    const GameTextModel* texts = GameTextModel::Instance();
    // Without a key the component keeps the text it already has; Awake can still change its font.
    if (m_key.empty() || !texts) return;
    const auto arguments = ArgumentsOf(m_params);
    std::string text = texts->GetText(m_key, arguments);
    if (m_text)
        m_text->SetText(std::move(text));
    else if (m_richText)
        m_richText->SetText(std::move(text));
    else if (m_richText3D)
        m_richText3D->SetText(std::move(text));
}

void LocalizationComponent::ApplyFont() {
    const LocalizationModel* model = LocalizationModel::Instance();
    if (!model) return;
    if (m_text) {
        // A language without a loaded font leaves the component's current font in place.
        if (auto font = model->font()) m_text->SetFont(std::move(font));
        if (model->bolder()) m_text->SetFontStyle(Engine::FontStyle::Bold);
    } else if (m_richText) {
        ApplyRichFont(*m_richText, true);
    } else if (m_richText3D) {
        ApplyRichFont(*m_richText3D, false);
    }
}

// Uses the model without a null check, so it may be called only after ApplyFont has found one.
void LocalizationComponent::ApplyRichFont(Engine::RichText& text, bool boldHandling) const {
    const LocalizationModel* model = LocalizationModel::Instance();
    if (auto asset = model->meshProFont()) text.SetFontAsset(std::move(asset));
    if (auto material = model->GetRichTextMaterial(m_tmpMaterialType)) text.SetMaterial(std::move(material));
    // Bold and the tighter spacing go only to text with the default material, and ApplyFont leaves
    // them off for 3D text.
    if (boldHandling && model->bolder() && m_tmpMaterialType == RichTextMaterialType::Default) {
        text.SetFontStyle(Engine::FontStyle::Bold);
        text.SetCharacterSpacing(kBolderSpacing);
    }
}

void LocalizationComponent::Update() {
    FitIfNeeded();
}

void LocalizationComponent::FitIfNeeded() {
    if (m_bBestFit && !m_useEngineBestFit && !CanSkipFitting()) Fit();
}

// The floats are compared exactly because they are stored copies of the rect's own values. A
// change of font or font size alone does not cause a new fit. The stored values start empty and
// zero, so the first check normally leads to a fit.
bool LocalizationComponent::CanSkipFitting() const {
    if (!m_text) return true;
    const Engine::Rect rect = m_text->rectTransform()->rect();
    return m_text->text() == m_strText && rect.width == m_fWidth && rect.height == m_fHeight;
}

void LocalizationComponent::Fit() {
    Engine::Text& text = *m_text;
    m_strText = text.text();
    text.SetResizeTextForBestFit(false);
    const Engine::Rect rect = text.rectTransform()->rect();
    m_fWidth = rect.width;
    m_fHeight = rect.height;
    const int minSize = text.resizeTextMinSize();
    const int maxSize = text.resizeTextMaxSize();
    // Growing stops at the first size that reaches the rect's height, which may be one step too
    // tall, and the second loop takes that step back. If the height were 1.2 times the size, a
    // rect of 40 would grow the text to 34 (40.8) and shrink it to 33 (39.6). At the minimum size
    // the text may still be taller than the rect.
    while (text.preferredHeight() < m_fHeight && text.fontSize() < maxSize)
        text.SetFontSize(text.fontSize() + 1);
    while (text.preferredHeight() > m_fHeight && text.fontSize() > minSize)
        text.SetFontSize(text.fontSize() - 1);
}
