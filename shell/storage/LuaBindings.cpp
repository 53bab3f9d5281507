/*
 * Registers the storage classes, enums, ciphers and encodings with a Lua environment, so that
 * scripts can call them under fixed names. Arguments and results pass through Stack conversions;
 * the two specialisations here cover database values and encryption keys. Where a native signature
 * does not suit Lua, a small adapter stands between them, chiefly to turn byte arrays into strings
 * and to check 64-bit integers against a 32-bit range. The adapters keep no state of their own.
 * BindStorage runs the binding groups in order, and a base class is registered ahead of the
 * classes that name it as their base.
 */
#include "shell/storage/LuaBindings.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaCallback.h"
#include "shell/foundation/Crc32.h"
#include "shell/foundation/NilAsEmpty.h"
#include "shell/storage/Base32.h"
#include "shell/storage/Base32Host.h"
#include "shell/storage/ColumnInfo.h"
#include "shell/storage/EncryptedStringDict.h"
#include "shell/storage/EncryptionHandler.h"
#include "shell/storage/EncryptionHelper.h"
#include "shell/storage/FileHelper.h"
#include "shell/storage/QueryData.h"
#include "shell/storage/SQLiteCommand.h"
#include "shell/storage/SQLiteConfig.h"
#include "shell/storage/SQLiteConnection.h"
#include "shell/storage/SQLiteDatabase.h"
#include "shell/storage/SQLiteEnums.h"
#include "shell/storage/SQLiteParameterKinds.h"
#include "shell/storage/SimpleStringDict.h"
#include "shell/storage/StorageErrors.h"

using namespace SQLiteHelper;

namespace {

// A database cell or scalar as Lua sees it: integer, number, string (text and blob alike) or nil.
struct Cell {
    SQLiteValue value;
};

// An encryption key from a script: a string is a text key, a table of 32 integers 0-255 a raw key, nil
// none. Anything else is refused when read.
struct LuaKey {
    // The default, std::monostate, means no key. Text and raw bytes stay separate alternatives
    // because SetConnectionKey treats them differently.
    SQLiteKey value;
};

// Copies each character's bit pattern into one byte, so zeros and values above 127 survive: the
// character 0xFF becomes 255. No UTF-8 decoding takes place.
Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}
// The inverse of ToBytes. The length comes from the iterators, so a zero byte does not end the
// text.
std::string ToText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

namespace Scripting {

// Defines Push alone, so cells travel from native code to Lua and not back. Both Stack
// specialisations stand ahead of the binding functions because C++ requires a specialisation to be
// declared before the first use that would instantiate the general template.
template <>
struct Stack<Cell> {
    static void Push(lua_State* L, const Cell& cell) {
        // The visit picks the alternative held at run time; inside, the constexpr branches choose
        // the push at compile time. An alternative without a branch of its own falls through to
        // Stack<V>, so a type added to SQLiteValue needs a Push there or a new branch here.
        std::visit(
            [L](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>)
                    lua_pushnil(L);
                else if constexpr (std::is_same_v<V, Bytes>)
                    Stack<std::string>::Push(L, ToText(v));
                else
                    Stack<V>::Push(L, v);
            },
            cell.value);
    }
};

// Reads a key argument into one of three alternatives: none, text or raw bytes. A value that fits
// none of them ends at the throw below the switch.
template <>
struct Stack<LuaKey> {
    static LuaKey Get(lua_State* L, int i) {
        // lua_type reports the real type without coercion, so the number 123 is refused and not
        // read as the text key "123".
        switch (lua_type(L, i)) {
            // LUA_TNONE is an argument the script left out; it counts as nil.
            case LUA_TNONE:
            case LUA_TNIL:
                return {};
            case LUA_TSTRING:
                // An empty string stays a text key here and does not turn into the no-key case.
                return {Stack<std::string>::Get(L, i)};
            case LUA_TTABLE:
                // A table that ByteTable refuses breaks out to the same exception as a wrong type.
                // The elements are checked here, not their number: {1, 2, 3} passes as a 3-byte
                // key.
                if (std::optional<Bytes> bytes = ByteTable(L, i)) return {std::move(*bytes)};
                break;
            default:
                break;
        }
        throw ArgumentException("Encryption keys must be strings or byte arrays", "key");
    }
    // Any value reaches Get, which refuses the wrong kinds with the key's own message.
    static bool Is(lua_State*, int) { return true; }

private:
    // A sequence of integers 0-255 and nothing else.
    static std::optional<Bytes> ByteTable(lua_State* L, int i) {
        // EntryCount pushes onto the stack, which would change the slot a negative index refers
        // to; an absolute index stays put.
        i = lua_absindex(L, i);
        const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, i));
        // The raw length says nothing about keys outside the sequence, so it is compared with the
        // real number of entries: {1, 2, x = 3} has length 2 but 3 entries and is refused. An
        // empty table passes with 0 on both sides and gives an empty byte array.
        if (EntryCount(L, i) != n) return std::nullopt;
        Bytes bytes;
        for (lua_Integer k = 1; k <= n; ++k) {
            lua_rawgeti(L, i, k);
            int isInteger = 0;
            // isInteger tells a real 0 from a failed conversion, which also returns 0. This
            // catches a hole that the count can miss: {1, nil, 3, x = 4} has 3 entries and may
            // report length 3, but slot 2 is nil.
            const lua_Integer b = lua_tointegerx(L, -1, &isInteger);
            // Popped before the test, so that the early return leaves the stack balanced.
            lua_pop(L, 1);
            if (!isInteger || b < 0 || b > 255) return std::nullopt;
            bytes.push_back(static_cast<std::uint8_t>(b));
        }
        return bytes;
    }

    // Counts the entries of any key type. lua_next takes the previous key from the stack: the
    // pushed nil starts the walk, and popping just the value leaves the key for the next step. At
    // the end lua_next removes the last key itself, so the stack is as before. The index must be
    // absolute, since the walk pushes onto the stack.
    static lua_Integer EntryCount(lua_State* L, int i) {
        lua_Integer count = 0;
        lua_pushnil(L);
        while (lua_next(L, i)) {
            lua_pop(L, 1);
            ++count;
        }
        return count;
    }
};

}  // namespace Scripting

