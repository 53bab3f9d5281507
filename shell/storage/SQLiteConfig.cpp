/*
 * Gathers the settings for opening a database into one immutable object. The two shorter
 * constructors fill in defaults and delegate to the full one, which alone sets the fields and
 * derives the unique key and the date style from its arguments.
 */
#include "shell/storage/SQLiteConfig.h"

#include <fmt/format.h>

namespace SQLiteHelper {
namespace {

// Matches the whole string, so only these one-letter formats count; a longer pattern such as the
// default format gives DateTimeStyles::None.
bool IsRoundTripFormat(const std::string& format) {
    return format == "o" || format == "O" || format == "r" || format == "R";
}

}  // namespace

SQLiteConfig::SQLiteConfig(std::string databasePath, bool storeDateTimeAsTicks)
    : SQLiteConfig(std::move(databasePath), storeDateTimeAsTicks, SQLiteKey{}, nullptr, nullptr,
                   std::nullopt) {}

SQLiteConfig::SQLiteConfig(std::string databasePath, bool storeDateTimeAsTicks, SQLiteKey key,
                           KeyAction preKeyAction, KeyAction postKeyAction,
                           std::optional<std::string> vfsName)
    : SQLiteConfig(std::move(databasePath), DefaultOpenFlags, storeDateTimeAsTicks, std::move(key),
                   std::move(preKeyAction), std::move(postKeyAction), std::move(vfsName),
                   DateTimeSqliteDefaultFormat) {}

// Fields are initialized in the order the class declares them, and two depend on it. uniqueKey_
// must read databasePath before the next field moves it away: path "a.db" with flags value 6 gives
// "a.db_00000006". dateTimeStyle_ reads the field dateTimeStringFormat_, because the parameter has
// been moved from by then. The encryption key is not part of uniqueKey_.
SQLiteConfig::SQLiteConfig(std::string databasePath, SQLiteOpenFlags openFlags, bool storeDateTimeAsTicks,
                           SQLiteKey key, KeyAction preKeyAction, KeyAction postKeyAction,
                           std::optional<std::string> vfsName, std::string dateTimeStringFormat,
                           bool storeTimeSpanAsTicks)
    : uniqueKey_(fmt::format("{}_{:08X}", databasePath, static_cast<std::uint32_t>(openFlags))),
      databasePath_(std::move(databasePath)),
      storeDateTimeAsTicks_(storeDateTimeAsTicks),
      storeTimeSpanAsTicks_(storeTimeSpanAsTicks),
      dateTimeStringFormat_(std::move(dateTimeStringFormat)),
      dateTimeStyle_(IsRoundTripFormat(dateTimeStringFormat_) ? DateTimeStyles::RoundtripKind
                                                              : DateTimeStyles::None),
      key_(std::move(key)),
      openFlags_(openFlags),
      preKeyAction_(std::move(preKeyAction)),
      postKeyAction_(std::move(postKeyAction)),
      vfsName_(std::move(vfsName)) {}

}  // namespace SQLiteHelper
