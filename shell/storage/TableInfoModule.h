#pragma once

#include <sqlite3.h>

namespace SQLiteHelper {

// `pragma_table_info(table[, schema])` as an eponymous virtual table, for libraries older than SQLite 3.16,
// which lack the table-valued pragmas (SQLCipher 3.4.1 is SQLite 3.15.2). Its columns are those of
// PRAGMA table_info - cid, name, type, notnull, dflt_value, pk - plus the hidden arguments `arg` and
// `schema`, which read back as the values given: SQLite 3.15 checks a LEFT JOIN's argument terms against
// them.
class TableInfoModule {
public:
    static constexpr int kFirstVersionWithPragmaTables = 3016000;

    // Registers the module on the connection unless the library has the pragma table itself; SQLite's result.
    static int RegisterIfMissing(sqlite3* db);
};

}  // namespace SQLiteHelper
