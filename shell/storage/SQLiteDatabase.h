#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/foundation/SlistQueue.h"
#include "shell/storage/ColumnInfo.h"
#include "shell/storage/QueryData.h"
#include "shell/storage/SQLiteCommand.h"
#include "shell/storage/SQLiteConnection.h"

namespace SQLiteHelper {

// The scripts' database: one encrypted file in the writable data folder, keyed with the package's database
// key. No operation lets an error out: failures are logged on the error log with "[DB]" and come back as an
// error class - 0 none, 1 the statement or its data was refused, 2 a resource or concurrency failure, 3 any
// other. Main thread only.
class SQLiteDatabase {
public:
    // For the file `fileName` right below the writable data folder; nothing is opened.
    static std::unique_ptr<SQLiteDatabase> Create(std::string_view fileName);
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    const std::string& DatabasePath() const { return databasePath_; }
    SQLiteConnection* Connection() const { return connection_.get(); }
    // The file's size in bytes; 0 without a path or a file.
    std::int64_t fileSize() const;
    bool IsOpen() const;

    // Opens and keys the file, then reads its schema once: a wrong key shows only at the first read. A file
    // that is not a database under this key is deleted, so the next Open starts empty; any other failure
    // leaves the file alone.
    bool Open();
    // Vacuums, closes and drops the connection.
    void Close();
    // Deletes the file (and a rollback journal beside it).
    void Delete();

    // A pooled command on the connection; the caller executes or releases it.
    SQLiteCommand* CreateCommand(std::string_view sql);
    // 0, or the error class.
    int Execute(std::string_view sql);
    // The rows, or an empty result whose Error is the error class. The caller releases it.
    QueryData* Query(std::string_view sql);

    // Takes a prepared-and-bound command for the next Transaction; from here on the database owns it.
    void QueueCommand(SQLiteCommand* command);
    bool NeedTransaction() const { return !pendingCommands_.IsEmpty(); }
    // Runs every queued command in one transaction: 0, or the error class of the first failure, after which
    // the remaining commands are released and the transaction rolled back.
    int Transaction();

    // "CREATE TABLE IF NOT EXISTS" from the column list; true on success.
    bool CreateTable(std::string_view tableName, const std::vector<ColumnInfo>& columns);
    // Creates the table, or adds the wanted columns it lacks; false (logged) when a column was removed,
    // changed type or would be a new primary-key column, or when adding one failed.
    bool SyncTable(std::string_view tableName, const std::vector<ColumnInfo>& columns);

    // The error class of a caught error (null: none at hand); a database error is logged first.
    static int HandleException(const std::exception* e);

private:
    explicit SQLiteDatabase(std::string databasePath);

    static std::string CreateTableSql(std::string_view tableName, const std::vector<ColumnInfo>& columns);
    bool SyncColumns(std::string_view tableName, const QueryData& current,
                     const std::vector<ColumnInfo>& columns);
    void ReleasePending();
    int FailTransaction(const std::exception& e);

    std::string databasePath_;
    std::unique_ptr<SQLiteConnection> connection_;
    Orvane::List::SlistQueue<SQLiteCommand> pendingCommands_;
};

}  // namespace SQLiteHelper
