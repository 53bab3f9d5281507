/*
 * Gives each object an instance id and a shared life token at construction, and passes destroy
 * requests for living objects to the virtual RequestDestroy. The destructor clears the token, so
 * handles sharing it read dead from then on.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {
// Incremented before use, so the first object gets id 1.
int g_nextInstanceId = 0;
std::atomic<int> g_liveObjects{0};
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : instanceId_(++g_nextInstanceId), name_(std::move(name)), lifeToken_(std::make_shared<LifeToken>()) {
    g_liveObjects.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object() {
    MarkDead();
    g_liveObjects.fetch_sub(1, std::memory_order_relaxed);
}

int Object::liveCount() { return g_liveObjects.load(std::memory_order_relaxed); }

void Object::Destroy(Object* object) {
    // A repeated Destroy does nothing while the first is pending; DestroyImmediate skips that
    // check and still goes through.
    if (IsAlive(object) && !object->destroyPending_) object->RequestDestroy(false);
}

void Object::DestroyImmediate(Object* object) {
    if (IsAlive(object)) object->RequestDestroy(true);
}

void Object::RequestDestroy(bool /*immediate*/) {
    Debug::LogWarning("Destroy: assets are released through their loader, not destroyed");
}

void Object::DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    // A component stands for its GameObject, so the root check below looks at the owner.
    if (auto* component = dynamic_cast<Component*>(object)) go = component->gameObject();
    Runtime* runtime = Runtime::Current();
    if (!IsAlive(go) || !runtime || !go->scene()) return;
    if (go->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    Scene* kept = runtime->keptScene();
    if (go->scene() == kept) return;
    go->MoveToScene(kept);
}

}  // namespace Engine
