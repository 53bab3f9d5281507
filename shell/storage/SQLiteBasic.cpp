/*
 * Turns SQL text into a prepared statement and the cells of a stepped row into values that own
 * their data. The pointers SQLite returns for a cell last only until the next step, finalize or
 * type conversion, so the readers copy at once and their results outlive the statement.
 */
#include "shell/storage/SQLiteBasic.h"

#include <climits>

#include "shell/storage/SQLiteException.h"

namespace SQLiteHelper {

sqlite3_stmt* SQLiteBasic::Prepare2(sqlite3* db, std::string_view query) {
    // SQLite takes the length as an int, and a negative one would mean reading up to the first
    // NUL.
    if (query.size() > static_cast<std::size_t>(INT_MAX)) {
        throw SQLiteException(Result::TooBig, "statement text is too long");
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, query.data(), static_cast<int>(query.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) throw SQLiteException(static_cast<Result>(rc), GetErrMsg(db));
    // Text holding only spaces or comments prepares with OK but yields no statement.
    if (stmt == nullptr) throw SQLiteException(Result::Misuse, "statement is empty");
    return stmt;
}

std::string SQLiteBasic::GetErrMsg(sqlite3* db) {
    const char* message = sqlite3_errmsg(db);
    return message ? message : std::string();
}

std::string SQLiteBasic::ColumnName(sqlite3_stmt* stmt, int index) {
    const char* name = sqlite3_column_name(stmt, index);
    return name ? name : std::string();
}

std::string SQLiteBasic::ColumnString(sqlite3_stmt* stmt, int index) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
    // Asked after the text call, which may convert the cell: the length is then that of the UTF-8
    // form.
    const int length = sqlite3_column_bytes(stmt, index);
    return text ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

Bytes SQLiteBasic::ColumnByteArray(sqlite3_stmt* stmt, int index) {
    const auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, index));
    const int length = sqlite3_column_bytes(stmt, index);
    if (blob == nullptr || length <= 0) return {};
    return Bytes(blob, blob + length);
}

SQLiteValue SQLiteBasic::ReadColumn(sqlite3_stmt* stmt, int index) {
    // The type is asked before any read, because a converting read leaves it undefined. NULL cells
    // take the default branch.
    switch (sqlite3_column_type(stmt, index)) {
        case SQLITE_INTEGER:
            return std::int64_t{sqlite3_column_int64(stmt, index)};
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, index);
        case SQLITE_TEXT:
            return ColumnString(stmt, index);
        case SQLITE_BLOB:
            return ColumnByteArray(stmt, index);
        default:
            return std::monostate{};
    }
}

}  // namespace SQLiteHelper
