/*
 * Describes component types at run time so that documents can create them and read or write their
 * members by name. Register stores an entry with a factory and a hook mask, then returns a builder
 * whose chained calls append fields and invokables to that stored entry. Each field hides its
 * member pointer behind a getter and a setter that go through ToValue and FromValue. A record type
 * must be registered before a field that lists it, since Field looks it up at once.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/scene/FieldValue.h"
#include "engine/scene/RecordTypeBuilder.h"

namespace Engine {

struct FieldInfo {
    std::string name;
    FieldKind kind;
    const RecordType* record = nullptr;  // the element type of a RecordList field
    std::function<FieldValue(const Component&)> get;
    // The resolver matters only to fields that hold references, directly or inside records.
    std::function<void(Component&, const FieldValue&, const RefResolver&)> set;
};

struct ComponentType {
    const TypeInfo* type = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    std::uint32_t hookMask = 0;
    std::vector<FieldInfo> fields;
    std::vector<std::pair<std::string, std::function<void(Component&)>>> invokables;  // Behaviour::Invoke

    const FieldInfo* FindField(std::string_view name) const;
    const std::function<void(Component&)>* FindInvokable(std::string_view name) const;
};

template <typename T>
class ComponentTypeBuilder;

// The serialised fields of each component type, declared once and used by the scene and
// prefab reader, Instantiate and the content builder.
class ComponentRegistry {
public:
    template <typename T>
    static ComponentTypeBuilder<T> Register();

    // By full name ("Engine.Camera") or, when unique, by short name.
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* FindFor(const Component& component);

private:
    template <typename T>
    friend class ComponentTypeBuilder;
    static ComponentType& Add(ComponentType type);
};


template <typename T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    // C may be a base of T, so inherited members can be declared too.
    template <typename M, typename C>
        requires std::is_base_of_v<C, T>
    ComponentTypeBuilder& Field(std::string name, M C::*member) {
        FieldInfo info;
        info.name = std::move(name);
        info.kind = detail::KindOf<M>();
        info.record = detail::RecordOf<M>();
        // The cast is unchecked, so the component passed in must be a T.
        info.get = [member](const Component& c) { return detail::ToValue(static_cast<const T&>(c).*member); };
        info.set = [member](Component& c, const FieldValue& v, const RefResolver& resolve) {
            detail::FromValue(static_cast<T&>(c).*member, v, resolve);
        };
        type_.fields.push_back(std::move(info));
        return *this;
    }

    // A member that Behaviour::Invoke(name, seconds) may call.
    template <typename C>
        requires std::is_base_of_v<C, T>
    ComponentTypeBuilder& Invokable(std::string name, void (C::*member)()) {
        type_.invokables.emplace_back(std::move(name), [member](Component& c) { (static_cast<T&>(c).*member)(); });
        return *this;
    }

private:
    // Refers to the entry inside the registry, not to a copy.
    ComponentType& type_;
};

template <typename T>
ComponentTypeBuilder<T> ComponentRegistry::Register() {
    ComponentType type;
    type.type = &T::StaticType();
    type.create = [] { return std::make_unique<T>(); };
    // Types that are not behaviours keep a mask of 0.
    if constexpr (std::is_base_of_v<Behaviour, T>) type.hookMask = Behaviour::HookMaskOf<T>();
    // Stored before its fields are known; a repeated registration therefore starts again with
    // empty lists.
    return ComponentTypeBuilder<T>(Add(std::move(type)));
}

}  // namespace Engine
