#pragma once

#include "engine/math/Color32.h"
#include "engine/ui/BaseMeshEffect.h"

// Tints a graphic's vertices with a vertical two-colour gradient: the bottom edge takes
// bottomColor, the top edge topColor (with topRatio 0.5; a larger ratio moves the blend down).
// With mixColor the colours' red, green and blue are first averaged with the first vertex's.
class UIGradient final : public Engine::BaseMeshEffect {
    VANTLE_TYPE(UIGradient, "UIGradient")

public:
    static void Register();

    Engine::Color32 topColor{255, 255, 255, 255};
    Engine::Color32 bottomColor{255, 255, 255, 255};
    float topRatio = 0.5f;
    bool mixColor = true;

    void ModifyMesh(Engine::VertexHelper& vh) override;
    // After a change of the fields: the graphic's mesh is built again.
    void SetVerticesDirtyOfGraphic() const { MarkGraphicDirty(); }
};
