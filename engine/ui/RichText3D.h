#pragma once

#include "engine/ui/RichText.h"

namespace Engine {

// The rich text of the 3D scene: a RichText whose rect is in world units and is drawn through
// the scene's camera. Without a canvas above it, it gives its object a world-space canvas when
// it wakes, so it needs no UI hierarchy around it.
class RichText3D final : public RichText {
    VANTLE_TYPE(RichText3D, "Engine.RichText3D")

public:
    static void Register();

    void Awake() override;
};

}  // namespace Engine
