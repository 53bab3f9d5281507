#include "shell/ui/DestroySceneObject.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

void DestroySceneObject::Register() {
    Engine::ComponentRegistry::Register<DestroySceneObject>().Field("obj", &DestroySceneObject::obj);
}

void DestroySceneObject::DestroyObject() {
    // The same deferred removal scripts get from RemoveSelf.
    if (Engine::GameObject* target = obj.get()) Engine::Object::Destroy(target);
}
