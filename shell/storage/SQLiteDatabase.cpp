/*
 * Opens, queries and closes one encrypted SQLite file, and brings its tables in line with a wanted
 * column list. SQL goes through CreateCommand into Execute or Query, or is queued as a command and
 * run later by Transaction; exceptions caught on these paths are logged and turned into a small
 * number by HandleException. SyncTable is built on Query and Execute and so sees failures as the
 * same numbers. The shared state is connection_, which Open sets and Close or a failed Open
 * clears, and pendingCommands_, which Transaction leaves empty whether it succeeds or fails.
 */
#include "shell/storage/SQLiteDatabase.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <variant>

#include "engine/core/Debug.h"
#include "shell/assets/PathHelper.h"
#include "shell/startup/PackageSettings.h"
#include "shell/storage/SQLiteException.h"
#include "shell/storage/StorageErrors.h"

namespace SQLiteHelper {
namespace {

// Each gap holds four blanks; the table name follows as a quoted literal.
constexpr std::string_view kCurrentColumnsQuery =
    "SELECT    p.name AS NAME,    p.type AS TYPE FROM    sqlite_master m LEFT OUTER JOIN    "
    "pragma_table_info(m.name) p WHERE    m.type = 'table' AND    m.name = ";
constexpr std::string_view kSchemaCountQuery = "SELECT count(*) FROM sqlite_master";

// The database key is the file cipher's key: one secret of the package, never logged.
const std::string& Password() {
    return PackageSettings::Current().storage.fileCipherKey;
}

void LogError(const std::string& message) {
    Engine::Debug::LogError(message);
}

// The file is not a database under our key: what SQLCipher answers at the first read with a wrong key.
bool IsNotADatabase(const std::exception& e) {
    // The pointer form of dynamic_cast gives null for other exception types instead of throwing,
    // so an error that did not come from SQLite never makes Open delete the file.
    const auto* sqlite = dynamic_cast<const SQLiteException*>(&e);
    return sqlite != nullptr && sqlite->result() == Result::NonDBFile;
}

// Collapses SQLite's codes into the numbers callers get back: Constraint gives 1, Busy gives 2.
// Codes without a case, such as Corrupt, IOError or Error, take the default, so a new enum member
// is class 3 until it is listed here.
int ErrorClass(Result result) {
    switch (result) {
        case Result::OK:
        case Result::Row:
        case Result::Done:
            return 0;
        case Result::TooBig:
        case Result::Constraint:
        case Result::Mismatch:
        case Result::Misuse:
        case Result::Range:
            return 1;
        case Result::Abort:
        case Result::Busy:
        case Result::Locked:
        case Result::NoMem:
        case Result::Interrupt:
        case Result::Full:
            return 2;
        default:
            return 3;
    }
}

// Converts by the stored kind: the integer 42 becomes "42", a blob's bytes are copied unchanged
// and SQL NULL becomes an empty string. The last branch serves int64 and double; a type added to
// the variant would land there and must be one fmt can format.
std::string AsText(const SQLiteValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, Bytes>) {
                return std::string(v.begin(), v.end());
            } else if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else {
                return fmt::format("{}", v);
            }
        },
        value);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The four-iterator form of std::equal also compares lengths, so "INT" and "INTEGER" differ.
    // The unsigned char casts are needed because std::tolower is undefined for the negative values
    // that bytes above 127 have where char is signed.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Releases a query result on every path out of the scope.
class QueryDataGuard {
public:
    explicit QueryDataGuard(QueryData* data) : data_(data) {}
    // There is no null check, so the guard must be given a real result; Query meets this on
    // failure by returning an empty object.
    ~QueryDataGuard() { data_->Release(); }
    QueryDataGuard(const QueryDataGuard&) = delete;
    QueryDataGuard& operator=(const QueryDataGuard&) = delete;

private:
    QueryData* data_;
};

}  // namespace

SQLiteDatabase::SQLiteDatabase(std::string databasePath) : databasePath_(std::move(databasePath)) {}

SQLiteDatabase::~SQLiteDatabase() {
    // This body runs before the members are destroyed, so commands that were queued but never run
    // are released while connection_ still exists.
    ReleasePending();
}

std::unique_ptr<SQLiteDatabase> SQLiteDatabase::Create(std::string_view fileName) {
    return std::unique_ptr<SQLiteDatabase>(
        new SQLiteDatabase(PathHelper::GetWritablePath() + std::string(fileName)));
}

