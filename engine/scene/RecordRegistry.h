#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/FieldValue.h"

namespace Engine {

class Object;

// Resolves document ids to the objects built from them.
using RefResolver = std::function<Object*(int localId)>;

struct RecordType;

// One serialised field of a record type. The record is passed as the address of the C++ value.
struct RecordField {
    std::string name;
    FieldKind kind;
    const RecordType* record = nullptr;  // the element type of a RecordList field
    std::function<FieldValue(const void* record)> get;
    std::function<void(void* record, const FieldValue&, const RefResolver&)> set;
};

// A plain struct that scene, prefab and data documents hold in lists ("a list of records").
struct RecordType {
    std::type_index cppType = typeid(void);
    std::string name;
    std::vector<RecordField> fields;

    const RecordField* FindField(std::string_view fieldName) const;
};

template <typename R>
class RecordTypeBuilder;

// The record types, declared once like component fields (see RecordTypeBuilder.h):
//   RecordRegistry::Register<ObjectReference>("ObjectReference").Field("name", &ObjectReference::name)...
// A record type is registered before any field that lists it.
class RecordRegistry {
public:
    template <typename R>
    static RecordTypeBuilder<R> Register(std::string name);

    template <typename R>
    static const RecordType* Find() {
        return Find(std::type_index(typeid(R)));
    }
    static const RecordType* Find(std::type_index cppType);

private:
    template <typename R>
    friend class RecordTypeBuilder;
    static RecordType& Add(RecordType type);
};

}  // namespace Engine
