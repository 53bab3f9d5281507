/*
 * Builds and maintains the tree of scene objects: parents own their children, objects own their
 * components, and scenes own the roots. Placing an object or switching it on or off leads to
 * RefreshActivation, which updates the cached active state and runs the lifecycle callbacks down
 * the tree. Since callbacks can change the tree, the walks go over snapshots of refs and check the
 * state again after each call. Destruction is marked here but carried out by Runtime. The lookups
 * walk the loaded scenes in order.
 */
#include "engine/core/GameObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <typeinfo>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {

Scene* ActiveSceneOrCreate(Runtime& runtime) {
    if (Scene* scene = runtime.activeScene()) return scene;
    Scene* scene = runtime.CreateScene("Untitled");
    runtime.SetActiveScene(scene);
    return scene;
}

// Matches segments[1..] against the active descendants of from.
GameObject* MatchRest(GameObject* from, const std::vector<std::string_view>& segments, std::size_t index) {
    // All segments matched. The caller has already checked the name of from itself.
    if (index == segments.size()) return from;
    for (const auto& child : from->children()) {
        if (child->activeInHierarchy() && child->name() == segments[index]) {
            // A failed branch does not end the search: for "A/B/C" with two children named B, the
            // second is tried when the first has no C.
            if (GameObject* found = MatchRest(child.get(), segments, index + 1)) return found;
        }
    }
    return nullptr;
}

template <typename F>
void ForEachActiveObject(F&& visit) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    for (const auto& scene : runtime->scenes()) {
        for (const auto& root : scene->roots()) root->VisitTree(visit, false);
    }
}

}  // namespace

GameObject::GameObject(std::string name) : Object(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform_->gameObject_ = this;
    // The Transform is the first component from the start; ReplaceTransform relies on that when it
    // overwrites the front entry.
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children go before this object's components, and components go in reverse order, so the
    // Transform is destroyed last.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Place(CreateDetached(std::move(name)), parent);
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

// A parent takes precedence over scene; with neither, the object becomes a root of the active
// scene, which is created if needed. Returns null when a callback run during activation destroyed
// the object.
GameObject* GameObject::Place(std::unique_ptr<GameObject> detached, Transform* parent, Scene* scene) {
    GameObject* go = detached.get();
    if (!go) return nullptr;
    Runtime::CallScope callScope;
    if (parent) {
        GameObject* parentObject = parent->gameObject();
        parentObject->AttachChild(std::move(detached), -1);
        // Under an inactive parent this wakes nothing; the callbacks wait until the parent is
        // activated.
        go->RefreshActivation(parentObject->activeInHierarchy_);
        return go->isAlive() ? go : nullptr;
    }
    Runtime* runtime = Runtime::Current();
    Scene* target = scene ? scene : (runtime ? ActiveSceneOrCreate(*runtime) : nullptr);
    if (!target) return nullptr;  // no engine running: nothing can own it
    target->AddRoot(std::move(detached));
    go->RefreshActivation(true);
    return go->isAlive() ? go : nullptr;
}

// Only links the child and hands it this object's scene. No callback runs until a later activation
// walk reaches it.
void GameObject::AddDetachedChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    child->SetSceneRecursive(scene_);
    children_.push_back(std::move(child));
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, std::uint32_t hookMask) {
    // An object has exactly one Transform, so another one replaces it instead of being appended.
    if (dynamic_cast<Transform*>(component.get())) return ReplaceTransform(std::move(component));
    Component* raw = component.get();
    raw->gameObject_ = this;
    auto* behaviour = dynamic_cast<Behaviour*>(raw);
    // Set before activation, because ActivateComponent registers the behaviour with the runtime.
    if (behaviour) behaviour->hookMask_ = hookMask;
    components_.push_back(std::move(component));
    Runtime::CallScope scope;
    // On an inactive object Awake is put off until the first activation.
    if (behaviour && activeInHierarchy_ && !isDestroyPending()) ActivateComponent(behaviour);
    return raw->isAlive() ? raw : nullptr;
}

