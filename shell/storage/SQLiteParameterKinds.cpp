/*
 * Hands each kind of parameter value to SQLite and returns SQLite's own result code. Nothing
 * throws here, so the caller has to check the code.
 */
#include "shell/storage/SQLiteParameterKinds.h"

#include <climits>

namespace SQLiteHelper {
namespace {

// The bind calls used below take the length as an int, so a larger size would be mangled by the
// cast.
bool FitsInt(std::size_t size) {
    return size <= static_cast<std::size_t>(INT_MAX);
}

}  // namespace

int SQLiteNullParameter::Bind(sqlite3_stmt* stmt, int index) {
    return sqlite3_bind_null(stmt, index);
}

int SQLiteInt32Parameter::Bind(sqlite3_stmt* stmt, int index) {
    return sqlite3_bind_int(stmt, index, Value);
}

int SQLiteInt64Parameter::Bind(sqlite3_stmt* stmt, int index) {
    return sqlite3_bind_int64(stmt, index, Value);
}

int SQLiteRealParameter::Bind(sqlite3_stmt* stmt, int index) {
    return sqlite3_bind_double(stmt, index, Value);
}

int SQLiteTextParameter::Bind(sqlite3_stmt* stmt, int index) {
    if (!Value) return sqlite3_bind_null(stmt, index);
    if (!FitsInt(Value->size())) return SQLITE_TOOBIG;
    // The length is passed explicitly, so SQLite does not stop at the first NUL; an empty string
    // binds as empty text, not NULL.
    return sqlite3_bind_text(stmt, index, Value->data(), static_cast<int>(Value->size()), SQLITE_TRANSIENT);
}

int SQLiteBlobParameter::Bind(sqlite3_stmt* stmt, int index) {
    if (!Value) return sqlite3_bind_null(stmt, index);
    // sqlite3_bind_blob reads a null data pointer as NULL, which an empty vector may have.
    if (Value->empty()) return sqlite3_bind_zeroblob(stmt, index, 0);
    if (!FitsInt(Value->size())) return SQLITE_TOOBIG;
    return sqlite3_bind_blob(stmt, index, Value->data(), static_cast<int>(Value->size()), SQLITE_TRANSIENT);
}

}  // namespace SQLiteHelper