namespace {

using Scripting::ClassBinder;
using Scripting::EnumBinder;
using Scripting::LuaFunction;

// Lua integers are 64-bit: a value that a 32-bit parameter cannot hold is refused, not cut.
std::int32_t ToInt32(std::int64_t value) {
    // The comparison is made in 64 bits, before the cast: 2147483647 passes, 2147483648 throws.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw std::out_of_range("value does not fit a 32-bit integer");
    }
    return static_cast<std::int32_t>(value);
}

// ---- enums ---------------------------------------------------------------------------------

template <typename E>
struct Named {
    // Points to a string literal in the tables below, so the entries own nothing and can be
    // constexpr.
    const char* name;
    E value;
};

// C++ offers no enumerator names at run time, so each one is written out. Every string repeats its
// enumerator's spelling exactly, CannottOpenNoTempDir included; changing a string changes the name
// that scripts must use. An enumerator without an entry is not bound.
constexpr Named<ExtendedResult> kExtendedResults[] = {
    {"IOErrorRead", ExtendedResult::IOErrorRead},
    {"IOErrorShortRead", ExtendedResult::IOErrorShortRead},
    {"IOErrorWrite", ExtendedResult::IOErrorWrite},
    {"IOErrorFsync", ExtendedResult::IOErrorFsync},
    {"IOErrorDirFSync", ExtendedResult::IOErrorDirFSync},
    {"IOErrorTruncate", ExtendedResult::IOErrorTruncate},
    {"IOErrorFStat", ExtendedResult::IOErrorFStat},
    {"IOErrorUnlock", ExtendedResult::IOErrorUnlock},
    {"IOErrorRdlock", ExtendedResult::IOErrorRdlock},
    {"IOErrorDelete", ExtendedResult::IOErrorDelete},
    {"IOErrorBlocked", ExtendedResult::IOErrorBlocked},
    {"IOErrorNoMem", ExtendedResult::IOErrorNoMem},
    {"IOErrorAccess", ExtendedResult::IOErrorAccess},
    {"IOErrorCheckReservedLock", ExtendedResult::IOErrorCheckReservedLock},
    {"IOErrorLock", ExtendedResult::IOErrorLock},
    {"IOErrorClose", ExtendedResult::IOErrorClose},
    {"IOErrorDirClose", ExtendedResult::IOErrorDirClose},
    {"IOErrorSHMOpen", ExtendedResult::IOErrorSHMOpen},
    {"IOErrorSHMSize", ExtendedResult::IOErrorSHMSize},
    {"IOErrorSHMLock", ExtendedResult::IOErrorSHMLock},
    {"IOErrorSHMMap", ExtendedResult::IOErrorSHMMap},
    {"IOErrorSeek", ExtendedResult::IOErrorSeek},
    {"IOErrorDeleteNoEnt", ExtendedResult::IOErrorDeleteNoEnt},
    {"IOErrorMMap", ExtendedResult::IOErrorMMap},
    {"LockedSharedcache", ExtendedResult::LockedSharedcache},
    {"BusyRecovery", ExtendedResult::BusyRecovery},
    {"CannottOpenNoTempDir", ExtendedResult::CannottOpenNoTempDir},
    {"CannotOpenIsDir", ExtendedResult::CannotOpenIsDir},
    {"CannotOpenFullPath", ExtendedResult::CannotOpenFullPath},
    {"CorruptVTab", ExtendedResult::CorruptVTab},
    {"ReadonlyRecovery", ExtendedResult::ReadonlyRecovery},
    {"ReadonlyCannotLock", ExtendedResult::ReadonlyCannotLock},
    {"ReadonlyRollback", ExtendedResult::ReadonlyRollback},
    {"AbortRollback", ExtendedResult::AbortRollback},
    {"ConstraintCheck", ExtendedResult::ConstraintCheck},
    {"ConstraintCommitHook", ExtendedResult::ConstraintCommitHook},
    {"ConstraintForeignKey", ExtendedResult::ConstraintForeignKey},
    {"ConstraintFunction", ExtendedResult::ConstraintFunction},
    {"ConstraintNotNull", ExtendedResult::ConstraintNotNull},
    {"ConstraintPrimaryKey", ExtendedResult::ConstraintPrimaryKey},
    {"ConstraintTrigger", ExtendedResult::ConstraintTrigger},
    {"ConstraintUnique", ExtendedResult::ConstraintUnique},
    {"ConstraintVTab", ExtendedResult::ConstraintVTab},
    {"NoticeRecoverWAL", ExtendedResult::NoticeRecoverWAL},
    {"NoticeRecoverRollback", ExtendedResult::NoticeRecoverRollback},
};