// A plain Transform is swapped for the new one. If the current one already has the same special
// type, it is returned and the new one is discarded; a different special type is refused with an
// error and null.
Component* GameObject::ReplaceTransform(std::unique_ptr<Component> component) {
    auto* replacement = static_cast<Transform*>(component.get());
    const Transform& current = *transform_;
    if (typeid(current) != typeid(Transform)) {
        if (typeid(current) == typeid(*replacement)) return transform_;
        Debug::LogError(fmt::format("{} already has a {}; it cannot also take a {}", name(),
                                    current.GetType().shortName, replacement->GetType().shortName));
        return nullptr;
    }
    replacement->gameObject_ = this;
    // Must come before the assignment below, which destroys the object that current refers to.
    replacement->TakeOver(current);
    components_.front() = std::move(component);  // the plain Transform goes: its handles read empty
    transform_ = replacement;
    return replacement;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    Runtime::CallScope scope;
    activeSelf_ = active;
    // A root has no parent to ask, so being in a scene counts as an active parent.
    RefreshActivation(parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr);
}

// A tree whose destruction walk has begun never wakes again: what a callback puts under it or
// switches on inside it meanwhile goes down with it without running anything.
void GameObject::RefreshActivation(bool parentActive) {
    const bool now = parentActive && activeSelf_ && scene_ != nullptr && !destroyStarted();
    // With no change here, the subtree needs no walk either, because its state depends on this
    // one.
    if (now == activeInHierarchy_) return;
    Runtime::CallScope scope;
    // Stored before the callbacks run, so they read the new state and a nested SetActive compares
    // against it.
    activeInHierarchy_ = now;
    // Callbacks may add, destroy or switch off anything, this object included.
    for (const Ref<Behaviour>& ref : BehaviourSnapshot()) {
        Behaviour* behaviour = ref.get();
        if (!isAlive()) return;
        if (!behaviour) continue;
        // A callback that switched this object back the other way has done the rest.
        if (activeInHierarchy_ != now) break;
        if (now) {
            // Ends only the component loop; the children are still visited below.
            if (isDestroyPending()) break;
            ActivateComponent(behaviour);
        } else {
            DeactivateComponent(behaviour);
        }
    }
    for (const Ref<GameObject>& child : ChildSnapshot()) {
        if (!isAlive()) return;
        // A child moved elsewhere by a callback is skipped. The current state is passed, not now:
        // if a callback switched this object off again, the nested call has already updated the
        // children, and passing false makes them return at once.
        if (child && child->parent_ == this) child->RefreshActivation(activeInHierarchy_);
    }
}

void GameObject::ActivateComponent(Behaviour* b) {
    Runtime* runtime = Runtime::Current();
    // Awake runs once, on the first activation, even for a disabled behaviour. The flag is set
    // first so that a callback re-entering here cannot run it twice.
    if (!b->awoken_) {
        b->awoken_ = true;
        if (runtime) runtime->RegisterBehaviour(b);
        Runtime::Invoke([b] { b->Awake(); });
    }
    // Awake may have destroyed or disabled the behaviour or switched the object off, and a nested
    // call may already have run OnEnable, so everything is checked again.
    if (!b->isAlive() || b->isDestroyPending() || !activeInHierarchy_ || !b->enabled_ || b->enabledCalled_) return;
    b->enabledCalled_ = true;
    Runtime::Invoke([b] { b->OnEnable(); });
    // Start is queued, not called here; once started_ is set, enabling the behaviour again queues
    // no second Start.
    if (runtime && !b->started_ && b->isAlive()) runtime->QueueStart(b);
}

