#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "shell/storage/Bytes.h"
#include "shell/storage/SQLiteEnums.h"

namespace SQLiteHelper {

class SQLiteConnection;

// No key, a text key (through the key pragma) or a raw 32-byte key.
using SQLiteKey = std::variant<std::monostate, std::string, Bytes>;
using KeyAction = std::function<void(SQLiteConnection&)>;

// How dates are parsed back: RoundtripKind keeps the time kind of the round-trip formats.
enum class DateTimeStyles { None = 0, RoundtripKind = 128 };

// What a connection opens and how; immutable once made. The date options are kept for the scripts' sake,
// nothing in this system reads them.
class SQLiteConfig {
public:
    static constexpr const char* DateTimeSqliteDefaultFormat = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fff";
    static constexpr SQLiteOpenFlags DefaultOpenFlags = SQLiteOpenFlags::ReadWrite | SQLiteOpenFlags::Create;

    explicit SQLiteConfig(std::string databasePath, bool storeDateTimeAsTicks = true);
    SQLiteConfig(std::string databasePath, bool storeDateTimeAsTicks, SQLiteKey key, KeyAction preKeyAction,
                 KeyAction postKeyAction, std::optional<std::string> vfsName);
    SQLiteConfig(std::string databasePath, SQLiteOpenFlags openFlags, bool storeDateTimeAsTicks,
                 SQLiteKey key, KeyAction preKeyAction, KeyAction postKeyAction,
                 std::optional<std::string> vfsName, std::string dateTimeStringFormat,
                 bool storeTimeSpanAsTicks = true);

    // "<path>_<open flags as 8 upper-case hexadecimal digits>".
    const std::string& UniqueKey() const { return uniqueKey_; }
    const std::string& DatabasePath() const { return databasePath_; }
    bool StoreDateTimeAsTicks() const { return storeDateTimeAsTicks_; }
    bool StoreTimeSpanAsTicks() const { return storeTimeSpanAsTicks_; }
    const std::string& DateTimeStringFormat() const { return dateTimeStringFormat_; }
    DateTimeStyles DateTimeStyle() const { return dateTimeStyle_; }
    const SQLiteKey& Key() const { return key_; }
    SQLiteOpenFlags OpenFlags() const { return openFlags_; }
    const KeyAction& PreKeyAction() const { return preKeyAction_; }
    const KeyAction& PostKeyAction() const { return postKeyAction_; }
    const std::optional<std::string>& VfsName() const { return vfsName_; }

private:
    std::string uniqueKey_;
    std::string databasePath_;
    bool storeDateTimeAsTicks_;
    bool storeTimeSpanAsTicks_;
    std::string dateTimeStringFormat_;
    DateTimeStyles dateTimeStyle_;
    SQLiteKey key_;
    SQLiteOpenFlags openFlags_;
    KeyAction preKeyAction_;
    KeyAction postKeyAction_;
    std::optional<std::string> vfsName_;
};

}  // namespace SQLiteHelper
