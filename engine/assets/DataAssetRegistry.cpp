/*
 * Keeps one process-wide list of data asset types and builds objects from JSON with it.
 * Registration adds a type, whose fields the builder then appends; Parse looks the type up by full
 * name, creates an object and lets ReadFields pass each known member through the field's setter. A
 * type must therefore be registered before its documents are parsed.
 */
#include "engine/assets/DataAssetRegistry.h"

#include <fmt/format.h>

#include <deque>

#include "engine/assets/AssetFormatError.h"
#include "engine/assets/AssetJson.h"
#include "engine/core/Debug.h"
#include "engine/scene/SceneDocument.h"

namespace Engine {
namespace {

// A deque keeps references to registered types stable while more are added.
std::deque<DataAssetType>& Types() {
    // Built on first use, so a registration that runs during static initialisation finds the list
    // ready.
    static std::deque<DataAssetType> types;
    return types;
}

void ReadFields(const AssetJson::Value& fields, const DataAssetType& type, ScriptableData& data) {
    const std::string_view typeName = type.type->fullName;
    // Walks the document's members, not the type's fields, so a field the document leaves out
    // keeps the value it had after creation.
    for (const auto& member : AssetJson::Object(fields, "\"fields\"").GetObject()) {
        const std::string name(member.name.GetString(), member.name.GetStringLength());
        const DataField* field = type.FindField(name);
        if (!field) {
            Debug::LogWarning(fmt::format("[Assets] {} has no field \"{}\"; skipped", typeName, name));
            continue;
        }
        try {
            // The setter casts data to the registered type without a check, so data must come from
            // the create function of this same type. ParseField turns the JSON into a value of the
            // field's kind first and throws on a mismatch.
            field->set(data, SceneDocument::ParseField(member.value, field->kind, field->record, typeName, name));
        } catch (const SceneFormatError& e) {
            throw AssetFormatError(e.what());
        }
    }
}

}  // namespace

const DataField* DataAssetType::FindField(std::string_view name) const {
    for (const DataField& field : fields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

DataAssetType& DataAssetRegistry::Add(DataAssetType type) {
    for (DataAssetType& existing : Types()) {
        if (existing.type->fullName == type.type->fullName) {
            // Assigns into the existing element, so its address stays the same for pointers from
            // Find and for builders. The old field list goes with the old record, and the new
            // builder fills it afresh.
            existing = std::move(type);  // registering again replaces
            return existing;
        }
    }
    return Types().emplace_back(std::move(type));
}

const DataAssetType* DataAssetRegistry::Find(std::string_view fullName) {
    for (const DataAssetType& type : Types()) {
        if (type.type->fullName == fullName) return &type;
    }
    return nullptr;
}

std::shared_ptr<ScriptableData> DataAssetRegistry::Parse(std::string_view json, std::string name) {
    const rapidjson::Document doc = AssetJson::Parse(json);
    const std::string typeName = AssetJson::String(doc, "type", "");
    const DataAssetType* type = Find(typeName);
    if (!type) throw AssetFormatError(fmt::format("data asset type \"{}\" is not registered", typeName));
    std::shared_ptr<ScriptableData> data = type->create();
    data->SetName(std::move(name));
    // "fields" is optional: without it the object stays as create made it.
    if (const AssetJson::Value* fields = AssetJson::Find(doc, "fields")) ReadFields(*fields, *type, *data);
    return data;
}

}  // namespace Engine
