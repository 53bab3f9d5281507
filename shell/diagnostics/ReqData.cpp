/*
 * Converts one upload unit to and from JSON text, leaving the layout to SavedUnitJson.
 */
#include "shell/diagnostics/ReqData.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "shell/diagnostics/SavedUnitJson.h"

std::string ReqData::ToJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    SavedUnitJson::Write(writer, *this);
    return {buffer.GetString(), buffer.GetSize()};
}

std::optional<ReqData> ReqData::FromJson(std::string_view text) {
    // Empty text yields an empty unit with id 0, whereas text that is not JSON yields nothing, so
    // callers can tell them apart.
    if (text.empty()) return ReqData{};
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError()) return std::nullopt;
    return SavedUnitJson::Read(document);
}
