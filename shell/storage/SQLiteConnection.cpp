#include "shell/storage/SQLiteConnection.h"

#include <fmt/format.h>

#include <type_traits>
#include <variant>

#include "shell/storage/SQLiteBasic.h"
#include "shell/storage/SQLiteCommand.h"
#include "shell/storage/SQLiteException.h"
#include "shell/storage/StorageErrors.h"
#include "shell/storage/TableInfoModule.h"

namespace SQLiteHelper {
namespace {

constexpr std::size_t kRawKeyBytes = 32;

SQLiteConfig PasswordConfig(std::string databasePath, std::optional<std::string> password) {
    SQLiteKey key;
    if (password) key = std::move(*password);
    return SQLiteConfig(std::move(databasePath), SQLiteConfig::DefaultOpenFlags, false, std::move(key),
                        nullptr, nullptr, std::nullopt, SQLiteConfig::DateTimeSqliteDefaultFormat);
}

}  // namespace

SQLiteConnection::SQLiteConnection(std::string databasePath, std::optional<std::string> password)
    : SQLiteConnection(PasswordConfig(std::move(databasePath), std::move(password))) {}

SQLiteConnection::SQLiteConnection(const SQLiteConfig& config) {
    if (config.DatabasePath().empty()) throw InvalidOperationException("DatabasePath must be specified");
    try {
        OpenAndKey(config);
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the handle is
        // closed here. The token is ended too, because a callback may have made commands that
        // still point at this object.
        Dispose(false);
        lifeToken_->alive = false;
        throw;
    }
}

SQLiteConnection::~SQLiteConnection() {
    Dispose(false);
    lifeToken_->alive = false;
}

void SQLiteConnection::OpenAndKey(const SQLiteConfig& config) {
    databasePath_ = config.DatabasePath();
    libVersionNumber_ = sqlite3_libversion_number();
    sqlite3* db = nullptr;
    const char* vfs = config.VfsName() ? config.VfsName()->c_str() : nullptr;
    const int rc = sqlite3_open_v2(databasePath_.c_str(), &db, static_cast<int>(config.OpenFlags()), vfs);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);  // a failed open may still have allocated a handle
        const auto result = static_cast<Result>(rc);
        // The text comes from the result code, since the handle that held SQLite's own message is
        // already closed.
        throw SQLiteException(
            result, fmt::format("Could not open database file: {} ({})", databasePath_, ResultName(result)));
    }
    handle_ = db;
    dateTimeStringFormat_ = config.DateTimeStringFormat();
    dateTimeStyle_ = config.DateTimeStyle();
    SetBusyTimeout(kDefaultBusyTimeout);
    const int registered = TableInfoModule::RegisterIfMissing(handle_);
    if (registered != SQLITE_OK)
        throw SQLiteException(static_cast<Result>(registered), SQLiteBasic::GetErrMsg(db));
    // This callback sees the database open but not yet keyed. SQLCipher needs the key before the
    // first read of the file's content, so work on tables belongs in the second callback.
    if (config.PreKeyAction()) config.PreKeyAction()(*this);
    ApplyKey(config.Key());
    if (config.PostKeyAction()) config.PostKeyAction()(*this);
}

void SQLiteConnection::ApplyKey(const SQLiteKey& key) {
    // The empty alternative matches neither branch, so an unkeyed connection passes through
    // without a statement.
    std::visit(
        [this](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                SetKey(std::optional<std::string>(value));
            } else if constexpr (std::is_same_v<T, Bytes>) {
                SetKey(value);
            }
        },
        key);
}

void SQLiteConnection::SetBusyTimeout(std::chrono::milliseconds timeout) {
    busyTimeout_ = timeout;
    if (handle_ != nullptr) sqlite3_busy_timeout(handle_, static_cast<int>(timeout.count()));
}

void SQLiteConnection::SetKey(const std::optional<std::string>& key) {
    if (!key) throw ArgumentNullException("key");
    Execute("pragma key = " + Quote(*key));
}

void SQLiteConnection::SetKey(const Bytes& key) {
    if (key.size() != kRawKeyBytes) throw ArgumentException("Key must be 32 bytes (256-bit)", "key");
    std::string sql = "pragma key = \"x'";
    // Two digits per byte keep leading zeros: byte 10 becomes "0A", and 32 bytes make the 64
    // digits SQLCipher expects of a raw key.
    for (const std::uint8_t byte : key) sql += fmt::format("{:02X}", byte);
    sql += "'\"";
    Execute(sql);
}

std::string SQLiteConnection::Quote(const std::optional<std::string_view>& text) {
    if (!text) return "NULL";
    std::string quoted = "'";
    // For example, it's becomes 'it''s'.
    for (const char c : *text) {
        quoted += c;
        if (c == '\'') quoted += '\'';
    }
    quoted += '\'';
    return quoted;
}

void SQLiteConnection::BeginTransaction() {
    int expected = 0;
    // Tests for 0 and sets 1 in one step; a refused call leaves the running transaction's flag as
    // it was.
    if (!transactionDepth_.compare_exchange_strong(expected, 1)) {
        throw InvalidOperationException("Cannot begin a transaction while already in a transaction.");
    }
    try {
        Execute("begin transaction");
    } catch (...) {
        transactionDepth_ = 0;  // nothing began: a later attempt must not be refused as nested
        throw;
    }
}

void SQLiteConnection::Commit() {
    if (transactionDepth_.exchange(0) == 0) throw InvalidOperationException("Never begin a transaction");
    Execute("commit");
}

bool SQLiteConnection::Rollback() {
    // Cleared whatever the outcome, so BeginTransaction is not refused afterwards. With no
    // transaction open, SQLite rejects the statement and the result is false.
    transactionDepth_ = 0;
    try {
        Execute("rollback");
        return true;
    } catch (...) {
        return false;
    }
}

void SQLiteConnection::Vacuum() {
    try {
        Execute("vacuum");
    } catch (...) {
    }
}

void SQLiteConnection::SetTempStore() {
    try {
        Execute("pragma temp_store = 2;");
    } catch (...) {
    }
}

void SQLiteConnection::Dispose(bool disposing) {
    if (handle_ == nullptr) return;
    // With statements still unfinalized, sqlite3_close_v2 succeeds and puts off the real close
    // until they are gone, while sqlite3_close refuses.
    const int rc =
        libVersionNumber_ >= kFirstVersionWithCloseV2 ? sqlite3_close_v2(handle_) : sqlite3_close(handle_);
    // Read only after a failed close, because a closed handle must not be used again.
    const std::string message = rc == SQLITE_OK ? std::string() : SQLiteBasic::GetErrMsg(handle_);
    // Cleared before the throw, so a second Dispose does nothing and commands find the connection
    // closed.
    handle_ = nullptr;
    if (rc != SQLITE_OK && disposing) throw SQLiteException(static_cast<Result>(rc), message);
}

void SQLiteConnection::Execute(std::string_view sql) {
    // The execute releases the command even when it throws, so no pointer to it is kept.
    SQLiteCommand::Create(this, sql)->ExecuteNonQuery();
}

}  // namespace SQLiteHelper
