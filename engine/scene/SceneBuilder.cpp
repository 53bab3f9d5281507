/*
 * Turns node trees into detached GameObjects and live objects back into nodes. Building takes two
 * passes: Create makes the objects and records their ids, then WireFields sets the fields, because
 * a reference may point at an object that comes later. Capturing also numbers the whole tree
 * first, so that Localise can replace a reference to an object in the tree by its id. Ids are the
 * link between the two halves, and references to outside objects pass through as they are.
 */
#include "engine/scene/SceneBuilder.h"

#include <fmt/format.h>

#include <optional>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {
namespace {

// Points into the caller's nodes and at the new components, so both must stay in place until
// WireFields has run.
struct PendingFields {
    Component* component;
    const ComponentNode* node;
};

class TreeBuilder {
public:
    std::unique_ptr<GameObject> Create(const ObjectNode& node) {
        auto go = GameObject::CreateDetached(node.name);
        go->SetActive(node.active);
        go->SetTag(node.tag);
        go->SetLayer(node.layer);
        Transform* t = go->transform();
        t->SetLocalPosition(node.position);
        t->SetLocalRotation(node.rotation);
        t->SetLocalScale(node.scale);
        Remember(node.id, go.get());
        for (const ComponentNode& c : node.components) {
            std::unique_ptr<Component> component = c.type->create();
            // Set before the component joins the object, so AddComponent receives it with its
            // final enabled state.
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviour->SetEnabled(c.enabled);
            Component* added = go->AddComponent(std::move(component), c.type->hookMask);
            Remember(c.id, added);
            pending_.push_back({added, &c});
        }
        for (const ObjectNode& child : node.children) go->AddDetachedChild(Create(child));
        return go;
    }

    void WireFields() {
        const RefResolver resolve = [this](int id) -> Object* {
            // An id without an object gives null.
            auto it = ids_.find(id);
            return it == ids_.end() ? nullptr : it->second;
        };
        for (const PendingFields& p : pending_) {
            for (const auto& [name, value] : p.node->fields) {
                // A name the type does not declare is skipped.
                if (const FieldInfo* field = p.node->type->FindField(name)) field->set(*p.component, value, resolve);
            }
        }
    }

private:
    void Remember(int id, Object* object) {
        // Negative means no id; for a repeated id the last object wins.
        if (id >= 0) ids_[id] = object;
    }

    std::unordered_map<int, Object*> ids_;
    std::vector<PendingFields> pending_;
};

class TreeCapture {
public:
    void AssignIds(const GameObject& go) {
        // Numbers the object, its components, then its children: a root with two components gets
        // 1, they get 2 and 3, and its first child gets 4. Dead components and children are
        // numbered too, though Capture leaves them out.
        ids_[&go] = nextId_++;
        for (const auto& c : go.components()) ids_[c.get()] = nextId_++;
        for (const auto& child : go.children()) AssignIds(*child);
    }

    ObjectNode Capture(const GameObject& go) {
        ObjectNode node;
        node.id = ids_.at(&go);
        node.name = go.name();
        node.active = go.activeSelf();
        node.tag = go.tag();
        node.layer = go.layer();
        const Transform* t = go.transform();
        node.position = t->localPosition();
        node.rotation = t->localRotation();
        node.scale = t->localScale();
        for (const auto& c : go.components()) {
            // A plain Transform lives in the node itself; a registered subclass is a component.
            const bool plainTransform = c.get() == t && !ComponentRegistry::FindFor(*c);
            if (plainTransform || !c->isAlive()) continue;
            if (auto component = CaptureComponent(*c)) node.components.push_back(std::move(*component));
        }
        for (const auto& child : go.children()) {
            if (child->isAlive()) node.children.push_back(Capture(*child));
        }
        return node;
    }

private:
    std::optional<ComponentNode> CaptureComponent(const Component& c) {
        const ComponentType* type = ComponentRegistry::FindFor(c);
        if (!type) {
            Debug::LogError(fmt::format("[Scene] {} is not a registered component type and is not copied",
                                        c.GetType().fullName));
            // Only this component is dropped; the rest of the tree is still captured.
            return std::nullopt;
        }
        ComponentNode node;
        node.type = type;
        node.id = ids_.at(&c);
        if (auto* behaviour = dynamic_cast<const Behaviour*>(&c)) node.enabled = behaviour->enabled();
        for (const FieldInfo& field : type->fields) {
            FieldValue value = field.get(c);
            Localise(value);
            node.fields.emplace_back(field.name, std::move(value));
        }
        return node;
    }

    // References into the copied tree become document ids, also inside lists and records.
    void Localise(FieldValue& value) {
        // At most one of these tests succeeds, since a variant holds one alternative. Records
        // recurse because their fields may hold references or further lists.
        if (auto* ref = std::get_if<ObjectRefValue>(&value)) Localise(*ref);
        if (auto* refs = std::get_if<std::vector<ObjectRefValue>>(&value))
            for (ObjectRefValue& ref : *refs) Localise(ref);
        if (auto* records = std::get_if<RecordList>(&value))
            for (RecordValue& record : *records)
                for (auto& field : record.fields) Localise(field.second);
    }

    void Localise(ObjectRefValue& ref) {
        // Once the id is set, Resolved uses it instead of external. A null or outside reference
        // has no entry and is kept.
        if (auto it = ids_.find(ref.external.get()); it != ids_.end()) {
            ref.localId = it->second;
            ref.external.reset();
        }
    }

    std::unordered_map<const Object*, int> ids_;
    int nextId_ = 1;
};

}  // namespace

std::vector<std::unique_ptr<GameObject>> SceneBuilder::Build(const std::vector<ObjectNode>& roots) {
    TreeBuilder builder;
    std::vector<std::unique_ptr<GameObject>> built;
    built.reserve(roots.size());
    for (const ObjectNode& node : roots) built.push_back(builder.Create(node));
    // Runs once after the last root exists, so fields may refer from one root to another.
    builder.WireFields();
    return built;
}

ObjectNode SceneBuilder::Capture(const GameObject& root) {
    TreeCapture capture;
    capture.AssignIds(root);
    // Needs the ids from AssignIds, as ids_.at throws for an object that has none.
    return capture.Capture(root);
}

}  // namespace Engine
