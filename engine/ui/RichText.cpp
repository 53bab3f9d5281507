/*
 * Feeds markup, spacing, fallback fonts and tint into the text's generation settings, and finds
 * the link under a screen point. The setters store a value and mark the layout dirty, since each
 * can change the text's measurements. Link lookup goes the other way: it brings the canvases up to
 * date, maps the point into the rect and asks the text generator which link lies there.
 */
#include "engine/ui/RichText.h"

#include "engine/assets/Material.h"
#include "engine/input/PointerEventData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RichTextFontAsset.h"

namespace Engine {

void RichText::Register() {
    auto builder = ComponentRegistry::Register<RichText>();
    AddRichTextFields(builder);
}

void RichText::SetFontAsset(std::shared_ptr<RichTextFontAsset> asset) {
    fontAsset_ = std::move(asset);
    // A null asset, or one whose source font could not be opened, leaves the text's current font
    // in place.
    if (fontAsset_ && fontAsset_->sourceFont()) SetFont(fontAsset_->sourceFont());
    SetLayoutDirty();
}

void RichText::SetCharacterSpacing(float spacing) {
    characterSpacing_ = spacing;
    SetLayoutDirty();
}

void RichText::SetRichText(bool value) {
    richText_ = value;
    SetLayoutDirty();
}

void RichText::AdjustSettings(TextGenerationSettings& settings) const {
    settings.richText = richText_;
    settings.characterSpacing = characterSpacing_;
    // Without a font asset the fallbacks already in the settings stand.
    if (fontAsset_) settings.fallbackFonts = fontAsset_->fallbackFonts();
    const auto mat = material();
    if (mat && mat->HasProperty(kFaceColor)) {
        const Color face = mat->GetColor(kFaceColor);
        const Color base = settings.color.ToColor();
        // The tint multiplies channel by channel, alpha included: a red of 0.8 under a face red of
        // 0.5 becomes 0.4, and a white opaque face changes nothing.
        settings.color = ToColor32({base.r * face.r, base.g * face.g, base.b * face.b, base.a * face.a});
    }
}

std::optional<std::string> RichText::FindIntersectingLink(Vector2 screenPoint, const Camera* camera) {
    const RectTransform* rect = rectTransform();
    if (!rect) return std::nullopt;
    Canvas::ForceUpdateCanvases();  // hits see the screen as it is now, as the raycasters do
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, camera);
    if (!local) return std::nullopt;
    const TextGenerator& generator = cachedTextGenerator();
    const int link = generator.FindLinkAt(*local);
    // A negative index means no link at that point; it must be caught before the cast to an
    // unsigned index.
    if (link < 0) return std::nullopt;
    return generator.links()[static_cast<std::size_t>(link)].id;
}

void RichText::OnPointerClick(PointerEventData& eventData) {
    // A click that misses the links raises no event.
    if (auto id = FindIntersectingLink(eventData.position, eventData.pressEventCamera()))
        linkClicked_.Invoke(*id);
}

}  // namespace Engine
