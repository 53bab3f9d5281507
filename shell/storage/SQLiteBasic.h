#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "shell/storage/Bytes.h"
#include "shell/storage/SQLiteValue.h"

namespace SQLiteHelper {

// The few operations over SQLCipher's C interface that the binding shares; everything else calls the C
// functions directly. Texts are UTF-8 on both sides, so SQLite stores the same text as through its UTF-16
// calls.
class SQLiteBasic {
public:
    // Prepares the first statement of `query`. Throws SQLiteException with the connection's message on a
    // result other than OK, and with Misuse when the text holds no statement at all.
    static sqlite3_stmt* Prepare2(sqlite3* db, std::string_view query);
    static std::string GetErrMsg(sqlite3* db);
    static std::string ColumnName(sqlite3_stmt* stmt, int index);
    // The whole text of the cell, embedded NUL characters included.
    static std::string ColumnString(sqlite3_stmt* stmt, int index);
    // A copy of the blob; empty for 0 bytes.
    static Bytes ColumnByteArray(sqlite3_stmt* stmt, int index);
    // The cell as SQLite typed it in this row.
    static SQLiteValue ReadColumn(sqlite3_stmt* stmt, int index);
};

}  // namespace SQLiteHelper
