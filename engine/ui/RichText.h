#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/input/EventInterfaces.h"
#include "engine/ui/ITextLinks.h"
#include "engine/ui/Text.h"

namespace Engine {

class Camera;
class RichTextFontAsset;

// A label with markup (RichTextMarkup: colour, size, bold, italic, links), drawn in the font of
// its font asset with that asset's fallbacks, with extra character spacing (hundredths of the
// em size) and a material whose "_FaceColor", when it has one, tints the text. Best fit is the
// text's own (resizeTextForBestFit). A click on a link raises linkClicked with its id.
class RichText : public Text, public IPointerClickHandler, public ITextLinks {
    VANTLE_TYPE(RichText, "Engine.RichText")

public:
    static constexpr const char* kFaceColor = "_FaceColor";

    static void Register();

    const std::shared_ptr<RichTextFontAsset>& fontAsset() const { return fontAsset_; }
    // Also makes the asset's source font the text's font.
    void SetFontAsset(std::shared_ptr<RichTextFontAsset> asset);
    float characterSpacing() const { return characterSpacing_; }
    void SetCharacterSpacing(float spacing);
    bool richText() const { return richText_; }
    void SetRichText(bool value);

    // The id of the link under a screen point, nothing when there is none.
    std::optional<std::string> FindIntersectingLink(Vector2 screenPoint, const Camera* camera) override;
    Event<const std::string&>& linkClicked() { return linkClicked_; }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    template <typename Builder>
    static Builder& AddRichTextFields(Builder& builder) {
        return AddTextFields(builder)
            .Field("characterSpacing", &RichText::characterSpacing_)
            .Field("richText", &RichText::richText_);
    }

    void AdjustSettings(TextGenerationSettings& settings) const override;

private:
    std::shared_ptr<RichTextFontAsset> fontAsset_;
    float characterSpacing_ = 0;
    bool richText_ = true;
    Event<const std::string&> linkClicked_;
};

}  // namespace Engine
