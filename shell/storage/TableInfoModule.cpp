#include "shell/storage/TableInfoModule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SQLiteHelper {
namespace {

// The order must match the CREATE TABLE text in Connect, because SQLite names columns by position:
// arg is 6 and schema is 7.
enum Column { kCid, kName, kType, kNotNull, kDefault, kPk, kArg, kSchema };
// Bits that BestIndex puts into idxNum and Filter tests; a plan with both arguments has the value
// 3.
constexpr int kHasArg = 1;
constexpr int kHasSchema = 2;

struct ColumnRow {
    std::int64_t cid;
    std::string name;
    std::string type;
    std::int64_t notNull;
    std::optional<std::string> defaultValue;
    std::int64_t pk;
};

struct Table : sqlite3_vtab {
    sqlite3* db = nullptr;
};

// Holds the whole result, plus the arguments it was made from so that the hidden columns can
// return them.
struct Cursor : sqlite3_vtab_cursor {
    std::vector<ColumnRow> rows;
    std::size_t at = 0;
    std::string arg;
    std::optional<std::string> schema;
};

std::optional<std::string> TextOf(sqlite3_value* value) {
    // The text is fetched before the byte count, since the conversion to text can change the size.
    // SQL NULL gives no value.
    const unsigned char* text = sqlite3_value_text(value);
    if (text == nullptr) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_value_bytes(value)));
}

std::optional<std::string> ColumnText(sqlite3_stmt* stmt, int index) {
    return TextOf(sqlite3_column_value(stmt, index));
}

void SetError(sqlite3_vtab* vtab, sqlite3* db) {
    // SQLite frees zErrMsg with its own allocator, so the message is a sqlite3_mprintf copy and
    // the previous one is released first.
    sqlite3_free(vtab->zErrMsg);
    vtab->zErrMsg = sqlite3_mprintf("%s", sqlite3_errmsg(db));
}

int Connect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** out, char**) {
    // HIDDEN columns can be given as function arguments and are left out of SELECT *. dflt_value
    // has no declared type, so no conversion is suggested for it.
    const int rc =
        sqlite3_declare_vtab(db,
                             "CREATE TABLE x(cid INTEGER, name TEXT, type TEXT, \"notnull\" INTEGER, "
                             "dflt_value, pk INTEGER, arg HIDDEN, schema HIDDEN)");
    if (rc != SQLITE_OK) return rc;
    // The parentheses zero the base part, so zErrMsg starts as null and can be freed at any time.
    auto* table = new Table();
    table->db = db;
    *out = table;
    return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* vtab) {
    sqlite3_free(vtab->zErrMsg);
    delete static_cast<Table*>(vtab);
    return SQLITE_OK;
}

// Usable equality terms on the hidden columns become the filter's arguments (table name first). A plan
// without the table name yields nothing, so it is priced out.
int BestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    int argTerm = -1;
    int schemaTerm = -1;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& constraint = info->aConstraint[i];
        // A term is unusable when its value is not yet known in the join order being tried, for
        // example when it comes from a table read later.
        if (!constraint.usable || constraint.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
        if (constraint.iColumn == kArg) argTerm = i;
        if (constraint.iColumn == kSchema) schemaTerm = i;
    }
    info->idxNum = 0;
    // The schema alone is not enough, as Filter expects the table name in argv[0]. The huge cost
    // steers the planner to an order where the name is known.
    if (argTerm < 0) {
        info->estimatedCost = 1e12;
        info->estimatedRows = 1000000;
        return SQLITE_OK;
    }
    info->idxNum = kHasArg;
    // argvIndex counts from 1, so 1 arrives as argv[0] and 2 as argv[1]. omit tells SQLite that it
    // need not check the term again.
    info->aConstraintUsage[argTerm].argvIndex = 1;
    info->aConstraintUsage[argTerm].omit = 1;
    if (schemaTerm >= 0) {
        info->idxNum |= kHasSchema;
        info->aConstraintUsage[schemaTerm].argvIndex = 2;
        info->aConstraintUsage[schemaTerm].omit = 1;
    }
    info->estimatedCost = 10;
    info->estimatedRows = 10;
    return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
    *out = new Cursor();
    return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor) {
    delete static_cast<Cursor*>(cursor);
    return SQLITE_OK;
}