constexpr Named<DataType> kDataTypes[] = {
    {"Integer", DataType::Integer}, {"Real", DataType::Real}, {"Text", DataType::Text},
    {"Blob", DataType::Blob},       {"Null", DataType::Null},
};

// Each entry is a single flag, bound as its integer value; combinations such as ReadWrite with
// Create have no entry of their own.
constexpr Named<SQLiteOpenFlags> kOpenFlags[] = {
    {"ReadOnly", SQLiteOpenFlags::ReadOnly},
    {"ReadWrite", SQLiteOpenFlags::ReadWrite},
    {"Create", SQLiteOpenFlags::Create},
    {"NoMutex", SQLiteOpenFlags::NoMutex},
    {"FullMutex", SQLiteOpenFlags::FullMutex},
    {"SharedCache", SQLiteOpenFlags::SharedCache},
    {"PrivateCache", SQLiteOpenFlags::PrivateCache},
    {"ProtectionComplete", SQLiteOpenFlags::ProtectionComplete},
    {"ProtectionCompleteUnlessOpen", SQLiteOpenFlags::ProtectionCompleteUnlessOpen},
    {"ProtectionCompleteUntilFirstUserAuthentication",
     SQLiteOpenFlags::ProtectionCompleteUntilFirstUserAuthentication},
    {"ProtectionNone", SQLiteOpenFlags::ProtectionNone},
};

constexpr Named<ConfigOption> kConfigOptions[] = {
    {"SingleThread", ConfigOption::SingleThread},
    {"MultiThread", ConfigOption::MultiThread},
    {"Serialized", ConfigOption::Serialized},
};

// Binds one table of names as an enum. N is deduced from the array, so a table can grow without a
// count to update; a pointer parameter would lose the length.
template <typename E, std::size_t N>
void BindEnum(Scripting::LuaEnv& env, const char* name, const Named<E> (&members)[N]) {
    EnumBinder binder(env, name);
    for (const Named<E>& member : members) binder.Value(member.name, static_cast<lua_Integer>(member.value));
}

void BindEnums(Scripting::LuaEnv& env) {
    // This enum takes its names from ResultNames(), whose pairs hold the value first and the name
    // second, the reverse of Named, so it has its own loop and not a BindEnum call.
    EnumBinder results(env, "SQLiteHelper.Result");
    for (const auto& [value, name] : ResultNames()) results.Value(name, static_cast<lua_Integer>(value));
    BindEnum(env, "SQLiteHelper.ExtendedResult", kExtendedResults);
    BindEnum(env, "SQLiteHelper.DataType", kDataTypes);
    BindEnum(env, "SQLiteHelper.SQLiteOpenFlags", kOpenFlags);
    BindEnum(env, "SQLiteHelper.ConfigOption", kConfigOptions);
}

// ---- SQLiteConfig and SQLiteConnection -------------------------------------------------------

// A key action would hand the script a connection that is still being made; scripts pass nil.
KeyAction NoKeyAction(const std::optional<LuaFunction>& action, const char* paramName) {
    // Two tests are needed: the optional can be empty, and a LuaFunction inside it can itself test
    // false. Both mean no action, and the config then receives a null KeyAction. A real function
    // throws, with paramName telling the script which argument to drop.
    if (action && *action) throw ArgumentException("Key actions are not available to scripts", paramName);
    return nullptr;
}

// The one form in which storeDateTimeAsTicks may be left out; it then becomes true. The two longer
// forms take a plain bool.
std::unique_ptr<SQLiteConfig> NewShortConfig(std::string path, std::optional<bool> storeDateTimeAsTicks) {
    return std::make_unique<SQLiteConfig>(std::move(path), storeDateTimeAsTicks.value_or(true));
}

// The two action parameters stand before vfsName, so a script that wants to set vfsName passes nil
// for both. A function in either place throws and no config is made.
std::unique_ptr<SQLiteConfig> NewKeyedConfig(std::string path, bool storeDateTimeAsTicks, LuaKey key,
                                             std::optional<LuaFunction> preKeyAction,
                                             std::optional<LuaFunction> postKeyAction,
                                             std::optional<std::string> vfsName) {
    return std::make_unique<SQLiteConfig>(std::move(path), storeDateTimeAsTicks, std::move(key.value),
                                          NoKeyAction(preKeyAction, "preKeyAction"),
                                          NoKeyAction(postKeyAction, "postKeyAction"), std::move(vfsName));
}

