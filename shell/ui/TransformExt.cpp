/*
 * The position and scale setters share one path: they pass a small lambda to a Change helper,
 * which checks the transform, copies the current vector, lets the lambda alter it and writes the
 * whole vector back. Rotation, child removal and the endless turn call Require themselves. The
 * operation name passed along ends up in the exception's text.
 */
#include "shell/ui/TransformExt.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/RectTransform.h"

namespace {

// Returns a reference, so code after this call needs no further null check. IsAlive also rejects
// an object that is destroyed while its pointer is not null.
template <typename T>
T& Require(T* t, const char* operation) {
    if (!Engine::IsAlive(t)) throw std::invalid_argument(std::string(operation) + ": the transform is missing or destroyed");
    return *t;
}

// World space. The lambda changes a local copy, and the transform sees one write with the
// untouched axes at their old values.
template <typename Change>
void ChangePosition(Engine::Transform* t, const char* operation, Change change) {
    Engine::Transform& transform = Require(t, operation);
    Engine::Vector3 p = transform.position();
    change(p);
    transform.SetPosition(p);
}

// The same steps relative to the parent, so the result in the world depends on where the parent
// is.
template <typename Change>
void ChangeLocalPosition(Engine::Transform* t, const char* operation, Change change) {
    Engine::Transform& transform = Require(t, operation);
    Engine::Vector3 p = transform.localPosition();
    change(p);
    transform.SetLocalPosition(p);
}

template <typename Change>
void ChangeLocalScale(Engine::Transform* t, const char* operation, Change change) {
    Engine::Transform& transform = Require(t, operation);
    Engine::Vector3 s = transform.localScale();
    change(s);
    transform.SetLocalScale(s);
}

// Anchored positions have two components, so the depth of the rect is not touched.
template <typename Change>
void ChangeAnchoredPosition(Engine::RectTransform* t, const char* operation, Change change) {
    Engine::RectTransform& rect = Require(t, operation);
    Engine::Vector2 p = rect.anchoredPosition();
    change(p);
    rect.SetAnchoredPosition(p);
}

}  // namespace

void TransformExt::SetPosX(Engine::Transform* t, float x) {
    ChangePosition(t, "SetPosX", [x](Engine::Vector3& p) { p.x = x; });
}

void TransformExt::SetPosY(Engine::Transform* t, float y) {
    ChangePosition(t, "SetPosY", [y](Engine::Vector3& p) { p.y = y; });
}

void TransformExt::SetPosZ(Engine::Transform* t, float z) {
    ChangePosition(t, "SetPosZ", [z](Engine::Vector3& p) { p.z = z; });
}

void TransformExt::SetPosXY(Engine::Transform* t, float x, float y) {
    // Both axes go through one change, so the transform is never at a place with just one of them
    // updated.
    ChangePosition(t, "SetPosXY", [x, y](Engine::Vector3& p) { p.x = x, p.y = y; });
}

void TransformExt::SetLocalPosX(Engine::Transform* t, float x) {
    ChangeLocalPosition(t, "SetLocalPosX", [x](Engine::Vector3& p) { p.x = x; });
}

void TransformExt::SetLocalPosY(Engine::Transform* t, float y) {
    ChangeLocalPosition(t, "SetLocalPosY", [y](Engine::Vector3& p) { p.y = y; });
}

void TransformExt::SetLocalPosZ(Engine::Transform* t, float z) {
    ChangeLocalPosition(t, "SetLocalPosZ", [z](Engine::Vector3& p) { p.z = z; });
}

void TransformExt::SetLocalPosXY(Engine::Transform* t, float x, float y) {
    ChangeLocalPosition(t, "SetLocalPosXY", [x, y](Engine::Vector3& p) { p.x = x, p.y = y; });
}

void TransformExt::SetAnchoredPosX(Engine::RectTransform* t, float x) {
    ChangeAnchoredPosition(t, "SetAnchoredPosX", [x](Engine::Vector2& p) { p.x = x; });
}

void TransformExt::SetAnchoredPosY(Engine::RectTransform* t, float y) {
    ChangeAnchoredPosition(t, "SetAnchoredPosY", [y](Engine::Vector2& p) { p.y = y; });
}

void TransformExt::SetLocalScaleX(Engine::Transform* t, float x) {
    ChangeLocalScale(t, "SetLocalScaleX", [x](Engine::Vector3& s) { s.x = x; });
}

void TransformExt::SetLocalScaleY(Engine::Transform* t, float y) {
    ChangeLocalScale(t, "SetLocalScaleY", [y](Engine::Vector3& s) { s.y = y; });
}

void TransformExt::SetLocalScaleXY(Engine::Transform* t, float scale) {
    // The z scale stays as read, so a later uniform scale has to set it separately.
    ChangeLocalScale(t, "SetLocalScaleXY", [scale](Engine::Vector3& s) { s.x = s.y = scale; });
}

// Works on the local Euler angles: with (10, 20, 30) and 90 degrees it writes (10, 20, 90).
void TransformExt::SetLocalRotationZ(Engine::Transform* t, float degrees) {
    Engine::Transform& transform = Require(t, "SetLocalRotationZ");
    Engine::Vector3 euler = transform.localEulerAngles();
    euler.z = degrees;
    transform.SetLocalEulerAngles(euler);
}

void TransformExt::DestroyAllChildren(Engine::Transform* t) {
    Engine::Transform& transform = Require(t, "DestroyAllChildren");
    // Counting down keeps the remaining indices valid whether or not a child leaves the list at
    // once; with no children the loop does not run.
    for (int i = transform.childCount() - 1; i >= 0; --i)
        Engine::Object::Destroy(transform.GetChild(i)->gameObject());
}

std::shared_ptr<Engine::Tween> TransformExt::DORotateLoop(Engine::Transform* t, float onceDuration) {
    Engine::Transform& transform = Require(t, "DORotateLoop");
    auto handle =
        Engine::DOLocalRotate(&transform, {0, 0, -360}, onceDuration, Engine::RotateMode::FastBeyond360);
    // The shared pointer keeps the tween object alive for the caller.
    std::shared_ptr<Engine::Tween> tween = handle.lock();
    // Linear easing keeps the speed even where loops meet, and -1 repeats without end, so the
    // tween does not complete by itself. An onceDuration of 2 turns 180 degrees a second.
    tween->SetEase(Engine::Ease::Linear).SetLoops(-1, Engine::LoopType::Incremental);
    return tween;
}
