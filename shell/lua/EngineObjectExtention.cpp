/*
 * Static helpers that check their object and then forward to the engine. Look-ups answer a dead
 * object with an empty table or null, while operations go through Require and throw with the
 * operation's name. Component overloads of the look-ups resolve to the owning game object, so both
 * forms search the same component list. The tween helpers build getter and setter closures, tie
 * the tween to its target and return a shared pointer locked from the handle the tween library
 * gives.
 */
#include "shell/lua/EngineObjectExtention.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "shell/lua/LuaComponent.h"
#include "shell/lua/ReferenceContainer.h"

namespace {

// Turns a pointer from a script into a reference, or throws with the operation's name in the
// message. Callers use it before they touch the object, so a failed call has changed nothing.
template <typename T>
T& Require(T* o, const char* operation) {
    if (!Engine::IsAlive(o))
        throw std::invalid_argument(std::string(operation) + ": the object is null or destroyed");
    return *o;
}

// A tween of one float of a scroll view, aimed at it (it ends with the view).
std::shared_ptr<Engine::Tween> NormalizedPosTween(Engine::ScrollRect& view, int axis, float value,
                                                  float duration) {
    // The closures hold this raw pointer and do not check it. They rely on the tween ending with
    // the view, so the SetTarget call below must stay.
    Engine::ScrollRect* target = &view;
    // The getter reads the current position, so the tween starts from where the view is at that
    // time and not from a value fixed here.
    auto tween = Engine::Tweens::To(
        [target, axis] {
            return axis == 0 ? target->horizontalNormalizedPosition() : target->verticalNormalizedPosition();
        },
        [target, axis](float v) {
            if (axis == 0)
                target->SetHorizontalNormalizedPosition(v);
            else
                target->SetVerticalNormalizedPosition(v);
        },
        value, duration);
    tween->SetTarget(target);
    return tween.lock();
}

// The signed angle from u to v about z in degrees: + when u x v points along +z (or lies in
// the plane), 0 when either is (nearly) zero.
float SignedAngleAboutZ(Engine::Vector3 u, Engine::Vector3 v) {
    const double lengths = static_cast<double>(u.magnitude()) * v.magnitude();
    // Also keeps the division below away from zero when a point lies on the centre.
    if (lengths < 1e-15) return 0;
    // Rounding can push the quotient slightly past 1 for parallel vectors, and acos would then
    // give NaN.
    const double cosine = std::clamp(Engine::Vector3::Dot(u, v) / lengths, -1.0, 1.0);
    const auto degrees = static_cast<float>(std::acos(cosine) * 180.0 / std::numbers::pi);
    // acos gives 0 to 180 without a direction; the cross product supplies the sign. From (1,0,0)
    // to (0,1,0) its z is 1 and the result is 90; the other way round it is -90. Opposite vectors
    // in the plane have z = 0 and give +180.
    return Engine::Vector3::Cross(u, v).z >= 0 ? degrees : -degrees;
}

}  // namespace

bool EngineObjectExtention::IsNull(const Engine::Object* o) {
    return !Engine::IsAlive(o);
}

LuaTable EngineObjectExtention::GetLuaTable(Engine::GameObject* object, const std::string& luaTypeName) {
    if (!Engine::IsAlive(object)) return {};
    // Found first, bound afterwards: binding runs Lua, which may change the component list.
    LuaComponent* found = nullptr;
    for (const auto& component : object->components()) {
        auto* lua = dynamic_cast<LuaComponent*>(component.get());
        // Destroyed components can still be in the list and are passed over. The type name must
        // match exactly, and the first match in component order wins.
        if (lua && lua->isAlive() && (luaTypeName.empty() || lua->m_type == luaTypeName)) {
            found = lua;
            break;
        }
    }
    return found ? found->GetLuaTable() : LuaTable();
}

LuaTable EngineObjectExtention::GetLuaTable(Engine::Component* component, const std::string& luaTypeName) {
    // A dead component gives an empty table here, before its gameObject() is used.
    return Engine::IsAlive(component) ? GetLuaTable(component->gameObject(), luaTypeName) : LuaTable();
}