// Here openFlags takes the second place, where the other two forms have the boolean. The date
// format is a plain string with no default, while an omitted storeTimeSpanAsTicks becomes true.
std::unique_ptr<SQLiteConfig> NewFullConfig(std::string path, SQLiteOpenFlags openFlags,
                                            bool storeDateTimeAsTicks, LuaKey key,
                                            std::optional<LuaFunction> preKeyAction,
                                            std::optional<LuaFunction> postKeyAction,
                                            std::optional<std::string> vfsName,
                                            std::string dateTimeStringFormat,
                                            std::optional<bool> storeTimeSpanAsTicks) {
    return std::make_unique<SQLiteConfig>(
        std::move(path), openFlags, storeDateTimeAsTicks, std::move(key.value),
        NoKeyAction(preKeyAction, "preKeyAction"), NoKeyAction(postKeyAction, "postKeyAction"),
        std::move(vfsName), std::move(dateTimeStringFormat), storeTimeSpanAsTicks.value_or(true));
}

// The null test must come first, because the next statement dereferences the pointer.
std::unique_ptr<SQLiteConnection> ConnectWithConfig(SQLiteConfig* config) {
    if (config == nullptr) throw ArgumentNullException("conf");
    return std::make_unique<SQLiteConnection>(*config);
}

// A nil password goes on as an empty optional, so it stays distinct from an empty string.
std::unique_ptr<SQLiteConnection> ConnectWithPassword(std::string path, std::optional<std::string> password) {
    return std::make_unique<SQLiteConnection>(std::move(path), std::move(password));
}

// Calls the SetKey overload that matches the key's alternative. No key goes to the text overload
// as an empty optional, and a string is wrapped in the same optional type; what remains is the
// byte array, which is passed as it is.
void SetConnectionKey(SQLiteConnection* connection, LuaKey key) {
    std::visit(
        [connection](const auto& k) {
            using K = std::decay_t<decltype(k)>;
            if constexpr (std::is_same_v<K, std::monostate>)
                connection->SetKey(std::optional<std::string>{});
            else if constexpr (std::is_same_v<K, std::string>)
                connection->SetKey(std::optional<std::string>(k));
            else
                connection->SetKey(k);
        },
        key.value);
}

// The view refers to the by-value parameter, which lives until the function returns, and the
// result is a string of its own. nil is passed as an empty optional, so Quote can tell it from an
// empty text.
std::string Quote(std::optional<std::string> text) {
    return SQLiteConnection::Quote(text ? std::optional<std::string_view>(*text) : std::nullopt);
}

// Lets a script leave the flag out, which then counts as true; an explicit false is passed on.
void Dispose(SQLiteConnection* connection, std::optional<bool> disposing) {
    connection->Dispose(disposing.value_or(true));
}

void BindConnection(Scripting::LuaEnv& env) {
    // The three factories are overloads of one construction call. They share the path as first
    // argument and differ in the second: a flags value in the full form, a boolean in the others.
    ClassBinder<SQLiteConfig>(env, "SQLiteHelper.SQLiteConfig")
        .Factory<&NewShortConfig, &NewKeyedConfig, &NewFullConfig>()
        .Property<&SQLiteConfig::UniqueKey>("UniqueKey")
        .Property<&SQLiteConfig::DatabasePath>("DatabasePath")
        .Property<&SQLiteConfig::StoreDateTimeAsTicks>("StoreDateTimeAsTicks")
        .Property<&SQLiteConfig::StoreTimeSpanAsTicks>("StoreTimeSpanAsTicks")
        .Property<&SQLiteConfig::DateTimeStringFormat>("DateTimeStringFormat")
        .Property<&SQLiteConfig::OpenFlags>("OpenFlags")
        .Property<&SQLiteConfig::VfsName>("VfsName");
    // SetKey, Quote and Dispose go through the local wrappers, since their arguments need
    // converting or a default; the other methods are bound directly.
    ClassBinder<SQLiteConnection>(env, "SQLiteHelper.SQLiteConnection")
        .Factory<&ConnectWithConfig, &ConnectWithPassword>()
        .Property<&SQLiteConnection::IsOpen>("IsOpen")
        .Property<&SQLiteConnection::DatabasePath>("DatabasePath")
        .Property<&SQLiteConnection::LibVersionNumber>("LibVersionNumber")
        .Property<&SQLiteConnection::DateTimeStringFormat>("DateTimeStringFormat")
        .Method<&SetConnectionKey>("SetKey")
        .StaticMethod<&Quote>("Quote")
        .Method<&SQLiteConnection::BeginTransaction>("BeginTransaction")
        .Method<&SQLiteConnection::Commit>("Commit")
        .Method<&SQLiteConnection::Rollback>("Rollback")
        .Method<&SQLiteConnection::Vacuum>("Vacuum")
        .Method<&SQLiteConnection::SetTempStore>("SetTempStore")
        .Method<&Dispose>("Dispose");
}

// ---- commands, parameters and results ----------------------------------------------------------

// The command owns a bound parameter: the script's handle to it is spent, so it cannot be bound twice
// (which would link it into two lists).
void BindParameter(SQLiteCommand* command, SQLiteParameter* parameter) {
    // Ownership moves in this order for a reason: if the native call throws, MarkReleased is not
    // reached and the script's handle is not spent. The parameter must not be null, as it is
    // dereferenced afterwards.
    command->BindParameter(parameter);
    parameter->MarkReleased();
}

// The range check runs before the native call, so a value such as 3000000000 throws and nothing is
// bound.
void BindInt32(SQLiteCommand* command, std::string_view name, std::int64_t value) {
    command->BindInt32Parameter(name, ToInt32(value));
}

