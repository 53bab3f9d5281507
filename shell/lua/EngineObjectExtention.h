#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "shell/lua/LuaTable.h"

namespace Engine {
class BoxCollider2D;
class ScrollRect;
class Sprite;
class Text;
class Texture2D;
class Transform;
class Tween;
}  // namespace Engine

class LuaComponent;

// Operations that scripts call as extension functions of scene objects, components and
// transforms: look-ups, removal, per-object position, scale and rotation, a few tweens and the
// scroll views' stop. Operations on an object throw std::invalid_argument when it is missing
// or destroyed (the binding layer turns that into a Lua error naming the member).
class EngineObjectExtention {
public:
    // True for a missing or destroyed engine object.
    static bool IsNull(const Engine::Object* o);
    // With an empty type name the first Lua component of the object, otherwise the first whose
    // type is luaTypeName: bound, and its table returned. Empty when there is none.
    static LuaTable GetLuaTable(Engine::GameObject* object, const std::string& luaTypeName);
    static LuaTable GetLuaTable(Engine::Component* component, const std::string& luaTypeName);
    // The object's reference container's entry named key; null without a container.
    static Engine::Object* GetRef(Engine::GameObject* object, const std::string& key);
    static Engine::Object* GetRef(Engine::Component* component, const std::string& key);

    // Destroys the object at the end of the frame, as the engine destroys.
    static void RemoveSelf(Engine::Object* o);
    // Detaches each child (keeping its local values) and destroys it: the object has no
    // children at once.
    static void RemoveChildren(Engine::GameObject* object);
    static void RemoveChildren(Engine::Transform* object);
    static std::vector<std::uint8_t> EncodeToPNGData(const Engine::Texture2D* texture);
    // World position.
    static void SetPos(Engine::GameObject* object, float x, float y, float z);
    static void SetPos(Engine::Component* object, float x, float y, float z);
    static void GetPos(Engine::GameObject* object, float& x, float& y, float& z);
    static void GetPos(Engine::Component* object, float& x, float& y, float& z);
    // The target's world position and rotation, and its local scale when scale is set.
    static void SetTransform(Engine::Transform* transform, Engine::Transform* target, bool scale = false);
    static void SetLocalScale(Engine::Transform* transform, float s);
    static void SetLocalScale(Engine::Transform* transform, float x, float y, float z);
    // From Euler angles in degrees.
    static void SetLocalRotation(Engine::Transform* transform, float x, float y, float z);
    // The box's offset to the centre of the sprite's bounds and its size to the sprite's rect.
    static void AttachSprite(Engine::BoxCollider2D* collider, const Engine::Sprite* sprite);
    // A tween of the text colour's alpha to end.
    static std::shared_ptr<Engine::Tween> DOFade(Engine::Text* text, float end, float duration);
    // Tweens of a scroll view's normalized position from where it is to value.
    static std::shared_ptr<Engine::Tween> DOHorizontalNormalizedPos(Engine::ScrollRect* scrollRect,
                                                                    float value, float duration);
    static std::shared_ptr<Engine::Tween> DOVerticalNormalizedPos(Engine::ScrollRect* scrollRect, float value,
                                                                  float duration);
    // A spiral arc in the x-y plane around center: from `from` round to the direction and
    // distance of `to`, at half a turn a second, ending at the centre's z.
    static std::shared_ptr<Engine::Tween> DORotateToPoint(Engine::Transform* trans, Engine::Vector3 from,
                                                          Engine::Vector3 to, Engine::Vector3 center);
    // Ends the scroll view's drag as a primary-button release would, then stops its movement.
    static void StopDragMove(Engine::ScrollRect* scrollRect);
};
