/*
 * Has the graphic on the same object rebuild its vertices when the effect is enabled or disabled;
 * without a graphic nothing happens.
 */
#include "engine/ui/BaseMeshEffect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Engine {

Graphic* BaseMeshEffect::graphic() const {
    return GetComponent<Graphic>();
}

void BaseMeshEffect::MarkGraphicDirty() const {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void BaseMeshEffect::OnEnable() {
    MarkGraphicDirty();
}

void BaseMeshEffect::OnDisable() {
    MarkGraphicDirty();
}

}  // namespace Engine
