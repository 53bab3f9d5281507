#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/ScriptableData.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

struct DataField {
    std::string name;
    FieldKind kind;
    const RecordType* record = nullptr;  // the element type of a RecordList field
    std::function<void(ScriptableData&, const FieldValue&)> set;
};

struct DataAssetType {
    const TypeInfo* type = nullptr;
    std::function<std::shared_ptr<ScriptableData>()> create;
    std::vector<DataField> fields;

    const DataField* FindField(std::string_view name) const;
};

template <typename T>
class DataAssetTypeBuilder;

// The serialised fields of each data asset type, declared like component fields and with the
// same field kinds and JSON values. A data asset has no scene around it, so an object
// reference field always reads as null: refer to other assets by content reference.
class DataAssetRegistry {
  public:
    template <typename T>
    static DataAssetTypeBuilder<T> Register();

    // By full name ("Game.LevelTable").
    static const DataAssetType* Find(std::string_view fullName);

    // {"type": "Game.LevelTable", "fields": {"speed": 2.5, ...}} into a new object named `name`.
    // Throws AssetFormatError for an unknown type or a value of the wrong kind; unknown fields
    // are logged and skipped, so that an older document still loads.
    static std::shared_ptr<ScriptableData> Parse(std::string_view json, std::string name);

  private:
    template <typename T>
    friend class DataAssetTypeBuilder;
    static DataAssetType& Add(DataAssetType type);
};

template <typename T>
class DataAssetTypeBuilder {
  public:
    explicit DataAssetTypeBuilder(DataAssetType& type) : type_(type) {}

    template <typename M, typename C>
    requires std::is_base_of_v<C, T> DataAssetTypeBuilder& Field(std::string name, M C::*member) {
        DataField field;
        field.name = std::move(name);
        field.kind = detail::KindOf<M>();
        field.record = detail::RecordOf<M>();
        field.set = [member](ScriptableData& data, const FieldValue& value) {
            detail::FromValue(static_cast<T&>(data).*member, value, [](int) -> Object* { return nullptr; });
        };
        type_.fields.push_back(std::move(field));
        return *this;
    }

  private:
    DataAssetType& type_;
};

template <typename T>
DataAssetTypeBuilder<T> DataAssetRegistry::Register() {
    static_assert(std::is_base_of_v<ScriptableData, T>, "data asset types derive from ScriptableData");
    DataAssetType type;
    type.type = &T::StaticType();
    type.create = [] { return std::make_shared<T>(); };
    return DataAssetTypeBuilder<T>(Add(std::move(type)));
}

}  // namespace Engine
