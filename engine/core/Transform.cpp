/*
 * Derives world values from local ones by walking up the parents on each call, with nothing
 * cached, so a change to a parent shows at once in its descendants. The hierarchy itself is not
 * stored here: parent(), the child functions and the sibling functions read the lists in
 * GameObject and Scene. SetParent and SetSiblingIndex move the owning pointer between or within
 * those lists.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StringUtil.h"

namespace Engine {

// Reads the old position through the virtual, since the replaced transform may compute it, but
// stores into the plain field without calling this object's SetLocalPosition.
void Transform::TakeOver(const Transform& replaced) {
    localPosition_ = replaced.localPosition();
    localRotation_ = replaced.localRotation_;
    localScale_ = replaced.localScale_;
}

// Recurses to the root, as TransformPoint asks the parent for its own position, rotation and
// scale.
Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    // Parent rotation goes on the left, so the local one applies first. Normalizing keeps rounding
    // errors from building up along the chain.
    return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    localRotation_ = p ? (p->rotation().inverse() * world).normalized() : world.normalized();
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    // A component-wise product up the chain; it takes no account of rotations between the levels.
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

// Scales, then rotates, then moves. At position (10,0,0), unrotated with scale 2, local (1,0,0)
// becomes (12,0,0).
Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

// Undoes TransformPoint in reverse order: move, rotation, scale. In the same example (12,0,0)
// gives (2,0,0) and then (1,0,0).
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 unrotated = rotation().inverse() * (world - position());
    const Vector3 s = lossyScale();
    // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float v, float d) { return d == 0 ? 0.0f : v / d; };
    return {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y), safeDiv(unrotated.z, s.z)};
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = gameObject();
    // Leaves early for an unchanged parent, which also keeps the sibling position.
    if (newParent == parent()) return;
    // Without this check the object would end up owned by its own subtree.
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Debug::LogError("Cannot make a transform a child of itself or of its descendants");
        return;
    }
    if (!self->parent_ && !self->scene_) {
        Debug::LogError("SetParent needs an object that is in a scene");
        return;
    }
    // Must be read before the move, since they are computed through the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    // Between the two lists this local pointer is the object's only owner.
    std::unique_ptr<GameObject> owned = self->parent_ ? self->parent_->DetachChild(self) : self->scene_->TakeRoot(self);
    if (newParent) {
        GameObject* parentObject = newParent->gameObject();
        parentObject->AttachChild(std::move(owned), -1);
    } else {
        Scene* scene = self->scene_;
        scene->AddRoot(std::move(owned));
    }

    if (worldPositionStays) {
        // These setters already see the new parent and convert the saved world values into its
        // space.
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
        auto safeDiv = [](float v, float d) { return d == 0 ? 0.0f : v / d; };
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5.
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    // Comes last, so the activation update finds the object with its new parent and its final
    // placement.
    self->RefreshActivation(newParent ? newParent->gameObject()->activeInHierarchy() : self->scene_ != nullptr);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject()->children();
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<std::size_t>(index)]->transform();
}

// The walk starts at this transform, so it counts as a child of itself; SetParent relies on the
// full chain being checked.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    const GameObject* self = gameObject();
    const auto& siblings = self->parent_ ? self->parent_->children() : self->scene_->roots();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == self) return static_cast<int>(i);
    }
    return 0;
}

// The index refers to the list after the object has been taken out. With [A, B, C], moving A to 1
// leaves [B, C] and gives [B, A, C].
void Transform::SetSiblingIndex(int index) {
    GameObject* self = gameObject();
    auto& siblings = self->parent_ ? self->parent_->children_ : self->scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == self; });
    if (it == siblings.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    // Negative values go to the front and too large ones to the end; SetAsLastSibling depends on
    // this.
    const auto clamped = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, std::move(owned));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    for (std::string_view segment : SplitPath(path)) {
        const Transform* next = nullptr;
        // Takes the first child with the name and does not go back: if two children are called
        // "a", "a/b" is looked for only under the first. An empty path returns this transform.
        for (const auto& child : current->gameObject()->children()) {
            if (child->name() == segment) {
                next = child->transform();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// Overrides the component's destroy request so that it only logs; the object keeps its transform.
void Transform::RequestDestroy(bool /*immediate*/) {
    Debug::LogError("Destroying the Transform component is not permitted; destroy the GameObject instead");
}

}  // namespace Engine
