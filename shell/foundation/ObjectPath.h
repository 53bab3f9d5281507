#pragma once

#include <string>

namespace Engine {
class GameObject;
}

// A scene object's hierarchy path: "/" followed by the names from the root down, joined by "/"
// ("/UIRoot(Clone)/Canvas/EventLock"). Empty for no object.
std::string GetObjectPath(const Engine::GameObject* obj);
