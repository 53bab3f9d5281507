// pragma_table_info on SQLite 3.15, which lacks the table-valued pragmas: our module stands in for it.
#include <gtest/gtest.h>

#include <memory>

#include "shell/storage/QueryData.h"
#include "shell/storage/SQLiteCommand.h"
#include "shell/storage/SQLiteConnection.h"
#include "shell/storage/TableInfoModule.h"
#include "tests/support/TempDir.h"

namespace SQLiteHelper {
namespace {

constexpr const char* kCurrentColumns =
    "SELECT    p.name AS NAME,    p.type AS TYPE FROM    sqlite_master m LEFT OUTER JOIN    "
    "pragma_table_info(m.name) p WHERE    m.type = 'table' AND    m.name = ";

class TableInfoModuleTest : public testing::Test {
protected:
    TableInfoModuleTest() : conn_(SQLiteConfig((temp_ / "info.db").string())) {
        Exec("CREATE TABLE items (id INTEGER NOT NULL, name TEXT DEFAULT 'x', PRIMARY KEY (id))");
        Exec("CREATE TABLE \"it's\" (a BLOB)");
    }

    void Exec(std::string_view sql) { SQLiteCommand::Create(&conn_, sql)->ExecuteNonQuery(); }

    // Every cell as text, rows joined by ";" and cells by ",".
    std::string Rows(std::string_view sql) {
        // The result has to be given back with Release, which happens after the cells have been
        // copied into the text.
        QueryData* data = SQLiteCommand::Create(&conn_, sql)->ExecuteQuery();
        std::string out;
        for (int r = 0; r < data->Rows; ++r) {
            if (r > 0) out += ";";
            for (std::size_t c = 0; c < data->Names.size(); ++c) {
                if (c > 0) out += ",";
                // Text is taken as it is, an integer in decimal, and a null becomes "NULL". A cell
                // of another kind would add nothing between its commas.
                const SQLiteValue& cell = data->GetData(r, static_cast<int>(c));
                if (const auto* text = std::get_if<std::string>(&cell)) out += *text;
                if (const auto* number = std::get_if<std::int64_t>(&cell)) out += std::to_string(*number);
                if (std::holds_alternative<std::monostate>(cell)) out += "NULL";
            }
        }
        data->Release();
        return out;
    }

    // Declared before conn_ on purpose: the folder must exist when the connection opens its file,
    // and the connection is closed before the folder is removed.
    vantle::test::TempDir temp_;
    SQLiteConnection conn_;
};

// Opens the same database through the bare library, where the module is not registered, and
// expects the query to fail. This shows that the answers in the next test come from the module.
TEST_F(TableInfoModuleTest, TheLibraryNeedsIt) {
    ASSERT_LT(sqlite3_libversion_number(), TableInfoModule::kFirstVersionWithPragmaTables)
        << "this library has its own pragma tables; the module is not registered";
    sqlite3* bare = nullptr;
    ASSERT_EQ(sqlite3_open_v2((temp_ / "info.db").c_str(), &bare, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_NE(sqlite3_prepare_v2(bare, "SELECT * FROM pragma_table_info('items')", -1, &stmt, nullptr),
              SQLITE_OK);
    EXPECT_STREQ(sqlite3_errmsg(bare), "no such table: pragma_table_info");
    // After the failed prepare the statement is null, which sqlite3_finalize accepts.
    sqlite3_finalize(stmt);
    sqlite3_close(bare);
}

TEST_F(TableInfoModuleTest, AnswersAsThePragmaDoes) {
    // In the full row of "id", 0 is the position, 1 means NOT NULL, NULL the absent default and
    // the second 1 the place in the primary key; the last two cells repeat the arguments, with
    // NULL for a schema not given. The default of "name" keeps its quotes, being SQL text. An
    // unknown table, or a schema that does not hold it, gives no rows instead of an error. The
    // table "it's" checks that a quote in the name does no harm.
    const struct {
        std::string sql;
        std::string rows;
    } cases[] = {
        {std::string(kCurrentColumns) + "'items'", "id,INTEGER;name,TEXT"},
        {std::string(kCurrentColumns) + "'missing'", ""},
        {std::string(kCurrentColumns) + "'it''s'", "a,BLOB"},
        {"SELECT cid, name, type, \"notnull\", dflt_value, pk, arg, schema FROM pragma_table_info('items')",
         "0,id,INTEGER,1,NULL,1,items,NULL;1,name,TEXT,0,'x',0,items,NULL"},
        {"SELECT name, schema FROM pragma_table_info('items', 'main')", "id,main;name,main"},
        {"SELECT name FROM pragma_table_info('items', 'temp')", ""},
        {"SELECT count(*) FROM pragma_table_info('missing')", "0"},
        {"SELECT m.name, count(p.name) FROM sqlite_master m JOIN pragma_table_info(m.name) p GROUP BY m.name "
         "ORDER BY m.name",
         "it's,1;items,2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(Rows(c.sql), c.rows);
    }
}

}  // namespace
}  // namespace SQLiteHelper
