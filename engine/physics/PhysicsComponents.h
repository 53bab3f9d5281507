#pragma once

namespace Engine {

// Declares the colliders' serialised fields (scenes, Instantiate).
class PhysicsComponents {
public:
    static void Register();
};

}  // namespace Engine