// Runs PRAGMA table_info on the same connection and keeps its rows. The names are quoted (%Q, %w): they come
// from the query, not from us.
int LoadRows(Cursor& cursor, sqlite3* db) {
    char* sql = cursor.schema ? sqlite3_mprintf("PRAGMA \"%w\".table_info(%Q)", cursor.schema->c_str(),
                                                cursor.arg.c_str())
                              : sqlite3_mprintf("PRAGMA table_info(%Q)", cursor.arg.c_str());
    if (sql == nullptr) return SQLITE_NOMEM;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // The prepared statement no longer needs the SQL text, so it is freed before the result is
    // checked and no path leaks it.
    sqlite3_free(sql);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        cursor.rows.push_back({sqlite3_column_int64(stmt, 0), ColumnText(stmt, 1).value_or(""),
                               ColumnText(stmt, 2).value_or(""), sqlite3_column_int64(stmt, 3),
                               ColumnText(stmt, 4), sqlite3_column_int64(stmt, 5)});
    }
    // Runs after a complete read and after a failed step alike; rc still holds the step's result.
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Filter(sqlite3_vtab_cursor* base, int idxNum, const char*, int argc, sqlite3_value** argv) {
    auto& cursor = *static_cast<Cursor*>(base);
    // One cursor can be filtered many times, once per outer row of a join, so rows, position and
    // schema of the last run are dropped.
    cursor.rows.clear();
    cursor.at = 0;
    cursor.schema.reset();
    if ((idxNum & kHasArg) == 0 || argc < 1) return SQLITE_OK;
    const std::optional<std::string> arg = TextOf(argv[0]);
    // A NULL table name gives no rows, just as an equality with NULL matches none.
    if (!arg) return SQLITE_OK;
    cursor.arg = *arg;
    if ((idxNum & kHasSchema) != 0 && argc >= 2) cursor.schema = TextOf(argv[1]);
    auto* table = static_cast<Table*>(base->pVtab);
    const int rc = LoadRows(cursor, table->db);
    if (rc != SQLITE_OK) SetError(base->pVtab, table->db);
    return rc;
}

int Next(sqlite3_vtab_cursor* base) {
    ++static_cast<Cursor*>(base)->at;
    return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* base) {
    const auto& cursor = *static_cast<Cursor*>(base);
    return cursor.at >= cursor.rows.size() ? 1 : 0;
}

void ResultText(sqlite3_context* context, const std::optional<std::string>& text) {
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the next Filter or
    // Close destroys the buffer.
    sqlite3_result_text(context, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
}

int ColumnValue(sqlite3_vtab_cursor* base, sqlite3_context* context, int column) {
    const auto& cursor = *static_cast<Cursor*>(base);
    // No range check is needed: SQLite asks for columns only while Eof returns 0.
    const ColumnRow& row = cursor.rows[cursor.at];
    switch (column) {
        case kCid:
            sqlite3_result_int64(context, row.cid);
            break;
        case kName:
            ResultText(context, row.name);
            break;
        case kType:
            ResultText(context, row.type);
            break;
        case kNotNull:
            sqlite3_result_int64(context, row.notNull);
            break;
        case kDefault:
            ResultText(context, row.defaultValue);
            break;
        case kPk:
            sqlite3_result_int64(context, row.pk);
            break;
        case kArg:
            ResultText(context, cursor.arg);
            break;
        case kSchema:
            ResultText(context, cursor.schema);
            break;
        default:
            sqlite3_result_null(context);
            break;
    }
    return SQLITE_OK;
}

// The position in the current buffer, from 0; it is unique within one Filter run only.
int RowId(sqlite3_vtab_cursor* base, sqlite_int64* rowId) {
    *rowId = static_cast<sqlite_int64>(static_cast<Cursor*>(base)->at);
    return SQLITE_OK;
}

// No xCreate: the table exists only under its own name, as the library's pragma tables do.
sqlite3_module MakeModule() {
    sqlite3_module module{};
    module.iVersion = 0;
    module.xCreate = nullptr;
    module.xConnect = Connect;
    module.xBestIndex = BestIndex;
    module.xDisconnect = Disconnect;
    module.xDestroy = Disconnect;
    module.xOpen = Open;
    module.xClose = Close;
    module.xFilter = Filter;
    module.xNext = Next;
    module.xEof = Eof;
    module.xColumn = ColumnValue;
    module.xRowid = RowId;
    return module;
}

// SQLite keeps the pointer and does not copy the struct, so the module must outlive the
// connections it is registered on.
const sqlite3_module kModule = MakeModule();

}  // namespace

int TableInfoModule::RegisterIfMissing(sqlite3* db) {
    // Asks the library in use at run time, not the header: 3.15.2 reports 3015002, which is below
    // 3016000, and registers the module.
    if (sqlite3_libversion_number() >= kFirstVersionWithPragmaTables) return SQLITE_OK;
    return sqlite3_create_module(db, "pragma_table_info", &kModule, nullptr);
}

}  // namespace SQLiteHelper
