#pragma once

#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// Draws a texture (or the part of it given by uvRect, in normalised coordinates) over its rect.
class RawImage final : public Graphic {
    VANTLE_TYPE(RawImage, "Engine.RawImage")

public:
    static void Register();

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture2D> texture);
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect rect);

    const Texture2D* mainTexture() const override { return texture_.get(); }
    // Sizes the rect to the texture's pixels inside uvRect (anchors collapsed to their minimum).
    void SetNativeSize();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Texture2D> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace Engine
