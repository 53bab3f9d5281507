#pragma once

#include <stdexcept>
#include <string>

#include "shell/storage/SQLiteEnums.h"

namespace SQLiteHelper {

// A database error: SQLite's result and the connection's message.
class SQLiteException : public std::runtime_error {
public:
    SQLiteException(Result result, const std::string& message)
        : std::runtime_error(message), result_(result) {}
    Result result() const { return result_; }

private:
    Result result_;
};

}  // namespace SQLiteHelper
