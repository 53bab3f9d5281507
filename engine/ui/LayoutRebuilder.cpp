/*
 * Queues the layout roots that need work and lays them out together. MarkLayoutForRebuild climbs
 * from a rect to the highest group its change can reach and queues that; RebuildPending empties
 * the queue and runs ForceRebuildLayoutImmediate on each root, which walks the tree four times.
 * The walks skip an inactive object with everything below it.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

std::vector<Ref<RectTransform>>& Pending() {
    static std::vector<Ref<RectTransform>> pending;
    return pending;
}

template <typename T>
std::vector<T*> Enabled(const GameObject* go) {
    std::vector<T*> out;
    for (const auto& c : go->components()) {
        auto* typed = dynamic_cast<T*>(c.get());
        if (!typed || !c->isAlive()) continue;
        // A component that isn't a Behaviour has no such state to test and counts as enabled while
        // alive.
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        out.push_back(typed);
    }
    return out;
}

bool HasLayoutGroup(const GameObject* go) {
    return !Enabled<ILayoutGroup>(go).empty();
}

RectTransform* LayoutRootOf(RectTransform* rect) {
    RectTransform* root = rect;
    // The climb ends at the first parent without an enabled layout group, even if there are groups
    // higher up.
    for (GameObject* up = rect->gameObject()->parent(); up && HasLayoutGroup(up); up = up->parent()) {
        if (auto* r = dynamic_cast<RectTransform*>(up->transform())) root = r;
    }
    return root;
}

// Children first: a parent's wishes may depend on its children's.
template <typename F>
void InputsBottomUp(GameObject* go, F&& calculate) {
    if (!go->activeInHierarchy()) return;
    for (const auto& child : go->children()) InputsBottomUp(child.get(), calculate);
    for (ILayoutElement* e : Enabled<ILayoutElement>(go)) calculate(*e);
}

// Parents first; on one object self controllers before groups, so a group sees its own size.
template <typename F>
void ControllersTopDown(GameObject* go, F&& set) {
    if (!go->activeInHierarchy()) return;
    for (ILayoutController* c : Enabled<ILayoutSelfController>(go)) set(*c);
    for (ILayoutController* c : Enabled<ILayoutController>(go)) {
        // Self controllers also match ILayoutController; without this test they would run twice.
        if (!dynamic_cast<ILayoutSelfController*>(c)) set(*c);
    }
    for (const auto& child : go->children()) ControllersTopDown(child.get(), set);
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!IsAlive(rect)) return;
    RectTransform* root = LayoutRootOf(rect);
    auto& pending = Pending();
    // Several changes under one root cost a single rebuild.
    if (std::find(pending.begin(), pending.end(), root) == pending.end()) pending.emplace_back(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!IsAlive(root)) return;
    GameObject* go = root->gameObject();
    // This pass also makes each LayoutGroup refresh its child list, which the other three read, so
    // it can't be moved or dropped.
    InputsBottomUp(go, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    ControllersTopDown(go, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    InputsBottomUp(go, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    ControllersTopDown(go, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

void LayoutRebuilder::RebuildPending() {
    std::vector<Ref<RectTransform>> roots;
    // Swapping first sends marks made during the rebuild to the emptied queue for the next call,
    // so they can't disturb the loop below.
    roots.swap(Pending());
    for (const auto& root : roots) ForceRebuildLayoutImmediate(root.get());
}

}  // namespace Engine
