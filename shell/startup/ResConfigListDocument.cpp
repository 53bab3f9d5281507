/*
 * Turns the JSON text of a resource table into a ResConfigList, or throws at the first thing that
 * does not fit. Parse limits the size, reads the JSON, has EntriesOf check the envelope and find
 * the array, then converts the elements one by one with EntryOf. The table is returned only when
 * every entry has been accepted, so a caller never gets part of one.
 */
#include "shell/startup/ResConfigListDocument.h"

#include <rapidjson/document.h>

#include <stdexcept>

#include "engine/core/JsonReader.h"
#include "shell/startup/ResConfigList.h"

namespace {

using Json = rapidjson::Value;

[[noreturn]] void Refuse(const std::string& name, const std::string& what) {
    throw std::runtime_error("resource table " + name + ": " + what);
}

// Absent and null both give an empty string; another kind is refused with the zero-based index of
// the entry. The entry must already be known to be an object, as FindMember requires; EntryOf
// checks that first.
std::string TextField(const Json& entry, const char* field, const std::string& name, std::size_t index) {
    const auto member = entry.FindMember(field);
    if (member == entry.MemberEnd() || member->value.IsNull()) return {};
    if (!member->value.IsString())
        Refuse(name, "entry " + std::to_string(index) + ": " + field + " is not a string");
    return member->value.GetString();
}

Engine::ContentRef ReferenceField(const Json& entry, const std::string& name, std::size_t index) {
    const auto member = entry.FindMember("assetReference");
    if (member == entry.MemberEnd() || member->value.IsNull()) return {};
    const Json& value = member->value;
    // The order matters: HasMember needs an object, and operator[] needs a member that exists.
    if (!value.IsObject() || !value.HasMember("content") || !value["content"].IsString())
        Refuse(name, "entry " + std::to_string(index) + ": assetReference is not {\"content\": \"id\"} or null");
    return Engine::ContentRef{value["content"].GetString()};
}

std::shared_ptr<ResConfig> EntryOf(const Json& entry, const std::string& name, std::size_t index) {
    if (!entry.IsObject()) Refuse(name, "entry " + std::to_string(index) + " is not an object");
    auto config = std::make_shared<ResConfig>();
    config->shortName = TextField(entry, "shortName", name, index);
    config->fileKey = TextField(entry, "fileKey", name, index);
    config->assetReference = ReferenceField(entry, name, index);
    return config;
}

// The result refers into document, which has to live as long as the entries are read.
const Json& EntriesOf(const rapidjson::Document& document, const std::string& name) {
    if (!document.IsObject()) Refuse(name, "not a JSON object");
    const auto type = document.FindMember("type");
    if (type == document.MemberEnd() || !type->value.IsString() ||
        type->value.GetString() != std::string_view(ResConfigList::StaticType().fullName))
        Refuse(name, "not of type ResConfigList");
    const auto fields = document.FindMember("fields");
    if (fields == document.MemberEnd() || !fields->value.IsObject()) Refuse(name, "no \"fields\" object");
    const auto list = fields->value.FindMember("resConfigList");
    if (list == fields->value.MemberEnd() || !list->value.IsArray()) Refuse(name, "resConfigList is not an array");
    if (list->value.Size() > ResConfigListDocument::kMaxEntries) Refuse(name, "too many entries");
    return list->value;
}

}  // namespace

std::shared_ptr<ResConfigList> ResConfigListDocument::Parse(std::string_view json, std::string name) {
    // Checked before parsing, so that an oversized text costs no parsing time or memory.
    if (json.size() > kMaxBytes) Refuse(name, "larger than " + std::to_string(kMaxBytes) + " bytes");
    rapidjson::Document document;
    if (const auto error = Engine::JsonReader::Parse(document, json))
        Refuse(name, "not JSON (" + error->reason + " at offset " + std::to_string(error->offset) + ")");
    const Json& entries = EntriesOf(document, name);
    auto table = std::make_shared<ResConfigList>(std::move(name));
    table->resConfigList.reserve(entries.Size());
    // The name was moved into the table above, so messages about entries take it from there. A
    // null element is refused by EntryOf, so the parsed table has no empty slots.
    for (rapidjson::SizeType i = 0; i < entries.Size(); ++i)
        table->resConfigList.push_back(EntryOf(entries[i], table->name(), i));
    return table;
}
