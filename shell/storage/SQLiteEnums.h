/*
 * Gives SQLite's integer constants C++ enum types, so that result codes, column types, open flags
 * and threading modes cannot be mixed up by accident. The values mostly come straight from
 * sqlite3.h, so a cast to or from int needs no translation table. Only the open flags have an
 * operator to combine them.
 */
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace SQLiteHelper {

// SQLite's primary result codes, with SQLite's values.
enum class Result : std::int32_t {
    // A member added here also needs an entry in ResultNames, or ResultName prints it as a number.
    OK = SQLITE_OK,
    Error = SQLITE_ERROR,
    Internal = SQLITE_INTERNAL,
    Perm = SQLITE_PERM,
    Abort = SQLITE_ABORT,
    // Busy means a conflict with another connection, Locked one within the same connection or a
    // shared cache.
    Busy = SQLITE_BUSY,
    Locked = SQLITE_LOCKED,
    NoMem = SQLITE_NOMEM,
    ReadOnly = SQLITE_READONLY,
    Interrupt = SQLITE_INTERRUPT,
    IOError = SQLITE_IOERR,
    Corrupt = SQLITE_CORRUPT,
    NotFound = SQLITE_NOTFOUND,
    Full = SQLITE_FULL,
    CannotOpen = SQLITE_CANTOPEN,
    LockErr = SQLITE_PROTOCOL,
    Empty = SQLITE_EMPTY,
    SchemaChngd = SQLITE_SCHEMA,
    TooBig = SQLITE_TOOBIG,
    Constraint = SQLITE_CONSTRAINT,
    Mismatch = SQLITE_MISMATCH,
    Misuse = SQLITE_MISUSE,
    NotImplementedLFS = SQLITE_NOLFS,
    AccessDenied = SQLITE_AUTH,
    Format = SQLITE_FORMAT,
    Range = SQLITE_RANGE,
    NonDBFile = SQLITE_NOTADB,
    // SQLite passes Notice and Warning to its error-log callback; its functions do not return
    // them.
    Notice = SQLITE_NOTICE,
    Warning = SQLITE_WARNING,
    // Row and Done are the normal answers of sqlite3_step, not errors, so code that tests for OK
    // alone would misread them.
    Row = SQLITE_ROW,
    Done = SQLITE_DONE,
};

// Every member with its name, in value order.
std::span<const std::pair<Result, const char*>> ResultNames();
// The member name ("Constraint"); the decimal value for a code outside the list.
std::string ResultName(Result result);

// SQLite's extended result codes (primary code plus a multiple of 256), with SQLite's values.
enum class ExtendedResult : std::int32_t {
    // The low byte is the primary code: this one is 266, which is 10 + 1 * 256, and 266 & 0xFF
    // gives back 10, Result::IOError.
    IOErrorRead = SQLITE_IOERR_READ,
    IOErrorShortRead = SQLITE_IOERR_SHORT_READ,
    IOErrorWrite = SQLITE_IOERR_WRITE,
    IOErrorFsync = SQLITE_IOERR_FSYNC,
    IOErrorDirFSync = SQLITE_IOERR_DIR_FSYNC,
    IOErrorTruncate = SQLITE_IOERR_TRUNCATE,
    IOErrorFStat = SQLITE_IOERR_FSTAT,
    IOErrorUnlock = SQLITE_IOERR_UNLOCK,
    IOErrorRdlock = SQLITE_IOERR_RDLOCK,
    IOErrorDelete = SQLITE_IOERR_DELETE,
    IOErrorBlocked = SQLITE_IOERR_BLOCKED,
    IOErrorNoMem = SQLITE_IOERR_NOMEM,
    IOErrorAccess = SQLITE_IOERR_ACCESS,
    IOErrorCheckReservedLock = SQLITE_IOERR_CHECKRESERVEDLOCK,
    IOErrorLock = SQLITE_IOERR_LOCK,
    IOErrorClose = SQLITE_IOERR_CLOSE,
    IOErrorDirClose = SQLITE_IOERR_DIR_CLOSE,
    IOErrorSHMOpen = SQLITE_IOERR_SHMOPEN,
    IOErrorSHMSize = SQLITE_IOERR_SHMSIZE,
    IOErrorSHMLock = SQLITE_IOERR_SHMLOCK,
    IOErrorSHMMap = SQLITE_IOERR_SHMMAP,
    IOErrorSeek = SQLITE_IOERR_SEEK,
    IOErrorDeleteNoEnt = SQLITE_IOERR_DELETE_NOENT,
    IOErrorMMap = SQLITE_IOERR_MMAP,
    // The primary code changes from here on: 262 is 6 + 256, so its low byte is Result::Locked.
    LockedSharedcache = SQLITE_LOCKED_SHAREDCACHE,
    BusyRecovery = SQLITE_BUSY_RECOVERY,
    CannottOpenNoTempDir = SQLITE_CANTOPEN_NOTEMPDIR,
    CannotOpenIsDir = SQLITE_CANTOPEN_ISDIR,
    CannotOpenFullPath = SQLITE_CANTOPEN_FULLPATH,
    CorruptVTab = SQLITE_CORRUPT_VTAB,
    ReadonlyRecovery = SQLITE_READONLY_RECOVERY,
    ReadonlyCannotLock = SQLITE_READONLY_CANTLOCK,
    ReadonlyRollback = SQLITE_READONLY_ROLLBACK,
    AbortRollback = SQLITE_ABORT_ROLLBACK,
    ConstraintCheck = SQLITE_CONSTRAINT_CHECK,
    ConstraintCommitHook = SQLITE_CONSTRAINT_COMMITHOOK,
    ConstraintForeignKey = SQLITE_CONSTRAINT_FOREIGNKEY,
    ConstraintFunction = SQLITE_CONSTRAINT_FUNCTION,
    ConstraintNotNull = SQLITE_CONSTRAINT_NOTNULL,
    ConstraintPrimaryKey = SQLITE_CONSTRAINT_PRIMARYKEY,
    ConstraintTrigger = SQLITE_CONSTRAINT_TRIGGER,
    ConstraintUnique = SQLITE_CONSTRAINT_UNIQUE,
    ConstraintVTab = SQLITE_CONSTRAINT_VTAB,
    NoticeRecoverWAL = SQLITE_NOTICE_RECOVER_WAL,
    NoticeRecoverRollback = SQLITE_NOTICE_RECOVER_ROLLBACK,
};

// SQLite's column types.
enum class DataType : std::int32_t {
    // SQLite numbers these from 1 to 5, with Null as 5, so a zero-initialised DataType matches no
    // member.
    Integer = SQLITE_INTEGER,
    Real = SQLITE_FLOAT,
    Text = SQLITE_TEXT,
    Blob = SQLITE_BLOB,
    Null = SQLITE_NULL,
};

// Bit flags of sqlite3_open_v2, with SQLite's values (the Protection ones are the file-protection classes of
// mobile builds and mean nothing to this library).
enum class SQLiteOpenFlags : std::int32_t {
    ReadOnly = SQLITE_OPEN_READONLY,
    ReadWrite = SQLITE_OPEN_READWRITE,
    Create = SQLITE_OPEN_CREATE,
    NoMutex = SQLITE_OPEN_NOMUTEX,
    FullMutex = SQLITE_OPEN_FULLMUTEX,
    SharedCache = SQLITE_OPEN_SHAREDCACHE,
    PrivateCache = SQLITE_OPEN_PRIVATECACHE,
    ProtectionComplete = 0x00100000,
    ProtectionCompleteUnlessOpen = 0x00200000,
    // Not a bit of its own: it equals ProtectionComplete | ProtectionCompleteUnlessOpen. To tell
    // the four apart, mask with 0x00700000 and compare the whole value.
    ProtectionCompleteUntilFirstUserAuthentication = 0x00300000,
    ProtectionNone = 0x00400000,
};

// A scoped enum has no built-in bit operators, hence the casts. ReadWrite | Create is 2 | 4 = 6, a
// value without a named member, so a switch over single members would miss it.
constexpr SQLiteOpenFlags operator|(SQLiteOpenFlags a, SQLiteOpenFlags b) {
    return static_cast<SQLiteOpenFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

// Threading modes of sqlite3_config.
enum class ConfigOption : std::int32_t {
    // sqlite3_config accepts these only before the library is initialised; later calls fail with
    // Misuse.
    SingleThread = SQLITE_CONFIG_SINGLETHREAD,
    MultiThread = SQLITE_CONFIG_MULTITHREAD,
    Serialized = SQLITE_CONFIG_SERIALIZED,
};

}  // namespace SQLiteHelper
