#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/LifeToken.h"
#include "shell/foundation/SlistNode.h"
#include "shell/foundation/SlistQueue.h"
#include "shell/storage/Bytes.h"
#include "shell/storage/ObjectPool.h"
#include "shell/storage/SQLiteParameter.h"
#include "shell/storage/SQLiteValue.h"

namespace SQLiteHelper {

class QueryData;
class SQLiteConnection;

// One SQL statement with its named parameters, used once: every Execute prepares, binds, runs and finalizes
// the statement and then releases the command (and its parameters) to their pools, whether it succeeded or
// not. Pooled; between Create and the execute (or Release) the command belongs to the caller.
class SQLiteCommand : public Orvane::List::SlistNode<SQLiteCommand>, public PoolSlot {
public:
    static SQLiteCommand* Create(SQLiteConnection* conn, std::string_view sql);

    // The connection, or null once it has been destroyed.
    SQLiteConnection* Connection() const;

    // Appends to Parameters; the command owns the parameter from here on.
    void BindParameter(SQLiteParameter* p);
    void BindNullParameter(std::string_view name);
    void BindInt32Parameter(std::string_view name, std::int32_t value);
    void BindInt64Parameter(std::string_view name, std::int64_t value);
    void BindTextParameter(std::string_view name, std::optional<std::string> value);
    void BindRealParameter(std::string_view name, double value);
    void BindBlobParameter(std::string_view name, std::optional<Bytes> value);

    // The number of rows changed. A statement that answers with a row counts as done when that row's first
    // column is the text "ok" (the key pragma does so); any other row fails with Row.
    int ExecuteNonQuery();
    // The first column of the first row; null when there is no row.
    SQLiteValue ExecuteScalar();
    // Every row; the caller releases the result.
    QueryData* ExecuteQuery();

    // Clears the command, releases every parameter to its own pool and gives the command back to its pool;
    // a second release does nothing.
    void Release();

    std::string CommandText;
    Orvane::List::SlistQueue<SQLiteParameter> Parameters;  // in binding order
    std::vector<std::pair<int, SQLiteParameter*>> Dict;    // statement index -> parameter, in recording order

private:
    friend class ObjectPool<SQLiteCommand>;
    SQLiteCommand() = default;
    static ObjectPool<SQLiteCommand>& Pool();

    class Statement;
    sqlite3* OpenHandle() const;
    void PrepareStmt(Statement& stmt);

    SQLiteConnection* connection_ = nullptr;
    Engine::LifeTokenPtr connectionToken_;
};

}  // namespace SQLiteHelper
