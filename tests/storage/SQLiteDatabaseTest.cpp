// The scripts' database facade: error classes, transactions, schema creation and synchronisation.
#include <gtest/gtest.h>

#include <memory>

#include "shell/assets/PathHelper.h"
#include "shell/storage/SQLiteDatabase.h"
#include "shell/storage/SQLiteException.h"
#include "shell/storage/StorageErrors.h"
#include "tests/storage/StorageFixture.h"

namespace SQLiteHelper {
namespace {

class SQLiteDatabaseTest : public vantle::test::StorageFixture {
protected:
    // The base constructor has started the engine by now, so the writable folder is known when
    // Create() builds the path.
    SQLiteDatabaseTest() : db_(SQLiteDatabase::Create("game.db")) {}

    // Returns -1 when the query does not give exactly one row, for instance because it failed, so
    // an error cannot pass for an empty table. The name is spliced into the SQL as it is and must
    // be a plain identifier.
    std::int64_t Count(std::string_view table) {
        QueryData* data = db_->Query("SELECT count(*) FROM " + std::string(table));
        const std::int64_t count = data->Rows == 1 ? std::get<std::int64_t>(data->GetData(0, 0)) : -1;
        data->Release();
        return count;
    }

    // Fields 1 and 2 of a table_info row are the column's name and declared type, so each entry
    // reads like "id INTEGER", in table order.
    std::vector<std::string> ColumnsOf(std::string_view table) {
        QueryData* data = db_->Query("PRAGMA table_info(" + std::string(table) + ")");
        std::vector<std::string> columns;
        for (int r = 0; r < data->Rows; ++r) {
            columns.push_back(std::get<std::string>(data->GetData(r, 1)) + " " +
                              std::get<std::string>(data->GetData(r, 2)));
        }
        data->Release();
        return columns;
    }

    // Reads back the statement text that SQLite keeps for the table, or an empty string when there
    // is no such table.
    std::string CreateSqlOf(std::string_view table) {
        QueryData* data =
            db_->Query("SELECT sql FROM sqlite_master WHERE name = '" + std::string(table) + "'");
        const std::string sql = data->Rows == 1 ? std::get<std::string>(data->GetData(0, 0)) : "";
        data->Release();
        return sql;
    }