std::int64_t SQLiteDatabase::fileSize() const {
    if (databasePath_.empty()) return 0;
    std::error_code error;
    // The error_code overload reports a missing file through error instead of throwing; size holds
    // no real length then and must not be used.
    const auto size = std::filesystem::file_size(databasePath_, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

bool SQLiteDatabase::IsOpen() const {
    return connection_ != nullptr && connection_->IsOpen();
}

bool SQLiteDatabase::Open() {
    try {
        connection_ = std::make_unique<SQLiteConnection>(databasePath_, Password());
        connection_->SetTempStore();
        // The count is dropped; the statement is run only because it has to read the file, which
        // brings a wrong key to light inside this try block.
        SQLiteCommand::Create(connection_.get(), kSchemaCountQuery)->ExecuteScalar();
        return true;
    } catch (const std::exception& e) {
        // Reset before the file may be deleted, so that the connection is gone first and IsOpen is
        // false after a failed Open.
        connection_.reset();
        // Busy, full or I/O errors leave a valid player database alone; only a file we cannot read goes.
        if (IsNotADatabase(e)) Delete();
        LogError(fmt::format("[DB]Open database failed: {}", e.what()));
        return false;
    }
}

void SQLiteDatabase::Close() {
    if (!connection_) return;
    // Vacuum needs a live connection, so it comes before Dispose.
    connection_->Vacuum();
    try {
        connection_->Dispose(true);
    } catch (const std::exception& e) {
        LogError(fmt::format("[DB]Close failed: {}", e.what()));
    }
    // Reached even when Dispose threw: the object counts as closed either way, and a second Close
    // returns at the first line.
    connection_.reset();
}

// Neither result is looked at, and a file that does not exist is no error for remove. connection_
// is left as it is.
void SQLiteDatabase::Delete() {
    std::error_code error;
    std::filesystem::remove(databasePath_, error);
    // A journal left by a crash would be replayed into the new database at its first read.
    std::filesystem::remove(databasePath_ + "-journal", error);
}

SQLiteCommand* SQLiteDatabase::CreateCommand(std::string_view sql) {
    return SQLiteCommand::Create(connection_.get(), sql);
}

int SQLiteDatabase::Execute(std::string_view sql) {
    try {
        CreateCommand(sql)->ExecuteNonQuery();
        return 0;
    } catch (const std::exception& e) {
        LogError(fmt::format("[DB]Execute command failed: {}", e.what()));
        // A SQLite error is logged twice, here above with the failed operation and in
        // HandleException with its code name; other exceptions only once.
        return HandleException(&e);
    }
}

QueryData* SQLiteDatabase::Query(std::string_view sql) {
    try {
        return CreateCommand(sql)->ExecuteQuery();
    } catch (const std::exception& e) {
        LogError(fmt::format("[DB]Query command failed: {}", e.what()));
        QueryData* empty = QueryData::Create();
        empty->Error = HandleException(&e);
        return empty;
    }
}

void SQLiteDatabase::QueueCommand(SQLiteCommand* command) {
    if (command == nullptr || command->isPooled()) {
        LogError("[DB]Queue command failed: the command is null or already released");
        return;
    }
    // Added at the tail and taken from the head, so Transaction runs commands in the order they
    // were queued.
    pendingCommands_.PushTail(command);
}

int SQLiteDatabase::Transaction() {
    try {
        if (!connection_) throw InvalidOperationException("The database is not open");
        // An empty queue is fine: the transaction begins and commits with nothing in it and the
        // result is 0.
        connection_->BeginTransaction();
        while (SQLiteCommand* command = pendingCommands_.PopHead()) command->ExecuteNonQuery();
        connection_->Commit();
        return 0;
    } catch (const std::exception& e) {
        return FailTransaction(e);
    }
}

int SQLiteDatabase::FailTransaction(const std::exception& e) {
    // Emptied first, so the rest of a failed batch cannot run in the next Transaction. The command
    // that failed was already popped and is not among these.
    ReleasePending();
    if (connection_ && connection_->Rollback()) {
        LogError(fmt::format("[DB]Transaction failed: {}", e.what()));
        return HandleException(&e);
    }
    // Reached without a connection or when the rollback itself failed. The exception is not a
    // SQLiteException, so the result is 3 whatever the first error was.
    const NotSupportedException rollbackFailed("Failed to rollback transaction");
    LogError(fmt::format("[DB]Transaction failed: {}", rollbackFailed.what()));
    return HandleException(&rollbackFailed);
}

void SQLiteDatabase::ReleasePending() {
    while (SQLiteCommand* command = pendingCommands_.PopHead()) command->Release();
}

// Columns id INTEGER (primary) and name TEXT for table t give "CREATE TABLE IF NOT EXISTS t (id
// INTEGER NOT NULL, name TEXT, PRIMARY KEY (id))". One clause at the end names the key columns
// together, which lets several of them form a composite key.
std::string SQLiteDatabase::CreateTableSql(std::string_view tableName,
                                           const std::vector<ColumnInfo>& columns) {
    std::string sql = fmt::format("CREATE TABLE IF NOT EXISTS {} (", tableName);
    std::vector<std::string_view> primary;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColumnInfo& column = columns[i];
        if (i > 0) sql += ", ";
        sql += fmt::format("{} {}", column.Name, column.Type);
        if (column.PrimaryKey) {
            // Spelled out because SQLite otherwise accepts NULL in most kinds of primary-key
            // column.
            sql += " NOT NULL";
            primary.push_back(column.Name);
        }
    }
    if (!primary.empty()) sql += fmt::format(", PRIMARY KEY ({})", fmt::join(primary, ", "));
    sql += ")";
    return sql;
}

bool SQLiteDatabase::CreateTable(std::string_view tableName, const std::vector<ColumnInfo>& columns) {
    return Execute(CreateTableSql(tableName, columns)) == 0;
}

bool SQLiteDatabase::SyncTable(std::string_view tableName, const std::vector<ColumnInfo>& columns) {
    // The name goes into the query as a quoted literal, so no name can change the statement.
    QueryData* current = Query(std::string(kCurrentColumnsQuery) + SQLiteConnection::Quote(tableName));
    const QueryDataGuard release(current);
    // Must come before the Rows test: a failed query is an empty result too and would pass for a
    // missing table.
    if (current->Error != 0) return false;
    if (current->Rows == 0) return CreateTable(tableName, columns);
    return SyncColumns(tableName, *current, columns);
}

// Works in two passes. The first only reads and rejects removed or retyped columns, so no ALTER
// runs on a table that does not fit; the second adds what is missing. With id and name in the
// table and id, name, level wanted, present ends as true, true, false and only level is added.
bool SQLiteDatabase::SyncColumns(std::string_view tableName, const QueryData& current,
                                 const std::vector<ColumnInfo>& columns) {
    std::vector<bool> present(columns.size(), false);
    for (int row = 0; row < current.Rows; ++row) {
        // Indexes 0 and 1 follow the order of NAME and TYPE in kCurrentColumnsQuery; change them
        // together.
        const std::string name = AsText(current.GetData(row, 0));
        const std::string type = AsText(current.GetData(row, 1));
        const auto wanted =
            std::find_if(columns.begin(), columns.end(), [&](const auto& c) { return c.Name == name; });
        if (wanted == columns.end()) {
            LogError(fmt::format("[DB]Sync failed: column [{}] has removed from DB [{}]", name, tableName));
            return false;
        }
        if (!EqualsIgnoreCase(type, wanted->Type)) {
            LogError(fmt::format("[DB]Sync failed: column [{}] has changed from [{}] to [{}] in DB [{}]",
                                 name, type, wanted->Type, tableName));
            return false;
        }
        present[static_cast<std::size_t>(wanted - columns.begin())] = true;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (present[i]) continue;
        const ColumnInfo& column = columns[i];
        // SQLite's ALTER TABLE cannot add a primary-key column, so this is refused before any
        // statement is built.
        if (column.PrimaryKey) {
            LogError(fmt::format("[DB]Sync failed: new column [{}] should not be primary in DB [{}]",
                                 column.Name, tableName));
            return false;
        }
        if (Execute(fmt::format("ALTER TABLE {} ADD COLUMN {} {}", tableName, column.Name, column.Type)) !=
            0) {
            LogError(fmt::format("[DB]Sync failed: add column [{}] with type [{}] failed in DB [{}]",
                                 column.Name, column.Type, tableName));
            return false;
        }
    }
    return true;
}

int SQLiteDatabase::HandleException(const std::exception* e) {
    const auto* sqlite = dynamic_cast<const SQLiteException*>(e);
    // Covers a null e as well, since dynamic_cast of a null pointer is null.
    if (sqlite == nullptr) return 3;
    LogError(fmt::format("[DB]Handle sqlite error code {} with message {}", ResultName(sqlite->result()),
                         sqlite->what()));
    return ErrorClass(sqlite->result());
}

}  // namespace SQLiteHelper
