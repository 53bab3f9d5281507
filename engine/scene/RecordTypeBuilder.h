/*
 * Fills a registered record type through chained Field calls, wrapping each member pointer in a
 * getter and setter that work on an untyped address through ToValue and FromValue.
 */
#pragma once

#include <string>
#include <type_traits>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/RecordRegistry.h"

namespace Engine {

// Declares the serialised fields of a record type; the same field types as components allow,
// lists of records included.
template <typename R>
class RecordTypeBuilder {
public:
    explicit RecordTypeBuilder(RecordType& type) : type_(type) {}

    template <typename M, typename C>
    requires std::is_base_of_v<C, R> RecordTypeBuilder& Field(std::string name, M C::*member) {
        RecordField field;
        field.name = std::move(name);
        field.kind = detail::KindOf<M>();
        // Throws for a list whose record type is unregistered, before anything is added to type_.
        field.record = detail::RecordOf<M>();
        field.get = [member](const void* record) {
            // The address must be that of an R, as nothing checks the cast.
            return detail::ToValue(static_cast<const R*>(record)->*member);
        };
        field.set = [member](void* record, const FieldValue& value, const RefResolver& resolve) {
            detail::FromValue(static_cast<R*>(record)->*member, value, resolve);
        };
        type_.fields.push_back(std::move(field));
        return *this;
    }

private:
    RecordType& type_;
};

template <typename R>
RecordTypeBuilder<R> RecordRegistry::Register(std::string name) {
    static_assert(std::is_default_constructible_v<R>, "records are built from their default value");
    RecordType type;
    type.cppType = std::type_index(typeid(R));
    type.name = std::move(name);
    // The builder writes to the entry kept by the registry, so registering R again starts with no
    // fields.
    return RecordTypeBuilder<R>(Add(std::move(type)));
}

}  // namespace Engine