// Scripts hand over a blob as a string. nil becomes an empty optional, while "" becomes a blob of
// zero bytes, so the two stay distinct.
void BindBlob(SQLiteCommand* command, std::string_view name, std::optional<std::string> value) {
    command->BindBlobParameter(name, value ? std::optional<Bytes>(ToBytes(*value)) : std::nullopt);
}

// The Cell wrapper lets Stack<Cell> choose the Lua type from whatever value the query produced.
Cell ExecuteScalar(SQLiteCommand* command) {
    return {command->ExecuteScalar()};
}

// Returns the raw pointer from Create, not a unique_ptr as the connection factories do, because
// ownership can later pass to a command through BindParameter.
SQLiteInt32Parameter* CreateInt32(std::string_view name, std::int64_t value) {
    return SQLiteInt32Parameter::Create(name, ToInt32(value));
}

// Follows the same rule as BindBlob: nil is no value, "" is an empty blob.
SQLiteBlobParameter* CreateBlob(std::string_view name, std::optional<std::string> value) {
    return SQLiteBlobParameter::Create(name, value ? std::optional<Bytes>(ToBytes(*value)) : std::nullopt);
}

// Gives the script a copy. To change the blob, a script assigns a whole new string, which goes
// through SetBlobValue.
std::optional<std::string> BlobValue(SQLiteBlobParameter* parameter) {
    return parameter->Value ? std::optional<std::string>(ToText(*parameter->Value)) : std::nullopt;
}

// Replaces the value as a whole; nil leaves the parameter without a blob.
void SetBlobValue(SQLiteBlobParameter* parameter, std::optional<std::string> value) {
    parameter->Value = value ? std::optional<Bytes>(ToBytes(*value)) : std::nullopt;
}

std::int32_t Int32Value(SQLiteInt32Parameter* parameter) {
    return parameter->Value;
}
// ToInt32 finishes before the assignment, so an out-of-range number throws and the old value
// stays.
void SetInt32Value(SQLiteInt32Parameter* parameter, std::int64_t value) {
    parameter->Value = ToInt32(value);
}

Cell GetData(QueryData* data, int x, int y) {
    return {data->GetData(x, y)};
}

// Builds a new list of copies on every read, so changes a script makes to it do not reach the
// QueryData. Reading the property inside a loop copies all cells each time; hold the list in a
// local variable, or use GetData for a single cell.
std::vector<Cell> Data(QueryData* data) {
    std::vector<Cell> cells;
    cells.reserve(data->Data.size());
    for (const SQLiteValue& value : data->Data) cells.push_back({value});
    return cells;
}

void BindCommand(Scripting::LuaEnv& env) {
    // The wrapped entries are those that convert blobs, check 32-bit integers, wrap a scalar or
    // spend a parameter handle. The rest are bound to the native methods as they stand.
    ClassBinder<SQLiteCommand>(env, "SQLiteHelper.SQLiteCommand")
        .StaticMethod<&SQLiteCommand::Create>("Create")
        .Field<&SQLiteCommand::CommandText>("CommandText")
        .Method<&BindParameter>("BindParameter")
        .Method<&SQLiteCommand::BindNullParameter>("BindNullParameter")
        .Method<&BindInt32>("BindInt32Parameter")
        .Method<&SQLiteCommand::BindInt64Parameter>("BindInt64Parameter")
        .Method<&SQLiteCommand::BindTextParameter>("BindTextParameter")
        .Method<&SQLiteCommand::BindRealParameter>("BindRealParameter")
        .Method<&BindBlob>("BindBlobParameter")
        .Method<&SQLiteCommand::ExecuteNonQuery>("ExecuteNonQuery")
        .Method<&ExecuteScalar>("ExecuteScalar")
        .Method<&SQLiteCommand::ExecuteQuery>("ExecuteQuery")
        .Method<&SQLiteCommand::Release>("Release");
    ClassBinder<QueryData>(env, "SQLiteHelper.QueryData")
        .StaticMethod<&QueryData::Create>("Create")
        .Field<&QueryData::Error>("Error")
        .Field<&QueryData::Rows>("Rows")
        .Property<&QueryData::Names>("Names")
        .Property<&Data>("Data")
        .Method<&GetData>("GetData")
        .Method<&QueryData::Release>("Release");
}

