/*
 * Converts one upload unit to a JSON object and back. Write appends to a writer the caller
 * supplies, so a unit can sit inside a larger array, and Read rebuilds the unit from a value
 * already parsed, giving up on the whole unit at the first member of the wrong type.
 */
#include "shell/diagnostics/SavedUnitJson.h"

void SavedUnitJson::Write(rapidjson::Writer<rapidjson::StringBuffer>& writer, const ReqData& unit) {
    writer.StartObject();
    writer.Key("messageId");
    writer.Uint64(unit.messageId);
    writer.Key("messageList");
    writer.StartArray();
    for (const std::string& record : unit.messageList) {
        // The explicit length keeps a record with embedded NUL characters whole; Read takes
        // GetStringLength for the same reason.
        writer.String(record.data(), static_cast<rapidjson::SizeType>(record.size()));
    }
    writer.EndArray();
    writer.EndObject();
}

std::optional<ReqData> SavedUnitJson::Read(const rapidjson::Value& value) {
    if (!value.IsObject()) return std::nullopt;
    ReqData unit;
    // An absent member is not an error: the unit keeps its default for it.
    if (const auto id = value.FindMember("messageId"); id != value.MemberEnd()) {
        if (!id->value.IsUint64()) return std::nullopt;
        unit.messageId = id->value.GetUint64();
    }
    if (const auto list = value.FindMember("messageList"); list != value.MemberEnd()) {
        if (!list->value.IsArray()) return std::nullopt;
        for (const auto& record : list->value.GetArray()) {
            if (!record.IsString()) return std::nullopt;
            unit.messageList.emplace_back(record.GetString(), record.GetStringLength());
        }
    }
    return unit;
}
