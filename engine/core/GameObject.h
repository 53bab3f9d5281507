#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Engine {

class Scene;
class Transform;

// A scene object: an active flag, tag, layer, its Transform (always the first component),
// further components and child objects, all owned by it.
class GameObject final : public Object {
    VANTLE_TYPE(GameObject, "Engine.GameObject")

public:
    // Creates a root object in the active scene (or under parent), active, with a Transform.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // An object outside every scene that runs no lifecycle until Place puts it into one; used by
    // builders that must wire references before anything wakes up.
    static std::unique_ptr<GameObject> CreateDetached(std::string name);
    // Puts a detached tree under parent (or at the root of scene, or of the active scene) and
    // runs Awake/OnEnable on what is active there. Null when those callbacks destroyed it.
    static GameObject* Place(std::unique_ptr<GameObject> detached, Transform* parent, Scene* scene = nullptr);
    // Builds a detached tree: appends child without running any lifecycle.
    void AddDetachedChild(std::unique_ptr<GameObject> child);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Null when the component's own Awake or OnEnable destroyed it (or its object).
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    // For builders: adds a component made elsewhere (hooks given by its registration). A
    // Transform subclass replaces the object's plain Transform and takes over its local values
    // (Transform::TakeOver); null when the transform was already replaced by another type.
    Component* AddComponent(std::unique_ptr<Component> component, std::uint32_t hookMask);

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    // Finds an active object by name or by path ("a/b/c"); a leading "/" anchors at a root.
    static GameObject* Find(std::string_view path);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Walks this object and its descendants in hierarchy order (pre-order).
    template <typename F>
    void VisitTree(F&& visit, bool includeInactive = true);

protected:
    void RequestDestroy(bool immediate) override;

private:
    friend class Transform;
    friend class Scene;
    friend class Runtime;
    friend class Object;
    friend class Behaviour;

    explicit GameObject(std::string name);

    Component* ReplaceTransform(std::unique_ptr<Component> component);
    void AttachChild(std::unique_ptr<GameObject> child, int index);
    std::unique_ptr<GameObject> DetachChild(GameObject* child);
    void SetSceneRecursive(Scene* scene);
    // Recomputes activeInHierarchy from the parent chain and runs Awake/OnEnable/OnDisable.
    void RefreshActivation(bool parentActive);
    void ActivateComponent(Behaviour* behaviour);
    void DeactivateComponent(Behaviour* behaviour);
    // started: the destruction walk begins, so later destroy requests inside the tree are no-ops.
    void MarkTreeDestroyPending(bool started);
    // Handles taken before a walk that runs callbacks: what they destroy reads empty, what they
    // add waits for its own activation.
    std::vector<Ref<Behaviour>> BehaviourSnapshot() const;
    std::vector<Ref<GameObject>> ChildSnapshot() const;
    std::vector<Ref<GameObject>> TreeSnapshot();
    void MoveToScene(Scene* scene);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    std::uint32_t mask = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) mask = Behaviour::HookMaskOf<T>();
    return static_cast<T*>(AddComponent(std::move(component), mask));
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get()); typed && typed->isAlive()) return typed;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get()); typed && typed->isAlive()) out.push_back(typed);
    }
    return out;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get()); typed && typed->isAlive()) {
            out.push_back(typed);
            if (firstOnly) return;
        }
    }
    for (const auto& child : children_) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->parent_) {
        if (T* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <typename F>
void GameObject::VisitTree(F&& visit, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    visit(this);
    // Index loop: a visitor may add children, which are visited too.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->VisitTree(visit, includeInactive);
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace Engine
