#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextGenerationSettings.h"
#include "engine/ui/TextGenerator.h"

namespace Engine {

class Font;

// A label: text laid out in its rect by a TextGenerator and drawn from its font's glyph atlas.
// The font is set directly or named (fontName: a system font file without extension); it
// defaults to DejaVuSans. Rich text markup is not interpreted here (see RichText).
class Text : public Graphic, public ILayoutElement {
    VANTLE_TYPE(Text, "Engine.Text")

public:
    Text();

    static void Register();

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    std::shared_ptr<Font> font() const;
    void SetFont(std::shared_ptr<Font> font);
    const std::string& fontName() const { return fontName_; }
    void SetFontName(std::string name);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    bool resizeTextForBestFit() const { return resizeTextForBestFit_; }
    void SetResizeTextForBestFit(bool value);
    int resizeTextMinSize() const { return resizeTextMinSize_; }
    void SetResizeTextMinSize(int size);
    int resizeTextMaxSize() const { return resizeTextMaxSize_; }
    void SetResizeTextMaxSize(int size);

    // The settings for a box of that size.
    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
    // The layout of the current mesh (lines, characters, best-fit size).
    const TextGenerator& cachedTextGenerator();

    const Texture2D* mainTexture() const override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    // For the current width of the rect.
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

protected:
    template <typename Builder>
    static Builder& AddTextFields(Builder& builder) {
        return AddGraphicFields(builder)
            .Field("text", &Text::text_)
            .Field("fontName", &Text::fontName_)
            .Field("fontSize", &Text::fontSize_)
            .Field("fontStyle", &Text::fontStyle_)
            .Field("lineSpacing", &Text::lineSpacing_)
            .Field("alignment", &Text::alignment_)
            .Field("horizontalOverflow", &Text::horizontalOverflow_)
            .Field("verticalOverflow", &Text::verticalOverflow_)
            .Field("resizeTextForBestFit", &Text::resizeTextForBestFit_)
            .Field("resizeTextMinSize", &Text::resizeTextMinSize_)
            .Field("resizeTextMaxSize", &Text::resizeTextMaxSize_);
    }

    void OnPopulateMesh(VertexHelper& vh) override;
    bool MeshOutdated() const override;
    // What a derived text adds to the settings of every layout.
    virtual void AdjustSettings(TextGenerationSettings& settings) const { (void)settings; }

private:
    void Changed();

    std::string text_;
    std::string fontName_ = "DejaVuSans";
    mutable std::shared_ptr<Font> font_;
    mutable std::string resolvedName_;  // the fontName_ that font_ was looked up for
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit_ = false;
    int resizeTextMinSize_ = 10;
    int resizeTextMaxSize_ = 40;
    TextGenerator generator_;
};

}  // namespace Engine
