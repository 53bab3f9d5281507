/*
 * Translates the monitor's saved batches and confirmed message ids between memory and two
 * PlayerPrefs strings. Each Read function fetches its string and hands it to the matching Parse
 * function, which can also be called with plain text. Unusable text is logged and treated as
 * nothing stored, so damaged preferences do not stop a start. The Write functions replace the
 * whole stored value, so the caller must pass everything it wants to keep.
 */
#include "shell/diagnostics/SavedErrorLogStore.h"

#include <charconv>

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "shell/diagnostics/SavedUnitJson.h"

namespace {

bool ParseStored(const std::string& text, const char* key, rapidjson::Document& document) {
    // The size is checked before parsing, so an oversized value costs no parsing time or memory; a
    // text of exactly the limit is still accepted. The document may be used only after a true
    // result.
    if (text.size() > SavedErrorLogStore::kMaxStoredChars) {
        Engine::Debug::LogWarning(std::string("[CSErrorLog]stored ") + key + " is too large, dropped");
        return false;
    }
    document.Parse(text.data(), text.size());
    if (document.HasParseError()) {
        Engine::Debug::LogWarning(std::string("[CSErrorLog]stored ") + key + " is not JSON, dropped");
        return false;
    }
    return true;
}

void WarnBroken(const char* key) {
    Engine::Debug::LogWarning(std::string("[CSErrorLog]stored ") + key + " has an unexpected form, dropped");
}

}  // namespace

std::vector<ReqData> SavedErrorLogStore::ParseBatches(const std::string& text) {
    rapidjson::Document document;
    // The empty text is tested first because it is the normal state with nothing saved; the parser
    // would reject it and log a warning.
    if (text.empty() || !ParseStored(text, SavedErrorLogsKey, document)) return {};
    std::vector<ReqData> batches;
    if (document.IsObject()) {  // an older build's single batch
        if (auto unit = SavedUnitJson::Read(document)) batches.push_back(std::move(*unit));
        else WarnBroken(SavedErrorLogsKey);
        return batches;
    }
    if (!document.IsArray()) {
        WarnBroken(SavedErrorLogsKey);
        return {};
    }
    // Elements are judged one by one, so a broken entry is logged and dropped while the batches
    // around it survive in their stored order.
    for (const auto& value : document.GetArray()) {
        if (auto unit = SavedUnitJson::Read(value)) batches.push_back(std::move(*unit));
        else WarnBroken(SavedErrorLogsKey);
    }
    return batches;
}

std::set<std::uint64_t> SavedErrorLogStore::ParseConfirmedIds(const std::string& text) {
    rapidjson::Document document;
    if (text.empty() || !ParseStored(text, SavedErrorLogMessageIdsKey, document)) return {};
    if (!document.IsObject()) {
        WarnBroken(SavedErrorLogMessageIdsKey);
        return {};
    }
    std::set<std::uint64_t> ids;
    for (const auto& member : document.GetObject()) {
        const char* name = member.name.GetString();
        const char* end = name + member.name.GetStringLength();
        std::uint64_t id = 0;
        const auto parsed = std::from_chars(name, end, id);
        // Keeps a member only if its whole name is a decimal number that fits 64 bits and its
        // value is true. "42": true is kept; "42x", "-1" and "42": false are passed over without a
        // log line.
        if (parsed.ec != std::errc{} || parsed.ptr != end || !member.value.IsTrue()) continue;
        ids.insert(id);
    }
    return ids;
}

std::vector<ReqData> SavedErrorLogStore::ReadBatches() {
    return ParseBatches(Engine::PlayerPrefs::GetString(SavedErrorLogsKey));
}

// The pointers are borrowed for the call and must not be null, since each is dereferenced.
void SavedErrorLogStore::WriteBatches(const std::vector<const ReqData*>& batches) {
    // No batches are stored as an empty string instead of "[]", which ParseBatches reads back as
    // an empty list without parsing.
    if (batches.empty()) {
        Engine::PlayerPrefs::SetString(SavedErrorLogsKey, "");
        return;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const ReqData* unit : batches) SavedUnitJson::Write(writer, *unit);
    writer.EndArray();
    Engine::PlayerPrefs::SetString(SavedErrorLogsKey, std::string_view(buffer.GetString(), buffer.GetSize()));
}

std::set<std::uint64_t> SavedErrorLogStore::ReadConfirmedIds() {
    return ParseConfirmedIds(Engine::PlayerPrefs::GetString(SavedErrorLogMessageIdsKey));
}

// Writes the ids as object keys in ascending order, so {3, 7} becomes {"3":true,"7":true}, the
// form ParseConfirmedIds accepts.
void SavedErrorLogStore::WriteConfirmedIds(const std::set<std::uint64_t>& ids) {
    if (ids.empty()) {
        Engine::PlayerPrefs::SetString(SavedErrorLogMessageIdsKey, "");
        return;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (std::uint64_t id : ids) {
        const std::string name = std::to_string(id);
        writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
        writer.Bool(true);
    }
    writer.EndObject();
    Engine::PlayerPrefs::SetString(SavedErrorLogMessageIdsKey,
                                   std::string_view(buffer.GetString(), buffer.GetSize()));
}
