/*
 * Maps SQLite result codes to readable names for log messages, with one fixed table behind both
 * functions.
 */
#include "shell/storage/SQLiteEnums.h"

#include <array>
#include <utility>

namespace SQLiteHelper {

std::span<const std::pair<Result, const char*>> ResultNames() {
    // Static, so the returned span stays valid after the call. The size must match the list: a
    // larger one would silently add entries with the value OK and a null name, a smaller one does
    // not compile.
    static constexpr std::array<std::pair<Result, const char*>, 31> kNames{{
        {Result::OK, "OK"},
        {Result::Error, "Error"},
        {Result::Internal, "Internal"},
        {Result::Perm, "Perm"},
        {Result::Abort, "Abort"},
        {Result::Busy, "Busy"},
        {Result::Locked, "Locked"},
        {Result::NoMem, "NoMem"},
        {Result::ReadOnly, "ReadOnly"},
        {Result::Interrupt, "Interrupt"},
        {Result::IOError, "IOError"},
        {Result::Corrupt, "Corrupt"},
        {Result::NotFound, "NotFound"},
        {Result::Full, "Full"},
        {Result::CannotOpen, "CannotOpen"},
        {Result::LockErr, "LockErr"},
        {Result::Empty, "Empty"},
        {Result::SchemaChngd, "SchemaChngd"},
        {Result::TooBig, "TooBig"},
        {Result::Constraint, "Constraint"},
        {Result::Mismatch, "Mismatch"},
        {Result::Misuse, "Misuse"},
        {Result::NotImplementedLFS, "NotImplementedLFS"},
        {Result::AccessDenied, "AccessDenied"},
        {Result::Format, "Format"},
        {Result::Range, "Range"},
        {Result::NonDBFile, "NonDBFile"},
        {Result::Notice, "Notice"},
        {Result::Warning, "Warning"},
        {Result::Row, "Row"},
        {Result::Done, "Done"},
    }};
    return kNames;
}

// Searches the table from the front. Code 19 gives "Constraint"; the extended code 2067 is in no
// entry and gives "2067", so the result is never empty.
std::string ResultName(Result result) {
    for (const auto& [value, name] : ResultNames()) {
        if (value == result) return name;
    }
    return std::to_string(static_cast<std::int32_t>(result));
}

}  // namespace SQLiteHelper
