#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "shell/storage/Bytes.h"
#include "shell/storage/SQLiteParameter.h"

// The six parameter kinds. Each binds its value with the matching sqlite3_bind_* call; text and blobs are
// copied by SQLite (transient), so the parameter may go back to its pool right after binding.
namespace SQLiteHelper {

class SQLiteNullParameter final : public SQLiteValueParameter<SQLiteNullParameter, std::monostate> {
public:
    static SQLiteNullParameter* Create(std::string_view name) {
        return SQLiteValueParameter::Create(name, {});
    }
    int Bind(sqlite3_stmt* stmt, int index) override;

private:
    friend class ObjectPool<SQLiteParameter>;  // only the pool makes them
    SQLiteNullParameter() = default;
};

class SQLiteInt32Parameter final : public SQLiteValueParameter<SQLiteInt32Parameter, std::int32_t> {
public:
    int Bind(sqlite3_stmt* stmt, int index) override;

private:
    friend class ObjectPool<SQLiteParameter>;  // only the pool makes them
    SQLiteInt32Parameter() = default;
};

class SQLiteInt64Parameter final : public SQLiteValueParameter<SQLiteInt64Parameter, std::int64_t> {
public:
    int Bind(sqlite3_stmt* stmt, int index) override;

private:
    friend class ObjectPool<SQLiteParameter>;  // only the pool makes them
    SQLiteInt64Parameter() = default;
};

class SQLiteRealParameter final : public SQLiteValueParameter<SQLiteRealParameter, double> {
public:
    int Bind(sqlite3_stmt* stmt, int index) override;

private:
    friend class ObjectPool<SQLiteParameter>;  // only the pool makes them
    SQLiteRealParameter() = default;
};

// A null text binds SQL NULL. The whole text is bound, NUL characters included.
class SQLiteTextParameter final
    : public SQLiteValueParameter<SQLiteTextParameter, std::optional<std::string>> {
public:
    int Bind(sqlite3_stmt* stmt, int index) override;

private:
    friend class ObjectPool<SQLiteParameter>;  // only the pool makes them
    SQLiteTextParameter() = default;
};

// A null array binds SQL NULL; an empty one binds an empty blob.
class SQLiteBlobParameter final : public SQLiteValueParameter<SQLiteBlobParameter, std::optional<Bytes>> {
public:
    int Bind(sqlite3_stmt* stmt, int index) override;

private:
    friend class ObjectPool<SQLiteParameter>;  // only the pool makes them
    SQLiteBlobParameter() = default;
};

}  // namespace SQLiteHelper
