#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/UIVertex.h"

namespace Engine {
class Font;
}

// Prepares a graphic for the "UI/Outline" shader: every triangle grows by OutlineWidth on each
// side with its uvs extended to match, and carries its original uv box in texture coordinates 1
// (minimum) and 2 (maximum), so the shader samples around the glyph without reaching its
// neighbours in the atlas. It gives the graphic an outline material when it has none and asks
// its canvas for the two extra channels. A rebuilt font texture makes it rebuild the text just
// before the canvases render.
class UIOutline final : public Engine::BaseMeshEffect {
    VANTLE_TYPE(UIOutline, "UIOutline")

public:
    static constexpr const char* kShaderName = "UI/Outline";

    static void Register();

    float OutlineWidth = 0;
    Engine::Color OutlineColor = Engine::Color::white();
    bool m_createdMaterial = false;
    bool m_bTextureChanged = false;

    Engine::Color color() const { return OutlineColor; }
    // Drops the graphic's material and sets up again (a new outline material).
    void SetColor(Engine::Color color);

    void ModifyMesh(Engine::VertexHelper& vh) override;
    // The triangle list rewrite itself, on a flat list of whole triangles.
    static void ProcessTriangles(std::vector<Engine::UIVertex>& triangles, float width);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // False (after logging why) when the graphic cannot take the outline.
    bool SetUp();
    void RebuildIfTextureChanged();

    static std::vector<Engine::UIVertex> m_VetexList;
    Engine::Event<const Engine::Font*>::Token fontToken_ = 0;
    Engine::Event<>::Token renderToken_ = 0;
};
