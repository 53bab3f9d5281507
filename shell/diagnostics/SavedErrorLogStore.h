#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "shell/diagnostics/ReqData.h"

// The error monitor's stored preferences: the force-sent batches that no reply has confirmed yet
// ("SavedErrorLogs") and the message ids of confirmed ones ("SavedErrorLogMessageIds", a JSON
// object of decimal ids mapped to true).
//
// "SavedErrorLogs" holds a JSON array of units; the single unit object that older builds stored
// (only the last batch) still reads, as a list of one. A broken or oversized value is logged as
// a warning and reads as nothing, so one bad write cannot stop the monitor for good.
class SavedErrorLogStore {
public:
    static constexpr const char* SavedErrorLogsKey = "SavedErrorLogs";
    static constexpr const char* SavedErrorLogMessageIdsKey = "SavedErrorLogMessageIds";
    static constexpr std::size_t kMaxStoredChars = 16 * 1024 * 1024;

    static std::vector<ReqData> ReadBatches();
    // "" when there is none.
    static void WriteBatches(const std::vector<const ReqData*>& batches);
    static std::set<std::uint64_t> ReadConfirmedIds();
    static void WriteConfirmedIds(const std::set<std::uint64_t>& ids);

    static std::vector<ReqData> ParseBatches(const std::string& text);
    static std::set<std::uint64_t> ParseConfirmedIds(const std::string& text);
};