// Registers the base ahead of the types that name it through Base, so Name and Release are already
// there for them. The Int32 and Blob types use the local functions for Create and Value, because
// their values need a range check or a conversion; the Int64, Text and Real types bind their Value
// field directly.
void BindParameters(Scripting::LuaEnv& env) {
    ClassBinder<SQLiteParameter>(env, "SQLiteHelper.SQLiteParameter")
        .Field<&SQLiteParameter::Name>("Name")
        .Method<&SQLiteParameter::Release>("Release");
    ClassBinder<SQLiteNullParameter>(env, "SQLiteHelper.SQLiteNullParameter")
        .Base<SQLiteParameter>()
        .StaticMethod<&SQLiteNullParameter::Create>("Create");
    ClassBinder<SQLiteInt32Parameter>(env, "SQLiteHelper.SQLiteInt32Parameter")
        .Base<SQLiteParameter>()
        .StaticMethod<&CreateInt32>("Create")
        .Property<&Int32Value, &SetInt32Value>("Value");
    ClassBinder<SQLiteInt64Parameter>(env, "SQLiteHelper.SQLiteInt64Parameter")
        .Base<SQLiteParameter>()
        .StaticMethod<&SQLiteInt64Parameter::Create>("Create")
        .Field<&SQLiteInt64Parameter::Value>("Value");
    ClassBinder<SQLiteTextParameter>(env, "SQLiteHelper.SQLiteTextParameter")
        .Base<SQLiteParameter>()
        .StaticMethod<&SQLiteTextParameter::Create>("Create")
        .Field<&SQLiteTextParameter::Value>("Value");
    ClassBinder<SQLiteRealParameter>(env, "SQLiteHelper.SQLiteRealParameter")
        .Base<SQLiteParameter>()
        .StaticMethod<&SQLiteRealParameter::Create>("Create")
        .Field<&SQLiteRealParameter::Value>("Value");
    ClassBinder<SQLiteBlobParameter>(env, "SQLiteHelper.SQLiteBlobParameter")
        .Base<SQLiteParameter>()
        .StaticMethod<&CreateBlob>("Create")
        .Property<&BlobValue, &SetBlobValue>("Value");
}

// ---- the database facade ---------------------------------------------------------------------

// The database owns a queued command: the script's handle is spent, as after an execute.
void QueueCommand(SQLiteDatabase* database, SQLiteCommand* command) {
    // A null command is still passed on, so the database decides what to do with it; the test
    // below protects just the MarkReleased call. If queueing throws, the handle is not marked as
    // released.
    database->QueueCommand(command);
    if (command != nullptr) command->MarkReleased();
}

// Scripts pass a list of handles while the database calls take values, so each column is copied
// and the script's objects stay untouched. A null entry throws, and an empty list gives an empty
// list.
std::vector<ColumnInfo> Columns(const std::vector<ColumnInfo*>& columns) {
    std::vector<ColumnInfo> out;
    out.reserve(columns.size());
    for (const ColumnInfo* column : columns) {
        if (column == nullptr)
            throw std::invalid_argument("columns must be a list of SQLiteHelper.ColumnInfo");
        out.push_back(*column);
    }
    return out;
}

// The columns are checked and copied before the native call starts, so a bad entry throws with the
// database untouched.
bool CreateTable(SQLiteDatabase* database, std::string_view tableName, std::vector<ColumnInfo*> columns) {
    return database->CreateTable(tableName, Columns(columns));
}

bool SyncTable(SQLiteDatabase* database, std::string_view tableName, std::vector<ColumnInfo*> columns) {
    return database->SyncTable(tableName, Columns(columns));
}

void BindDatabase(Scripting::LuaEnv& env) {
    ClassBinder<ColumnInfo>(env, "SQLiteHelper.ColumnInfo")
        .Constructor<void(std::string, std::string, bool)>()
        .Field<&ColumnInfo::Name>("Name")
        .Field<&ColumnInfo::Type>("Type")
        .Field<&ColumnInfo::PrimaryKey>("PrimaryKey");
    // Three methods are wrapped: QueueCommand to spend the command handle, CreateTable and
    // SyncTable to turn column handles into values.
    ClassBinder<SQLiteDatabase>(env, "SQLiteHelper.SQLiteDatabase")
        .StaticMethod<&SQLiteDatabase::Create>("Create")
        .Property<&SQLiteDatabase::DatabasePath>("DatabasePath")
        .Property<&SQLiteDatabase::fileSize>("fileSize")
        .Method<&SQLiteDatabase::IsOpen>("IsOpen")
        .Method<&SQLiteDatabase::Open>("Open")
        .Method<&SQLiteDatabase::Close>("Close")
        .Method<&SQLiteDatabase::Delete>("Delete")
        .Method<&SQLiteDatabase::CreateCommand>("CreateCommand")
        .Method<&SQLiteDatabase::Execute>("Execute")
        .Method<&SQLiteDatabase::Query>("Query")
        .Method<&QueueCommand>("QueueCommand")
        .Method<&SQLiteDatabase::NeedTransaction>("NeedTransaction")
        .Method<&SQLiteDatabase::Transaction>("Transaction")
        .Method<&CreateTable>("CreateTable")
        .Method<&SyncTable>("SyncTable");
}

// ---- key-value stores ------------------------------------------------------------------------