Engine::Object* EngineObjectExtention::GetRef(Engine::GameObject* object, const std::string& key) {
    if (!Engine::IsAlive(object)) return nullptr;
    auto* container = object->GetComponent<ReferenceContainer>();
    // A missing container is an ordinary result, not an error; for an unknown key the answer is
    // the container's own.
    return container ? container->GetObjRefByName(key) : nullptr;
}

Engine::Object* EngineObjectExtention::GetRef(Engine::Component* component, const std::string& key) {
    return Engine::IsAlive(component) ? GetRef(component->gameObject(), key) : nullptr;
}

void EngineObjectExtention::RemoveSelf(Engine::Object* o) {
    Engine::Object::Destroy(&Require(o, "RemoveSelf"));
}

void EngineObjectExtention::RemoveChildren(Engine::GameObject* object) {
    RemoveChildren(Require(object, "RemoveChildren").transform());
}

void EngineObjectExtention::RemoveChildren(Engine::Transform* object) {
    Engine::Transform& parent = Require(object, "RemoveChildren");
    // Destroy takes effect only at the end of the frame, so the child must be detached first.
    // Otherwise childCount() would not fall and the loop would not end. Index 0 is taken each time
    // because the remaining children move up.
    while (parent.childCount() > 0) {
        Engine::Transform* child = parent.GetChild(0);
        child->SetParent(nullptr, false);
        Engine::Object::Destroy(child->gameObject());
    }
}

std::vector<std::uint8_t> EngineObjectExtention::EncodeToPNGData(const Engine::Texture2D* texture) {
    if (!texture) throw std::invalid_argument("EncodeToPNGData: the texture is null");
    return texture->EncodeToPNG();
}

void EngineObjectExtention::SetPos(Engine::GameObject* object, float x, float y, float z) {
    Require(object, "SetPos").transform()->SetPosition({x, y, z});
}

void EngineObjectExtention::SetPos(Engine::Component* object, float x, float y, float z) {
    Require(object, "SetPos").transform()->SetPosition({x, y, z});
}

void EngineObjectExtention::GetPos(Engine::GameObject* object, float& x, float& y, float& z) {
    const Engine::Vector3 p = Require(object, "GetPos").transform()->position();
    x = p.x, y = p.y, z = p.z;
}

void EngineObjectExtention::GetPos(Engine::Component* object, float& x, float& y, float& z) {
    // Checks the component, then lets the game object overload read the position.
    GetPos(Require(object, "GetPos").gameObject(), x, y, z);
}

void EngineObjectExtention::SetTransform(Engine::Transform* transform, Engine::Transform* target,
                                         bool scale) {
    Engine::Transform& self = Require(transform, "SetTransform");
    const Engine::Transform& from = Require(target, "SetTransform");
    // Position and rotation are copied in world space, but scale is local. Under parents of
    // different scale the two objects can therefore still differ in visible size.
    self.SetPosition(from.position());
    self.SetRotation(from.rotation());
    if (scale) self.SetLocalScale(from.localScale());
}

void EngineObjectExtention::SetLocalScale(Engine::Transform* transform, float s) {
    Require(transform, "SetLocalScale").SetLocalScale({s, s, s});
}

void EngineObjectExtention::SetLocalScale(Engine::Transform* transform, float x, float y, float z) {
    Require(transform, "SetLocalScale").SetLocalScale({x, y, z});
}

void EngineObjectExtention::SetLocalRotation(Engine::Transform* transform, float x, float y, float z) {
    Require(transform, "SetLocalRotation").SetLocalEulerAngles({x, y, z});
}

void EngineObjectExtention::AttachSprite(Engine::BoxCollider2D* collider, const Engine::Sprite* sprite) {
    Engine::BoxCollider2D& box = Require(collider, "AttachSprite");
    if (!sprite) throw std::invalid_argument("AttachSprite: the sprite is null");
    const Engine::Rect& rect = sprite->rect();
    // The bounds' centre, in world units, relative to the pivot.
    box.SetOffset((rect.size() * 0.5f - sprite->pivot()) / sprite->pixelsPerUnit());
    box.SetSize(rect.size());
}

