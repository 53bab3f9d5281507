#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace Engine {

class Sprite;

// Draws a sprite in its rect: stretched (simple), nine-sliced by the sprite's border, tiled,
// or filled to a fraction along one axis. Without a sprite it is a plain coloured rect.
class Image final : public Graphic, public ILayoutElement {
    VANTLE_TYPE(Image, "Engine.Image")

public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1 };
    // Where a fill starts: left or bottom (0), right or top (1).
    enum class FillOrigin { Start = 0, End = 1 };

    static void Register();

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type type() const { return type_; }
    void SetType(Type type);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool value);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin);
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    const Texture2D* mainTexture() const override;
    // Sprite pixels per rect unit: the sprite's pixels per unit over the canvas's reference.
    float pixelsPerUnit() const;
    // Sizes the rect to the sprite's pixel size (anchors collapsed to their minimum).
    void SetNativeSize();

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Rect DrawingRect() const;
    Rect SpriteUV() const;
    void AddSliced(VertexHelper& vh) const;
    void AddTiled(VertexHelper& vh) const;
    void AddFilled(VertexHelper& vh) const;
    void AddQuad(VertexHelper& vh, const Rect& r, const Rect& uv) const;

    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = FillOrigin::Start;
    float fillAmount_ = 1;
};

}  // namespace Engine
