/*
 * Converts between C++ members and FieldValue, choosing the code at compile time from the member's
 * type. KindOf names the kind, ToValue reads a member and FromValue writes one, and lists of
 * structs go through ToRecords and FromRecords, which call the getters and setters of the
 * registered record type. Those are built on the same two functions, so nested lists recurse
 * through them. References leave as live objects and come back either that way or as document ids,
 * which the caller's resolver turns into objects.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene/RecordRegistry.h"

namespace Engine::detail {

// How a C++ member maps to a document field value: the kinds, and the conversion both ways.
// Used by component, data asset and record fields alike.

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

// A record list's element: the record itself, or a shared record (elements that scripts or
// other owners share; a null one is left out when the list is written).
template <typename E>
struct RecordElement {
    using Record = E;
    static const void* AddressOf(const E& element) { return &element; }
    static E Make() { return E{}; }
    static void* AddressOf(E& element) { return &element; }
};
template <typename R>
struct RecordElement<std::shared_ptr<R>> {
    using Record = R;
    // Null for an empty pointer, which ToRecords takes as the sign to skip the element.
    static const void* AddressOf(const std::shared_ptr<R>& element) { return element.get(); }
    // Reading makes a new object for each record, so sharing between lists is not restored.
    static std::shared_ptr<R> Make() { return std::make_shared<R>(); }
    static void* AddressOf(std::shared_ptr<R>& element) { return element.get(); }
};

// A list whose elements are plain structs with declared fields (see RecordRegistry), held by
// value or by shared_ptr.
template <typename M>
constexpr bool IsRecordList() {
    if constexpr (IsVector<M>::value) {
        using E = typename RecordElement<typename IsVector<M>::Element>::Record;
        // Excluded are the class types that have list kinds of their own. Another class, even
        // Vector3, counts as a record and must be registered; a list of int is no record list and
        // KindOf rejects it.
        return std::is_class_v<E> && !std::is_same_v<E, std::string> && !IsRef<E>::value &&
               !std::is_same_v<E, ContentRef>;
    } else {
        return false;
    }
}

// Resolves a document reference to the wanted type; a GameObject stands for its component.
template <typename T>
T* ResolveAs(Object* object) {
    // Tried first, so an object that already has the wanted type needs no component lookup. A null
    // object fails each cast and ends as null.
    if (auto* typed = dynamic_cast<T*>(object)) return typed;
    if constexpr (std::is_base_of_v<Component, T>) {
        if (auto* go = dynamic_cast<GameObject*>(object)) return go->GetComponent<T>();
    }
    return nullptr;
}

// Picks the first branch that fits, so bool must come before the integral test, which it would
// also pass. Enums are stored as Int. The assertion depends on M so that it fires only when no
// branch matches.
template <typename M>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<M, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_integral_v<M> || std::is_enum_v<M>)
        return FieldKind::Int;
    else if constexpr (std::is_floating_point_v<M>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<M, std::string>)
        return FieldKind::String;
    else if constexpr (std::is_same_v<M, Vector2>)
        return FieldKind::Vector2;
    else if constexpr (std::is_same_v<M, Vector3>)
        return FieldKind::Vector3;
    else if constexpr (std::is_same_v<M, Color>)
        return FieldKind::Color;
    else if constexpr (IsRef<M>::value)
        return FieldKind::ObjectRef;
    else if constexpr (std::is_same_v<M, ContentRef>)
        return FieldKind::ContentRef;
    else if constexpr (std::is_same_v<M, std::vector<std::string>>)
        return FieldKind::StringList;
    else if constexpr (IsVector<M>::value && IsRef<typename IsVector<M>::Element>::value)
        return FieldKind::ObjectRefList;
    else if constexpr (std::is_same_v<M, std::vector<ContentRef>>)
        return FieldKind::ContentRefList;
    else if constexpr (IsRecordList<M>())
        return FieldKind::RecordList;
    else
        static_assert(sizeof(M) == 0, "unsupported serialised field type");
}

// The record type of a list-of-records member (null for other members). Throws when the
// element type was not registered: a field must not silently lose its records.
template <typename M>
const RecordType* RecordOf() {
    if constexpr (IsRecordList<M>()) {
        using E = typename RecordElement<typename IsVector<M>::Element>::Record;
        const RecordType* record = RecordRegistry::Find<E>();
        if (!record)
            throw std::logic_error(std::string("record type ") + typeid(E).name() +
                                   " is used by a field before it is registered");
        return record;
    } else {
        return nullptr;
    }
}

// Carries the object itself with id -1; TreeCapture later swaps in an id when the object belongs
// to the copied tree.
template <typename T>
ObjectRefValue RefValueOf(const Ref<T>& ref) {
    return ObjectRefValue{-1, Ref<Object>(ref.get())};
}

// An id of 0 or more wins over the external object: localId 3 asks the resolver for 3, while -1
// takes external. An object of the wrong type gives null.
template <typename T>
T* Resolved(const ObjectRefValue& ref, const RefResolver& resolve) {
    Object* target = ref.localId >= 0 ? resolve(ref.localId) : ref.external.get();
    return ResolveAs<T>(target);
}

template <typename M>
FieldValue ToValue(const M& member);
template <typename M>
void FromValue(M& member, const FieldValue& value, const RefResolver& resolve);

template <typename E>
RecordList ToRecords(const std::vector<E>& items) {
    const RecordType& type = *RecordOf<std::vector<E>>();
    RecordList out;
    out.reserve(items.size());
    for (const E& item : items) {
        const void* address = RecordElement<E>::AddressOf(item);
        if (!address) continue;
        RecordValue record;
        for (const RecordField& field : type.fields)
            record.fields.emplace_back(field.name, field.get(address));
        out.push_back(std::move(record));
    }
    return out;
}

// Replaces the whole list. A field absent from the record keeps the default that Make gave it, and
// a name the type does not declare is ignored, so a document and its struct may differ.
template <typename E>
void FromRecords(std::vector<E>& items, const RecordList& records, const RefResolver& resolve) {
    const RecordType& type = *RecordOf<std::vector<E>>();
    items.clear();
    items.reserve(records.size());
    for (const RecordValue& record : records) {
        E item = RecordElement<E>::Make();
        for (const auto& [name, value] : record.fields)
            if (const RecordField* field = type.FindField(name))
                field->set(RecordElement<E>::AddressOf(item), value, resolve);
        items.push_back(std::move(item));
    }
}

// The alternative returned depends on M: a short, an int or an enum becomes int64, and a float
// becomes double. Types that are themselves alternatives, such as std::string or Color, are copied
// unchanged.
template <typename M>
FieldValue ToValue(const M& member) {
    if constexpr (std::is_same_v<M, bool>)
        return member;
    else if constexpr (std::is_integral_v<M> || std::is_enum_v<M>)
        return static_cast<std::int64_t>(member);
    else if constexpr (std::is_floating_point_v<M>)
        return static_cast<double>(member);
    else if constexpr (IsRef<M>::value)
        return RefValueOf(member);
    else if constexpr (KindOf<M>() == FieldKind::ObjectRefList) {
        std::vector<ObjectRefValue> out;
        out.reserve(member.size());
        for (const auto& ref : member) out.push_back(RefValueOf(ref));
        return out;
    } else if constexpr (IsRecordList<M>())
        return ToRecords(member);
    else
        return member;
}

// A value of an unsuitable kind leaves the member as it was, except for references and reference
// lists, which are cleared first. Numbers convert both ways: 2.9 read into an int gives 2, and 3
// read into a float gives 3.0.
template <typename M>
void FromValue(M& member, const FieldValue& value, const RefResolver& resolve) {
    if constexpr (std::is_same_v<M, bool>) {
        if (auto* v = std::get_if<bool>(&value)) member = *v;
    } else if constexpr (std::is_integral_v<M> || std::is_enum_v<M>) {
        if (auto* v = std::get_if<std::int64_t>(&value))
            member = static_cast<M>(*v);
        else if (auto* d = std::get_if<double>(&value))
            member = static_cast<M>(*d);
    } else if constexpr (std::is_floating_point_v<M>) {
        if (auto* v = std::get_if<double>(&value))
            member = static_cast<M>(*v);
        else if (auto* i = std::get_if<std::int64_t>(&value))
            member = static_cast<M>(*i);
    } else if constexpr (IsRef<M>::value) {
        member = nullptr;
        if (auto* ref = std::get_if<ObjectRefValue>(&value))
            member = Resolved<typename IsRef<M>::Target>(*ref, resolve);
    } else if constexpr (KindOf<M>() == FieldKind::ObjectRefList) {
        using Target = typename IsRef<typename IsVector<M>::Element>::Target;
        member.clear();
        // An entry that does not resolve is added as null, so the others keep their positions.
        if (auto* refs = std::get_if<std::vector<ObjectRefValue>>(&value))
            for (const ObjectRefValue& ref : *refs) member.emplace_back(Resolved<Target>(ref, resolve));
    } else if constexpr (IsRecordList<M>()) {
        if (auto* records = std::get_if<RecordList>(&value)) FromRecords(member, *records, resolve);
    } else {
        // Needs the exact alternative; no conversion is tried.
        if (auto* v = std::get_if<M>(&value)) member = *v;
    }
}

}  // namespace Engine::detail
