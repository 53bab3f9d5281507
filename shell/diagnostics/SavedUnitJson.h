#pragma once

#include <optional>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "shell/diagnostics/ReqData.h"

// The stored form of one upload unit inside a larger JSON text: written member by member, read
// from a parsed value that may come from an old or broken store.
class SavedUnitJson {
public:
    static void Write(rapidjson::Writer<rapidjson::StringBuffer>& writer, const ReqData& unit);
    // Nothing unless the value is an object whose "messageId" (when present) is an unsigned
    // number and whose "messageList" (when present) holds only strings.
    static std::optional<ReqData> Read(const rapidjson::Value& value);
};
