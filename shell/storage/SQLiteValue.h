#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "shell/storage/Bytes.h"

namespace SQLiteHelper {

// One cell or scalar as SQLite typed it: null, 64-bit integer, double, text (UTF-8) or blob.
using SQLiteValue = std::variant<std::monostate, std::int64_t, double, std::string, Bytes>;

}  // namespace SQLiteHelper
