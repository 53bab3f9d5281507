#pragma once

#include "engine/math/Vector2.h"

namespace TestInput {

// The click-point marker: an empty 20 x 20 box centred on a screen point (origin bottom-left),
// drawn through the engine's immediate-mode pass; call from OnGUI.
class ClickMarker {
public:
    static constexpr float kSize = 20;

    static void Draw(Engine::Vector2 screenPoint);
};

}  // namespace TestInput
