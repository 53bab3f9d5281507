/*
 * Parses with RapidJSON and walks the members twice: the first pass only checks types, so a bad
 * value late in the table is found before the first callback.
 */
#include "shell/localization/TextTableDocument.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <utility>
#include <vector>

void TextTableDocument::Read(std::string_view json,
                             const std::function<void(std::string_view, std::string_view)>& entry) {
    if (json.size() > kMaxBytes) throw TextTableError("text table is larger than 16 MiB");
    rapidjson::Document doc;
    // Parsing stops at the end of the root value, so bytes after the closing brace are not an
    // error.
    doc.Parse<rapidjson::kParseStopWhenDoneFlag>(json.data(), json.size());
    if (doc.HasParseError())
        throw TextTableError(std::string("text table is not JSON: ") +
                             rapidjson::GetParseError_En(doc.GetParseError()) + " at byte " +
                             std::to_string(doc.GetErrorOffset()));
    if (!doc.IsObject()) throw TextTableError("text table is not a JSON object");
    for (const auto& member : doc.GetObject()) {
        if (!member.value.IsString())
            throw TextTableError(std::string("text of \"") + member.name.GetString() + "\" is not a string");
    }
    for (const auto& member : doc.GetObject()) {
        // The explicit lengths keep embedded NUL characters. The views point into doc, so a
        // callback must copy what it wants to keep.
        entry({member.name.GetString(), member.name.GetStringLength()},
              {member.value.GetString(), member.value.GetStringLength()});
    }
}