void BindStores(Scripting::LuaEnv& env) {
    // Methods common to both stores are registered once here and reached through Base. No Create
    // is bound on this class, so a script makes a store through one of the derived classes.
    ClassBinder<StringDictStore>(env, "StringDictStore")
        .Field<&StringDictStore::formatVersion>("formatVersion")
        .Method<&StringDictStore::Init>("Init")
        .Method<&StringDictStore::Serialize>("Serialize")
        .Method<&StringDictStore::Deserialize>("Deserialize")
        .Method<&StringDictStore::HasKey>("HasKey")
        .Method<&StringDictStore::Get>("Get")
        .Method<&StringDictStore::IsEmpty>("IsEmpty")
        .Method<&StringDictStore::Clear>("Clear")
        .Method<&StringDictStore::ToJson>("ToJson")
        .Method<&StringDictStore::ReadException>("ReadException")
        .Method<&StringDictStore::ParseException>("ParseException");
    ClassBinder<SimpleStringDict>(env, "SimpleStringDict")
        .Base<StringDictStore>()
        .StaticMethod<&SimpleStringDict::Create>("Create")
        .Method<&SimpleStringDict::Set>("Set")
        .Method<&SimpleStringDict::Remove>("Remove")
        .Method<&SimpleStringDict::FromJson>("FromJson")
        .Property<&SimpleStringDict::fileSize>("fileSize")
        .Method<&SimpleStringDict::GetDataDict>("GetDataDict");  // a copy: a table of the entries
    // Neither fileSize nor GetDataDict is bound for this store, unlike SimpleStringDict; its
    // contents are reached through Get, Serialize or ToJson.
    ClassBinder<EncryptedStringDict>(env, "EncryptedStringDict")
        .Base<StringDictStore>()
        .StaticMethod<&EncryptedStringDict::Create>("Create")
        .Method<&EncryptedStringDict::Set>("Set")
        .Method<&EncryptedStringDict::Remove>("Remove")
        .Method<&EncryptedStringDict::FromJson>("FromJson");
}

// Scripts hold byte arrays as strings, so the text is converted to bytes and straight back, and a
// non-empty one returns unchanged. The visible effect is on empty input: nil is read as "", and
// both come back as nil.
std::optional<std::string> String2Bytes(std::optional<std::string> str) {
    const std::optional<Bytes> bytes = EncryptionHelper::String2BytesForEncryption(str.value_or(""));
    return bytes ? std::optional<std::string>(ToText(*bytes)) : std::nullopt;
}

// Mirrors String2Bytes from the other side: nil and "" give nil, other input returns byte for
// byte.
std::optional<std::string> Bytes2String(std::optional<std::string> bytes) {
    return EncryptionHelper::Bytes2StringForEncryption(ToBytes(bytes.value_or("")));
}

// nil is tested here because the helper's string_view parameter has no way to tell it from an
// empty text.
bool IsNullOrEmpty(std::optional<std::string> str) {
    return !str || str->empty();
}

void BindFileTools(Scripting::LuaEnv& env) {
    ClassBinder<FileHelper>(env, "FileHelper").StaticMethod<&FileHelper::RemoveFile>("RemoveFile");
    ClassBinder<EncryptionHelper>(env, "EncryptionHelper")
        .StaticMethod<&String2Bytes>("String2BytesForEncryption")
        .StaticMethod<&Bytes2String>("Bytes2StringForEncryption")
        .StaticMethod<&IsNullOrEmpty>("IsNullOrEmpty");
}

// ---- ciphers and encodings ---------------------------------------------------------------------

// nil reads as the empty text, which every text operation answers with the empty text.
void BindEncryptionHandler(Scripting::LuaEnv& env) {
    // The functions that take a single text go through NilAsEmpty; the two HMAC-SHA256 forms take
    // a key and data and are bound directly.
    ClassBinder<EncryptionHandler>(env, "EncryptionHandler")
        .StaticMethod<&NilAsEmpty<&EncryptionHandler::Encrypt>>("Encrypt")
        .StaticMethod<&NilAsEmpty<&EncryptionHandler::Decrypt>>("Decrypt")
        .StaticMethod<&NilAsEmpty<&EncryptionHandler::SingleEncrypt>>("SingleEncrypt")
        .StaticMethod<&NilAsEmpty<&EncryptionHandler::SingleDecrypt>>("SingleDecrypt")
        .StaticMethod<&NilAsEmpty<&EncryptionHandler::GetMD5>>("GetMD5")
        .StaticMethod<&NilAsEmpty<&EncryptionHandler::GetHMAC_SHA1>>("GetHMAC_SHA1")
        .StaticMethod<&EncryptionHandler::GetHMAC_SHA256HEX>("GetHMAC_SHA256HEX")
        .StaticMethod<&EncryptionHandler::GetHMAC_SHA256>("GetHMAC_SHA256");
}

// The buffer forms of Base32 take the script's byte arrays (nil for none) and hand the changed output
// back after the result.
using BufferCodec = int (*)(const Bytes*, int, int, Bytes*, int);
// Lua strings cannot be changed in place, so the codec works on byte copies, and the output copy
// is written back through the reference. nil arrives at Fn as a null pointer. Fn is a template
// argument, which gives each codec a plain function of its own that the binder can name.
template <BufferCodec Fn>
int CodeBuffer(const std::optional<std::string>& input, int inputStart, int inputLength,
               std::optional<std::string>& output, int outputStart) {
    const std::optional<Bytes> in = input ? std::optional<Bytes>(ToBytes(*input)) : std::nullopt;
    std::optional<Bytes> out = output ? std::optional<Bytes>(ToBytes(*output)) : std::nullopt;
    const int count = Fn(in ? &*in : nullptr, inputStart, inputLength, out ? &*out : nullptr, outputStart);
    // Copied back whatever the count says, so bytes written before a failing result reach the
    // script too. The whole buffer returns, not just the part from outputStart on.
    if (out) output = ToText(*out);
    return count;
}

