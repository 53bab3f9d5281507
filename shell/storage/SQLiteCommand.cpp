/*
 * Runs one SQL statement on a connection and recycles the object that described it. Create joins
 * the text to a connection, the Bind methods queue parameters, and an execute checks the
 * connection, prepares the text, matches parameters to placeholders, steps, and copies out what it
 * needs. Stack guards finalize the statement and release the command even when a step throws, so a
 * caller must not touch the command after an execute.
 */
#include "shell/storage/SQLiteCommand.h"

#include <algorithm>

#include "shell/storage/QueryData.h"
#include "shell/storage/SQLiteBasic.h"
#include "shell/storage/SQLiteConnection.h"
#include "shell/storage/SQLiteException.h"
#include "shell/storage/SQLiteParameterKinds.h"
#include "shell/storage/StorageErrors.h"

namespace SQLiteHelper {

// A prepared statement, finalized on every path out of an execute.
class SQLiteCommand::Statement {
public:
    explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

namespace {

// Gives the command back however the execute ends: a command is used once.
class ReleaseOnExit {
public:
    explicit ReleaseOnExit(SQLiteCommand* command) : command_(command) {}
    ~ReleaseOnExit() { command_->Release(); }
    ReleaseOnExit(const ReleaseOnExit&) = delete;
    ReleaseOnExit& operator=(const ReleaseOnExit&) = delete;

private:
    SQLiteCommand* command_;
};

// Must run before the statement is finalized and before any other call on the connection, since
// the message belongs to the latest call.
[[noreturn]] void ThrowStepFailure(int rc, sqlite3* db) {
    throw SQLiteException(static_cast<Result>(rc), SQLiteBasic::GetErrMsg(db));
}

// Checks the type first, so a number or blob is not converted to text just to be compared.
bool FirstColumnIsOk(sqlite3_stmt* stmt) {
    return sqlite3_column_count(stmt) > 0 && sqlite3_column_type(stmt, 0) == SQLITE_TEXT &&
           SQLiteBasic::ColumnString(stmt, 0) == "ok";
}

}  // namespace

ObjectPool<SQLiteCommand>& SQLiteCommand::Pool() {
    static ObjectPool<SQLiteCommand> pool;
    return pool;
}

SQLiteCommand* SQLiteCommand::Create(SQLiteConnection* conn, std::string_view sql) {
    SQLiteCommand* command = Pool().Take();
    command->connection_ = conn;
    // The token is shared with the connection and outlives it, so the raw pointer is used only
    // after the token has been checked. A null connection leaves no token, and the command then
    // fails when executed.
    command->connectionToken_ = conn ? conn->lifeToken() : nullptr;
    command->CommandText.assign(sql);
    return command;
}

SQLiteConnection* SQLiteCommand::Connection() const {
    const bool alive = connectionToken_ && connectionToken_->alive.load(std::memory_order_relaxed);
    return alive ? connection_ : nullptr;
}

void SQLiteCommand::BindParameter(SQLiteParameter* p) {
    // Both checks come before the queueing, so a refused parameter stays with the caller. A pooled
    // one is already linked into its pool's list, and linking it here as well would corrupt both
    // lists.
    if (p == nullptr) throw ArgumentNullException("p");
    if (p->isPooled()) throw InvalidOperationException("A released SQLiteParameter cannot be bound");
    Parameters.PushTail(p);
}

void SQLiteCommand::BindNullParameter(std::string_view name) {
    BindParameter(SQLiteNullParameter::Create(name));
}

void SQLiteCommand::BindInt32Parameter(std::string_view name, std::int32_t value) {
    BindParameter(SQLiteInt32Parameter::Create(name, value));
}

void SQLiteCommand::BindInt64Parameter(std::string_view name, std::int64_t value) {
    BindParameter(SQLiteInt64Parameter::Create(name, value));
}

void SQLiteCommand::BindTextParameter(std::string_view name, std::optional<std::string> value) {
    BindParameter(SQLiteTextParameter::Create(name, std::move(value)));
}

void SQLiteCommand::BindRealParameter(std::string_view name, double value) {
    BindParameter(SQLiteRealParameter::Create(name, value));
}

void SQLiteCommand::BindBlobParameter(std::string_view name, std::optional<Bytes> value) {
    BindParameter(SQLiteBlobParameter::Create(name, std::move(value)));
}

sqlite3* SQLiteCommand::OpenHandle() const {
    const SQLiteConnection* connection = Connection();
    // Covers a command made without a connection, one whose connection was destroyed, and one
    // whose connection still exists but was disposed.
    if (connection == nullptr || !connection->IsOpen()) {
        throw InvalidOperationException("The command's connection is not open");
    }
    return connection->Handle();
}

// Records which statement index each named parameter fills (names the SQL lacks are skipped), then binds
// them.
void SQLiteCommand::PrepareStmt(Statement& stmt) {
    for (SQLiteParameter* p = Parameters.Head; p != nullptr; p = p->Next) {
        // The name is looked up as it stands, so it must include the prefix used in the SQL. For
        // "a = :a and b = :b", parameters :b, :a and :z give indexes 2, 1 and 0; placeholder
        // indexes start at 1, so 0 means that the SQL has no such name.
        const int index = sqlite3_bind_parameter_index(stmt.get(), p->Name.c_str());
        if (index == 0) continue;
        const bool taken =
            std::any_of(Dict.begin(), Dict.end(), [index](const auto& e) { return e.first == index; });
        // Two parameters with the same name land on one index; this is refused rather than letting
        // the later value replace the earlier one.
        if (taken) throw SQLiteException(Result::Misuse, "Conflict binding index for SQLiteParameter");
        Dict.emplace_back(index, p);
    }
    // Binding starts only once all names are matched, so a conflict is reported before any value
    // is bound. Placeholders without a parameter stay NULL.
    for (const auto& [index, p] : Dict) {
        const int rc = p->Bind(stmt.get(), index);
        if (rc != SQLITE_OK) throw SQLiteException(static_cast<Result>(rc), sqlite3_errstr(rc));
    }
}

int SQLiteCommand::ExecuteNonQuery() {
    // Declared first and so destroyed last: the statement is finalized before its parameters go
    // back to their pools.
    ReleaseOnExit release(this);
    sqlite3* db = OpenHandle();
    Statement stmt(SQLiteBasic::Prepare2(db, CommandText));
    PrepareStmt(stmt);
    int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) rc = FirstColumnIsOk(stmt.get()) ? SQLITE_DONE : SQLITE_ROW;
    if (rc != SQLITE_DONE) ThrowStepFailure(rc, db);
    // SQLite counts the latest insert, update or delete on the connection, so after a statement
    // such as "begin transaction" this is still the count of an earlier one.
    return sqlite3_changes(db);
}

SQLiteValue SQLiteCommand::ExecuteScalar() {
    ReleaseOnExit release(this);
    sqlite3* db = OpenHandle();
    Statement stmt(SQLiteBasic::Prepare2(db, CommandText));
    PrepareStmt(stmt);
    const int rc = sqlite3_step(stmt.get());
    // Steps only once; further rows are never fetched. The value is copied before the guard
    // finalizes the statement.
    if (rc == SQLITE_ROW) return SQLiteBasic::ReadColumn(stmt.get(), 0);
    if (rc != SQLITE_DONE) ThrowStepFailure(rc, db);
    return std::monostate{};
}

QueryData* SQLiteCommand::ExecuteQuery() {
    ReleaseOnExit release(this);
    sqlite3* db = OpenHandle();
    Statement stmt(SQLiteBasic::Prepare2(db, CommandText));
    PrepareStmt(stmt);
    QueryData* data = QueryData::Create();
    try {
        const int columns = sqlite3_column_count(stmt.get());
        for (int c = 0; c < columns; ++c) data->Names.push_back(SQLiteBasic::ColumnName(stmt.get(), c));
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            // Cells are appended in column order, which gives the row-after-row layout that
            // QueryData::GetData computes its index from.
            for (int c = 0; c < columns; ++c) data->Data.push_back(SQLiteBasic::ReadColumn(stmt.get(), c));
            ++data->Rows;
        }
        if (rc != SQLITE_DONE) ThrowStepFailure(rc, db);
    } catch (...) {
        // The caller never receives a partly filled result, so it has to go back to the pool here.
        data->Release();
        throw;
    }
    return data;
}

void SQLiteCommand::Release() {
    if (isPooled()) return;
    connection_ = nullptr;
    connectionToken_.reset();
    CommandText.clear();
    // Dict only points at the parameters; it is emptied before they are released to their pools.
    Dict.clear();
    while (SQLiteParameter* p = Parameters.PopHead()) p->Release();
    Pool().Give(this);
}

}  // namespace SQLiteHelper
