#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <utility>

#include "shell/foundation/SlistNode.h"
#include "shell/storage/ObjectPool.h"

namespace SQLiteHelper {

// A named value bound into a prepared statement. The name carries its prefix character as the SQL writes it
// (":id", "@id", "$id"). Each kind cycles through a class-wide pool of its own.
class SQLiteParameter : public Orvane::List::SlistNode<SQLiteParameter>, public PoolSlot {
public:
    virtual ~SQLiteParameter() = default;
    SQLiteParameter(const SQLiteParameter&) = delete;
    SQLiteParameter& operator=(const SQLiteParameter&) = delete;

    // SQLite's result of binding the value at the statement's parameter index.
    virtual int Bind(sqlite3_stmt* stmt, int index) = 0;
    // Clears the per-use fields and gives the parameter back to its pool; a second release does nothing.
    virtual void Release() = 0;

    std::string Name;

protected:
    SQLiteParameter() = default;
};

// The pool and the per-use fields shared by every kind. ValueType is default-constructible; Release resets
// it, so a pooled parameter holds no text or blob.
template <typename Kind, typename ValueType>
class SQLiteValueParameter : public SQLiteParameter {
public:
    static Kind* Create(std::string_view name, ValueType value) {
        Kind* parameter = Pool().template Take<Kind>();
        parameter->Name.assign(name);
        parameter->Value = std::move(value);
        return parameter;
    }

    void Release() override {
        if (isPooled()) return;
        Name.clear();
        Value = ValueType{};
        Pool().Give(this);
    }

    ValueType Value{};

protected:
    static ObjectPool<SQLiteParameter>& Pool() {
        static ObjectPool<SQLiteParameter> pool;
        return pool;
    }
};

}  // namespace SQLiteHelper