using AlphabetStep = bool (*)(Bytes*, int, int, const Base32Alphabet&);
// Uses the same copying in and out for one buffer that Fn changes in place. The alphabet is fixed
// to Base32Alphabet::Game(), so scripts have no choice of another. A nil buffer goes in as a null
// pointer and stays nil.
template <AlphabetStep Fn>
bool MapBuffer(std::optional<std::string>& buffer, int start, int length) {
    std::optional<Bytes> bytes = buffer ? std::optional<Bytes>(ToBytes(*buffer)) : std::nullopt;
    const bool ok = Fn(bytes ? &*bytes : nullptr, start, length, Base32Alphabet::Game());
    if (bytes) buffer = ToText(*bytes);
    return ok;
}

// Padding is off by default here but on in ToBase32String and EncodeAsBase32String, so check the
// default when moving a script from one to another.
std::string EncodeValue(std::int64_t value, std::optional<bool> padding) {
    return Base32::Encode(ToInt32(value), padding.value_or(false));
}

// Passes the input as a byte array, one byte per character, with padding unless the script says
// false.
std::string ToBase32String(std::string_view input, std::optional<bool> addPadding) {
    const Bytes bytes = ToBytes(input);
    return Base32Host::ToBase32String(bytes, addPadding.value_or(true));
}

// Hands over the text itself, where ToBase32String converts it to bytes first.
std::string EncodeAsBase32String(std::string_view input, std::optional<bool> addPadding) {
    return Base32Host::EncodeAsBase32String(input, addPadding.value_or(true));
}

// The resulting bytes go back as a string with one character per byte, zero bytes included.
std::string ToByteArray(std::string_view input) {
    return ToText(Base32Host::ToByteArray(input));
}

// Takes no padding argument, unlike EncodeValue, but applies the same 32-bit range check.
std::string HostEncode(std::int64_t value) {
    return Base32Host::Encode(ToInt32(value));
}

void BindBase32(Scripting::LuaEnv& env) {
    // Encode and Decode each join a buffer form and a short form under one name. The cast on
    // Decode selects the string_view overload, since the bare name would be ambiguous there;
    // inside CodeBuffer the parameter type BufferCodec makes that choice.
    ClassBinder<Base32>(env, "Base32")
        .StaticMethod<&Base32::GetEncode32Length>("GetEncode32Length")
        .StaticMethod<&Base32::GetDecode32Length>("GetDecode32Length")
        .StaticMethod<&CodeBuffer<&Base32::Encode>, &EncodeValue>("Encode")
        .StaticMethod<&CodeBuffer<&Base32::Decode>,
                      static_cast<std::int32_t (*)(std::string_view)>(&Base32::Decode)>("Decode")
        .StaticMethod<&MapBuffer<&Base32::MapAlphabet>>("MapAlphabet")
        .StaticMethod<&MapBuffer<&Base32::UnmapAlphabet>>("UnmapAlphabet");
    ClassBinder<Base32Host>(env, "Base32Host")
        .StaticMethod<&ToBase32String>("ToBase32String")
        .StaticMethod<&EncodeAsBase32String>("EncodeAsBase32String")
        .StaticMethod<&ToByteArray>("ToByteArray")
        .StaticMethod<&Base32Host::DecodeFromBase32String>("DecodeFromBase32String")
        .StaticMethod<&HostEncode>("Encode")
        .StaticMethod<&Base32Host::Decode>("Decode");
}

// The test must come before the cast, which would wrap 256 to 0 and feed a different byte into the
// checksum.
void UpdateByte(Crc32* crc, std::int64_t byte) {
    if (byte < 0 || byte > 255) throw std::out_of_range("a byte is 0-255");
    crc->Update(static_cast<std::uint8_t>(byte));
}

// The span views the string's own memory without a copy, so it is valid just for this call.
// Reading the characters as unsigned bytes makes 0xFF count as 255.
void UpdateBytes(Crc32* crc, std::string_view bytes) {
    crc->Update(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Negative numbers have to be refused while they are still signed: cast to std::size_t, -1 would
// become the largest possible value. Update receives the full span together with the range.
void UpdateRange(Crc32* crc, std::string_view bytes, std::int64_t offset, std::int64_t count) {
    if (offset < 0 || count < 0) throw std::out_of_range("offset and count must not be negative");
    crc->Update(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
}

void BindCrc32(Scripting::LuaEnv& env) {
    // The three Update overloads take an integer, a string, or a string with offset and count.
    ClassBinder<Crc32>(env, "Crc32")
        .Constructor<void()>()
        .Method<&Crc32::Reset>("Reset")
        .Method<&UpdateByte, &UpdateBytes, &UpdateRange>("Update")
        .Property<&Crc32::Value>("Value");
}

}  // namespace

// Parameters are bound before the commands that take them, and commands before the database that
// queues them. Place a new group after the ones whose types it uses.
void BindStorage(Scripting::LuaEnv& env) {
    BindEnums(env);
    BindConnection(env);
    BindParameters(env);
    BindCommand(env);
    BindDatabase(env);
    BindStores(env);
    BindFileTools(env);
    BindEncryptionHandler(env);
    BindBase32(env);
    BindCrc32(env);
}