void GameObject::DeactivateComponent(Behaviour* b) {
    // OnDisable runs only as the counterpart of an earlier OnEnable.
    if (b->enabledCalled_) {
        b->enabledCalled_ = false;
        Runtime::Invoke([b] { b->OnDisable(); });
    }
    // Routines stop even when OnDisable was not due, since a disabled behaviour may still have
    // some running.
    if (Runtime* runtime = Runtime::Current()) runtime->routines().StopAll(b);
}

void GameObject::RequestDestroy(bool immediate) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    if (immediate) {
        runtime->DestroyGameObjectNow(this);
        return;
    }
    // Passing false leaves the active state alone, so the tree stays active until Runtime begins
    // the destruction walk.
    MarkTreeDestroyPending(false);
    runtime->QueueDestroy(this);
}

void GameObject::MarkTreeDestroyPending(bool started) {
    SetDestroyPending();
    if (started) {
        SetDestroyStarted();
        activeInHierarchy_ = false;  // the destruction walk disables what was enabled
    }
    for (auto& c : components_) c->SetDestroyPending();
    for (auto& child : children_) child->MarkTreeDestroyPending(started);
}

// Holds refs instead of pointers, so an entry destroyed during a walk reads as null.
std::vector<Ref<Behaviour>> GameObject::BehaviourSnapshot() const {
    std::vector<Ref<Behaviour>> out;
    out.reserve(components_.size());
    for (const auto& c : components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b);
    }
    return out;
}

std::vector<Ref<GameObject>> GameObject::ChildSnapshot() const {
    std::vector<Ref<GameObject>> out;
    out.reserve(children_.size());
    for (const auto& child : children_) out.emplace_back(child.get());
    return out;
}

std::vector<Ref<GameObject>> GameObject::TreeSnapshot() {
    std::vector<Ref<GameObject>> out;
    VisitTree([&out](GameObject* g) { out.emplace_back(g); });
    return out;
}

void GameObject::AttachChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    child->SetSceneRecursive(scene_);
    const auto size = static_cast<int>(children_.size());
    // With 3 children, -1 or 5 appends at position 3, while 1 inserts before the second child.
    const int at = index < 0 || index > size ? size : index;
    children_.insert(children_.begin() + at, std::move(child));
}

// Hands ownership to the caller, or returns null when child is not a direct child. Its scene and
// active state stay as they were, so whoever places it again must refresh them.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& p) { return p.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void GameObject::MoveToScene(Scene* scene) {
    // Needs a current scene. When that scene hands back no root for this object, nothing moves.
    std::unique_ptr<GameObject> owned = scene_->TakeRoot(this);
    if (owned) scene->AddRoot(std::move(owned));
}

GameObject* GameObject::Find(std::string_view path) {
    const std::vector<std::string_view> segments = SplitPath(path);
    if (segments.empty()) return nullptr;
    // "/A/B" starts only at roots named A; "A/B" may start at any active object named A.
    const bool anchored = path.front() == '/';
    Runtime* runtime = Runtime::Current();
    if (!runtime) return nullptr;
    for (const auto& scene : runtime->scenes()) {
        for (const auto& root : scene->roots()) {
            if (anchored) {
                if (root->activeInHierarchy() && root->name() == segments[0]) {
                    if (GameObject* found = MatchRest(root.get(), segments, 1)) return found;
                }
                continue;
            }
            GameObject* found = nullptr;
            root->VisitTree([&](GameObject* g) {
                // The visitor cannot stop the walk, so later visits do nothing once a match is
                // found; a namesake without the remaining path leaves found null and the search
                // goes on.
                if (!found && g->name() == segments[0]) found = MatchRest(g, segments, 1);
            }, false);
            if (found) return found;
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachActiveObject([&](GameObject* g) {
        // Keeps the first match in scene and tree order.
        if (!found && g->tag_ == tag) found = g;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    ForEachActiveObject([&](GameObject* g) {
        if (g->tag_ == tag) found.push_back(g);
    });
    return found;
}

}  // namespace Engine