    std::unique_ptr<SQLiteDatabase> db_;
};

// The third field marks a primary key column.
const std::vector<ColumnInfo> kItems = {{"id", "INTEGER", true}, {"name", "TEXT", false}};

TEST_F(SQLiteDatabaseTest, LivesInTheWritableFolder) {
    EXPECT_EQ(db_->DatabasePath(), PathHelper::GetWritablePath() + "game.db");
    // Create() does not touch the disk: a file that does not exist has size 0, just as after
    // Delete() below.
    EXPECT_EQ(db_->fileSize(), 0);
    EXPECT_FALSE(db_->IsOpen());
    ASSERT_TRUE(db_->Open());
    EXPECT_TRUE(db_->IsOpen());
    // SQLite writes a new database to disk with its first change, so the size check after Close()
    // needs a table.
    ASSERT_TRUE(db_->CreateTable("items", kItems));
    db_->Close();
    EXPECT_FALSE(db_->IsOpen());
    EXPECT_GT(db_->fileSize(), 0);
    EXPECT_EQ(db_->Execute("SELECT 1"), 3) << "a closed database runs nothing";
    db_->Delete();
    EXPECT_EQ(db_->fileSize(), 0);
}

TEST_F(SQLiteDatabaseTest, FailuresBecomeErrorClasses) {
    ASSERT_TRUE(db_->Open());
    ASSERT_TRUE(db_->CreateTable("items", kItems));
    EXPECT_EQ(db_->Execute("INSERT INTO items VALUES (1, 'a')"), 0);
    // Id 1 is already taken, so the primary key refuses the row: a constraint error, class 1. The
    // incomplete statement further down is a plain SQL error, class 3.
    EXPECT_EQ(db_->Execute("INSERT INTO items VALUES (1, 'b')"), 1);
    EXPECT_TRUE(Logged("[DB]Execute command failed: UNIQUE constraint failed: items.id"));
    EXPECT_TRUE(
        Logged("[DB]Handle sqlite error code Constraint with message UNIQUE constraint failed: items.id"));
    EXPECT_EQ(db_->Execute("INSERT INTO"), 3);

    // A failed query still returns a result object, with the class in Error and no names or rows.
    // The caller has to release it like a good one.
    QueryData* bad = db_->Query("SELECT nothing FROM nowhere");
    EXPECT_EQ(bad->Error, 3);
    EXPECT_TRUE(bad->Names.empty());
    EXPECT_EQ(bad->Rows, 0);
    bad->Release();
    EXPECT_TRUE(Logged("[DB]Query command failed: no such table: nowhere"));
    for (const vantle::test::LogLine& line : log_) {
        // rfind with position 0 can match at the start alone, so this is a prefix test.
        if (line.message.rfind("[DB]", 0) == 0) {
            EXPECT_EQ(line.type, Engine::LogType::Error) << line.message;
        }
    }
}

TEST_F(SQLiteDatabaseTest, HandleExceptionClassifiesEveryResult) {
    // Class 0 holds the success codes, 1 rejected values and wrong calls, 2 interruptions and
    // shortages such as Busy or Full. The rest falls into 3, including 999, which matches no known
    // code.
    const std::pair<Result, int> cases[] = {
        {Result::OK, 0},         {Result::Row, 0},        {Result::Done, 0},
        {Result::TooBig, 1},     {Result::Constraint, 1}, {Result::Mismatch, 1},
        {Result::Misuse, 1},     {Result::Range, 1},      {Result::Abort, 2},
        {Result::Busy, 2},       {Result::Locked, 2},     {Result::NoMem, 2},
        {Result::Interrupt, 2},  {Result::Full, 2},       {Result::Error, 3},
        {Result::Internal, 3},   {Result::Perm, 3},       {Result::ReadOnly, 3},
        {Result::IOError, 3},    {Result::Corrupt, 3},    {Result::NotFound, 3},
        {Result::CannotOpen, 3}, {Result::NonDBFile, 3},  {static_cast<Result>(999), 3},
    };
    for (const auto& [result, errorClass] : cases) {
        const SQLiteException e(result, "m");
        EXPECT_EQ(SQLiteDatabase::HandleException(&e), errorClass) << ResultName(result);
    }
    EXPECT_TRUE(Logged("[DB]Handle sqlite error code Busy with message m"));
    // A code without a name is logged as its number.
    EXPECT_TRUE(Logged("[DB]Handle sqlite error code 999 with message m"));
    const InvalidOperationException misuse("x");
    // Neither another exception type nor a null pointer carries a result code, so both end in
    // class 3.
    EXPECT_EQ(SQLiteDatabase::HandleException(&misuse), 3);
    EXPECT_EQ(SQLiteDatabase::HandleException(nullptr), 3);
}

TEST_F(SQLiteDatabaseTest, TransactionRunsAllOrNothing) {
    ASSERT_TRUE(db_->Open());
    ASSERT_TRUE(db_->CreateTable("items", kItems));
    // The queue takes over the command. The pointer is returned so that the test can check
    // afterwards whether the command went back to its pool.
    const auto queueInsert = [&](int id) {
        SQLiteCommand* insert = db_->CreateCommand("INSERT INTO items (id, name) VALUES (:id, :name)");
        insert->BindInt32Parameter(":id", id);
        insert->BindTextParameter(":name", "n" + std::to_string(id));
        db_->QueueCommand(insert);
        return insert;
    };
    EXPECT_EQ(db_->Transaction(), 0) << "nothing pending";
    queueInsert(1);
    queueInsert(2);
    EXPECT_TRUE(db_->NeedTransaction());
    EXPECT_EQ(db_->Transaction(), 0);
    EXPECT_EQ(Count("items"), 2);

    SQLiteCommand* first = queueInsert(3);
    // Id 1 is stored already, so the batch 3, 1, 4 breaks in the middle: the insert of 3 has gone
    // through and must be undone, and 4 must not be stored either.
    SQLiteCommand* failing = queueInsert(1);
    SQLiteCommand* last = queueInsert(4);
    EXPECT_EQ(db_->Transaction(), 1);
    // The queue is emptied after a failure too; otherwise the failing insert would break the next
    // transaction again.
    EXPECT_FALSE(db_->NeedTransaction());
    EXPECT_TRUE(first->isPooled() && failing->isPooled() && last->isPooled());
    EXPECT_EQ(Count("items"), 2) << "the first insert was rolled back";
    EXPECT_TRUE(Logged("[DB]Transaction failed: UNIQUE constraint failed: items.id"));

    SQLiteCommand* released = db_->CreateCommand("SELECT 1");
    // Once released, the command may already belong to someone else, so queueing it has to be a
    // no-op.
    released->Release();
    db_->QueueCommand(released);
    EXPECT_FALSE(db_->NeedTransaction()) << "a released command is not queued";
    EXPECT_EQ(db_->Transaction(), 0) << "the connection is usable again";
}

TEST_F(SQLiteDatabaseTest, CreateTableWritesTheColumnList) {
    ASSERT_TRUE(db_->Open());
    ASSERT_TRUE(db_->CreateTable("items", kItems));
    // SQLite drops IF NOT EXISTS from the text it stores, so it does not show here.
    EXPECT_EQ(CreateSqlOf("items"), "CREATE TABLE items (id INTEGER NOT NULL, name TEXT, PRIMARY KEY (id))");
    ASSERT_TRUE(db_->CreateTable("log", {{"line", "TEXT", false}}));
    // With no primary column the PRIMARY KEY clause is left out altogether.
    EXPECT_EQ(CreateSqlOf("log"), "CREATE TABLE log (line TEXT)");
    ASSERT_TRUE(
        db_->CreateTable("pair", {{"a", "INTEGER", true}, {"b", "TEXT", true}, {"c", "REAL", false}}));
    // Two primary columns share one clause at the end of the list, in the order given; SQLite
    // refuses a table with two separate PRIMARY KEY clauses.
    EXPECT_EQ(CreateSqlOf("pair"),
              "CREATE TABLE pair (a INTEGER NOT NULL, b TEXT NOT NULL, c REAL, PRIMARY KEY (a, b))");
    EXPECT_TRUE(db_->CreateTable("items", kItems)) << "IF NOT EXISTS";
}

TEST_F(SQLiteDatabaseTest, SyncTableOnlyAddsColumns) {
    ASSERT_TRUE(db_->Open());
    // A null logged means that no message is expected. Where ok is false, after equals the
    // starting columns: a refused sync leaves the table as it was.
    const struct {
        const char* what;
        std::vector<ColumnInfo> wanted;
        bool ok;
        const char* logged;
        std::vector<std::string> after;
    } cases[] = {
        {"same columns", kItems, true, nullptr, {"id INTEGER", "name TEXT"}},
        {"type differs in case only",
         {{"id", "integer", true}, {"name", "text", false}},
         true,
         nullptr,
         {"id INTEGER", "name TEXT"}},
        {"one column more",
         {{"id", "INTEGER", true}, {"name", "TEXT", false}, {"level", "INTEGER", false}},
         true,
         nullptr,
         {"id INTEGER", "name TEXT", "level INTEGER"}},
        {"column left out",
         {{"id", "INTEGER", true}},
         false,
         "[DB]Sync failed: column [name] has removed from DB [items]",
         {"id INTEGER", "name TEXT"}},
        {"type changed",
         {{"id", "INTEGER", true}, {"name", "BLOB", false}},
         false,
         "[DB]Sync failed: column [name] has changed from [TEXT] to [BLOB] in DB [items]",
         {"id INTEGER", "name TEXT"}},
        {"new primary column",
         {{"id", "INTEGER", true}, {"name", "TEXT", false}, {"zone", "INTEGER", true}},
         false,
         "[DB]Sync failed: new column [zone] should not be primary in DB [items]",
         {"id INTEGER", "name TEXT"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh table, as an earlier one may have added a column such as
        // level.
        ASSERT_EQ(db_->Execute("DROP TABLE IF EXISTS items"), 0);
        ASSERT_TRUE(db_->CreateTable("items", kItems));
        EXPECT_EQ(db_->SyncTable("items", c.wanted), c.ok);
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged));
        }
        EXPECT_EQ(ColumnsOf("items"), c.after);
    }
}

TEST_F(SQLiteDatabaseTest, SyncTableCreatesAMissingTableAndQuotesItsName) {
    ASSERT_TRUE(db_->Open());
    EXPECT_TRUE(db_->SyncTable("items", kItems));
    EXPECT_EQ(ColumnsOf("items"), (std::vector<std::string>{"id INTEGER", "name TEXT"}));
    // Spliced into the query unquoted, this name would read the columns of items.
    EXPECT_FALSE(db_->SyncTable("x' OR m.name = 'items", {{"id", "INTEGER", true}}));
    // Reading the columns of items would have logged that name was removed. Instead the lookup
    // finds no table, and the attempt to create one fails on the odd name.
    EXPECT_EQ(CountLogged("[DB]Sync failed"), 0);
    EXPECT_TRUE(Logged("[DB]Execute command failed"));
}

TEST_F(SQLiteDatabaseTest, AFailedAddColumnIsReported) {
    ASSERT_TRUE(db_->Open());
    ASSERT_TRUE(db_->CreateTable("items", kItems));
    // SQLite cannot add a UNIQUE column to an existing table. The constraint is hidden in the type
    // text, so the column passes the sync's own checks and fails in ALTER TABLE.
    EXPECT_FALSE(db_->SyncTable(
        "items", {{"id", "INTEGER", true}, {"name", "TEXT", false}, {"x", "INT UNIQUE", false}}));
    EXPECT_TRUE(Logged("[DB]Sync failed: add column [x] with type [INT UNIQUE] failed in DB [items]"));
}

}  // namespace
}  // namespace SQLiteHelper
