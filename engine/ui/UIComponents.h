#pragma once

namespace Engine {

// Declares the serialised fields of the engine's UI, input and camera components, so that
// scenes and prefabs can carry them. Idempotent.
class UIComponents {
public:
    static void Register();
};

}  // namespace Engine