std::shared_ptr<Engine::Tween> EngineObjectExtention::DOFade(Engine::Text* text, float end, float duration) {
    // The Engine:: qualifier is needed: inside this class a plain DOFade would find this member
    // and not the tween shortcut.
    return Engine::DOFade(&Require(text, "DOFade"), end, duration).lock();
}

std::shared_ptr<Engine::Tween> EngineObjectExtention::DOHorizontalNormalizedPos(
    Engine::ScrollRect* scrollRect, float value, float duration) {
    return NormalizedPosTween(Require(scrollRect, "DOHorizontalNormalizedPos"), 0, value, duration);
}

std::shared_ptr<Engine::Tween> EngineObjectExtention::DOVerticalNormalizedPos(Engine::ScrollRect* scrollRect,
                                                                              float value, float duration) {
    return NormalizedPosTween(Require(scrollRect, "DOVerticalNormalizedPos"), 1, value, duration);
}

// Tweens one number, the angle turned so far, from 0 to the full signed turn, and derives the
// position from it. The radius changes in proportion to the angle, which makes the path a spiral
// when the two distances differ.
std::shared_ptr<Engine::Tween> EngineObjectExtention::DORotateToPoint(Engine::Transform* trans,
                                                                      Engine::Vector3 from,
                                                                      Engine::Vector3 to,
                                                                      Engine::Vector3 center) {
    Engine::Transform* target = &Require(trans, "DORotateToPoint");
    const Engine::Vector3 u = from - center;
    const Engine::Vector3 v = to - center;
    // Positive is anticlockwise in the x-y plane. The value is within -180 to 180, so the shorter
    // way round is taken.
    const float degrees = SignedAngleAboutZ(u, v);
    const float turn = degrees * std::numbers::pi_v<float> / 180;
    const float startRadius = u.magnitude();
    const float radiusChange = v.magnitude() - startRadius;
    // A start on the centre has no direction. The zero vector avoids dividing by zero and keeps
    // the target at the centre's x and y.
    const Engine::Vector3 direction = startRadius <= 0.00001f ? Engine::Vector3{} : u / startRadius;
    // Shared on the heap because the getter and the setter both need the same angle and outlive
    // this function.
    auto angle = std::make_shared<float>(0.0f);
    auto tween = Engine::Tweens::To(
        [angle] { return *angle; },
        [=](float x) {
            *angle = x;
            // No turn (both points in one direction): the radius goes straight to the end's.
            const float progress = turn == 0 ? 1.0f : x / turn;
            // With the centre at the origin, from (1,0,0) to (0,3,0) is a turn of 90 degrees,
            // about 1.571 radians, in 0.5 seconds. At x = 0.785 progress is 0.5 and the radius 1 +
            // 0.5 * 2 = 2, so the target is near (1.41, 1.41).
            const float radius = progress * radiusChange + startRadius;
            // Rotates the start direction by x; its length stays 1, so the radius alone sets the
            // distance.
            const float c = std::cos(x), s = std::sin(x);
            const Engine::Vector3 turned{direction.x * c - direction.y * s, direction.x * s + direction.y * c,
                                         0};
            target->SetPosition({turned.x * radius + center.x, turned.y * radius + center.y, center.z});
        },
        turn, std::abs(degrees) / 180);
    // The setter writes through the raw target pointer, so the tween has to be tied to that
    // transform.
    tween->SetTarget(target);
    return tween.lock();
}

void EngineObjectExtention::StopDragMove(Engine::ScrollRect* scrollRect) {
    Engine::ScrollRect& view = Require(scrollRect, "StopDragMove");
    // A made-up release event, since no real pointer event exists when a script asks for the stop.
    Engine::PointerEventData release(Engine::EventSystem::current());
    release.button = Engine::InputButton::Left;
    view.OnEndDrag(release);
    // Comes after the end of the drag so that it also stops movement the release leaves behind.
    view.StopMovement();
}
