#pragma once

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/LifeToken.h"
#include "shell/storage/Bytes.h"
#include "shell/storage/SQLiteConfig.h"

namespace SQLiteHelper {

// An open, keyed connection to one database file. Open from the constructor until Dispose; every statement
// it runs itself goes through an SQLiteCommand. Commands hold its life token, so a command outliving its
// connection fails cleanly instead of reaching a freed handle. Main thread only.
class SQLiteConnection {
public:
    // Read-write, created when missing, with `password` (if any) as text key.
    SQLiteConnection(std::string databasePath, std::optional<std::string> password);
    // Throws InvalidOperationException without a path, SQLiteException when the file cannot be opened or
    // keyed.
    explicit SQLiteConnection(const SQLiteConfig& config);
    ~SQLiteConnection();
    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;

    sqlite3* Handle() const { return handle_; }
    bool IsOpen() const { return handle_ != nullptr; }
    const std::string& DatabasePath() const { return databasePath_; }
    int LibVersionNumber() const { return libVersionNumber_; }
    const std::string& DateTimeStringFormat() const { return dateTimeStringFormat_; }
    DateTimeStyles DateTimeStyle() const { return dateTimeStyle_; }
    std::chrono::milliseconds BusyTimeout() const { return busyTimeout_; }
    void SetBusyTimeout(std::chrono::milliseconds timeout);
    const Engine::LifeTokenPtr& lifeToken() const { return lifeToken_; }

    // "pragma key = " and the quoted key. A null key throws ArgumentNullException("key").
    void SetKey(const std::optional<std::string>& key);
    // A raw 256-bit key: exactly 32 bytes, else ArgumentException("Key must be 32 bytes (256-bit)", "key").
    void SetKey(const Bytes& key);
    // "NULL" for null, else the text in single quotes with each single quote doubled.
    static std::string Quote(const std::optional<std::string_view>& text);

    // Nesting is refused with InvalidOperationException.
    void BeginTransaction();
    // InvalidOperationException("Never begin a transaction") outside a transaction.
    void Commit();
    // True when "rollback" ran; false when it failed in any way.
    bool Rollback();
    // Failures are ignored.
    void Vacuum();
    // Temporary tables in memory; failures are ignored.
    void SetTempStore();

    // Closes the handle once; a failure to close throws only when `disposing`.
    void Dispose(bool disposing);

private:
    static constexpr int kFirstVersionWithCloseV2 = 3007014;  // sqlite3_close_v2 came with SQLite 3.7.14
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{1000};

    void OpenAndKey(const SQLiteConfig& config);
    void ApplyKey(const SQLiteKey& key);
    void Execute(std::string_view sql);

    sqlite3* handle_ = nullptr;
    std::string databasePath_;
    int libVersionNumber_ = 0;
    std::string dateTimeStringFormat_;
    DateTimeStyles dateTimeStyle_ = DateTimeStyles::None;
    std::chrono::milliseconds busyTimeout_{0};
    std::atomic<int> transactionDepth_{0};
    Engine::LifeTokenPtr lifeToken_ = std::make_shared<Engine::LifeToken>();
};

}  // namespace SQLiteHelper
