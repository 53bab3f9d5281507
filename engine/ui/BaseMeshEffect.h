#pragma once

#include "engine/core/Behaviour.h"

namespace Engine {

class Graphic;
class VertexHelper;

// Rewrites a graphic's mesh after the graphic built it and before it is drawn or hit-tested
// against; the graphic runs the enabled modifiers of its object in component order.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vertexHelper) = 0;
};

// A mesh modifier component: it marks its graphic's mesh for a rebuild when it comes and goes.
class BaseMeshEffect : public Behaviour, public IMeshModifier {
    VANTLE_TYPE(BaseMeshEffect, "Engine.BaseMeshEffect")

public:
    Graphic* graphic() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void MarkGraphicDirty() const;
};

}  // namespace Engine
