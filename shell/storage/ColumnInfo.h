#pragma once

#include <string>

namespace SQLiteHelper {

// One wanted column of a table: its name, an SQLite type name, and whether it is part of the primary key.
struct ColumnInfo {
    ColumnInfo(std::string name, std::string type, bool primaryKey)
        : Name(std::move(name)), Type(std::move(type)), PrimaryKey(primaryKey) {}

    std::string Name;
    std::string Type;
    bool PrimaryKey;
};

}  // namespace SQLiteHelper
