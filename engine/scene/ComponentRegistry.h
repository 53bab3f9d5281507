#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/scene/FieldValue.h"

namespace Engine {

// Resolves document ids to the objects built from them.
using RefResolver = std::function<Object*(int localId)>;

struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::function<FieldValue(const Component&)> get;
    std::function<void(Component&, const FieldValue&, const RefResolver&)> set;
};

struct ComponentType {
    const TypeInfo* type = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    std::uint32_t hookMask = 0;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view name) const;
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

namespace detail {

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// Resolves a document reference to the wanted type; a GameObject stands for its component.
template <typename T>
T* ResolveAs(Object* object) {
    if (auto* typed = dynamic_cast<T*>(object)) return typed;
    if constexpr (std::is_base_of_v<Component, T>) {
        if (auto* go = dynamic_cast<GameObject*>(object)) return go->GetComponent<T>();
    }
    return nullptr;
}

template <typename M>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<M, bool>) return FieldKind::Bool;
    else if constexpr (std::is_integral_v<M> || std::is_enum_v<M>) return FieldKind::Int;
    else if constexpr (std::is_floating_point_v<M>) return FieldKind::Float;
    else if constexpr (std::is_same_v<M, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<M, Vector2>) return FieldKind::Vector2;
    else if constexpr (std::is_same_v<M, Vector3>) return FieldKind::Vector3;
    else if constexpr (std::is_same_v<M, Color>) return FieldKind::Color;
    else if constexpr (IsRef<M>::value) return FieldKind::ObjectRef;
    else if constexpr (std::is_same_v<M, ContentRef>) return FieldKind::ContentRef;
    else if constexpr (std::is_same_v<M, std::vector<std::string>>) return FieldKind::StringList;
    else static_assert(sizeof(M) == 0, "unsupported serialised field type");
}

template <typename M>
FieldValue ToValue(const M& member) {
    if constexpr (std::is_same_v<M, bool>) return member;
    else if constexpr (std::is_integral_v<M> || std::is_enum_v<M>) return static_cast<std::int64_t>(member);
    else if constexpr (std::is_floating_point_v<M>) return static_cast<double>(member);
    else if constexpr (IsRef<M>::value) return ObjectRefValue{-1, Ref<Object>(member.get())};
    else return member;
}

template <typename M>
void FromValue(M& member, const FieldValue& value, const RefResolver& resolve) {
    if constexpr (std::is_same_v<M, bool>) {
        if (auto* v = std::get_if<bool>(&value)) member = *v;
    } else if constexpr (std::is_integral_v<M> || std::is_enum_v<M>) {
        if (auto* v = std::get_if<std::int64_t>(&value)) member = static_cast<M>(*v);
        else if (auto* d = std::get_if<double>(&value)) member = static_cast<M>(*d);
    } else if constexpr (std::is_floating_point_v<M>) {
        if (auto* v = std::get_if<double>(&value)) member = static_cast<M>(*v);
        else if (auto* i = std::get_if<std::int64_t>(&value)) member = static_cast<M>(*i);
    } else if constexpr (IsRef<M>::value) {
        using Target = typename IsRef<M>::Target;
        member = nullptr;
        if (auto* ref = std::get_if<ObjectRefValue>(&value)) {
            Object* target = ref->localId >= 0 ? resolve(ref->localId) : ref->external.get();
            member = ResolveAs<Target>(target);
        }
    } else {
        if (auto* v = std::get_if<M>(&value)) member = *v;
    }
}

}  // namespace detail

template <typename T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    template <typename M, typename C>
        requires std::is_base_of_v<C, T>
    ComponentTypeBuilder& Field(std::string name, M C::*member) {
        FieldInfo info;
        info.name = std::move(name);
        info.kind = detail::KindOf<M>();
        info.get = [member](const Component& c) { return detail::ToValue(static_cast<const T&>(c).*member); };
        info.set = [member](Component& c, const FieldValue& v, const RefResolver& resolve) {
            detail::FromValue(static_cast<T&>(c).*member, v, resolve);
        };
        type_.fields.push_back(std::move(info));
        return *this;
    }

private:
    ComponentType& type_;
};

template <typename T>
ComponentTypeBuilder<T> ComponentRegistry::Register() {
    ComponentType type;
    type.type = &T::StaticType();
    type.create = [] { return std::make_unique<T>(); };
    if constexpr (std::is_base_of_v<Behaviour, T>) type.hookMask = Behaviour::HookMaskOf<T>();
    return ComponentTypeBuilder<T>(Add(std::move(type)));
}

}  // namespace Engine
