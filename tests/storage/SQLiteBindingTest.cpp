// The binding layer over SQLCipher: connections, commands, the parameter kinds and the pools.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "shell/storage/QueryData.h"
#include "shell/storage/SQLiteCommand.h"
#include "shell/storage/SQLiteConnection.h"
#include "shell/storage/SQLiteException.h"
#include "shell/storage/SQLiteParameterKinds.h"
#include "shell/storage/StorageErrors.h"
#include "tests/support/TempDir.h"

namespace SQLiteHelper {
namespace {

using vantle::test::TempDir;

// A raw 32-byte key skips SQLCipher's key derivation, which keeps these tests fast.
SQLiteConfig RawKeyConfig(const std::string& path) {
    return SQLiteConfig(path, false, Bytes(32, 0x5A), nullptr, nullptr, std::nullopt);
}

class SQLiteBindingTest : public testing::Test {
protected:
    // Path() already reads temp_ here, which works because temp_ is declared before conn_. Members
    // are destroyed in reverse order, so the connection also closes before the folder object goes
    // away.
    SQLiteBindingTest() : conn_(std::make_unique<SQLiteConnection>(RawKeyConfig(Path("binding.db")))) {}

    std::string Path(const char* name) const { return (temp_ / name).string(); }
    SQLiteCommand* Command(std::string_view sql) { return SQLiteCommand::Create(conn_.get(), sql); }
    // The helpers drop the command pointer after running it and never release it themselves.
    // Running a command hands it back to its pool, so a test that keeps the pointer may look at
    // its pool state but must not run it again.
    int Exec(std::string_view sql) { return Command(sql)->ExecuteNonQuery(); }
    SQLiteValue Scalar(std::string_view sql) { return Command(sql)->ExecuteScalar(); }

    TempDir temp_;
    std::unique_ptr<SQLiteConnection> conn_;
};

// Hands back a copy of the exception so that a test can check both code and text. If nothing is
// thrown, the failure is recorded and an OK result returned, which also fails the caller's check
// for an error code. Exceptions of other types pass through to the test framework.
template <typename F>
SQLiteException CatchSQLite(F&& run) {
    try {
        run();
    } catch (const SQLiteException& e) {
        return e;
    }
    ADD_FAILURE() << "no SQLiteException";
    return SQLiteException(Result::OK, "");
}

TEST_F(SQLiteBindingTest, EveryParameterKindBindsItsValue) {
    // Without a declared type the column has no affinity that converts values, so typeof(x)
    // reports the storage class that was really bound.
    Exec("CREATE TABLE v (x)");
    struct Case {
        const char* what;
        std::function<void(SQLiteCommand&)> bind;
        const char* type;
        // The value expected back, in the type SQLite reads it as: an int32 of -5 returns as a
        // 64-bit -5, and both null text and null blob return as monostate.
        SQLiteValue stored;
    };
    const Case cases[] = {
        {"null", [](SQLiteCommand& c) { c.BindNullParameter(":x"); }, "null", std::monostate{}},
        {"int32", [](SQLiteCommand& c) { c.BindInt32Parameter(":x", -5); }, "integer", std::int64_t{-5}},
        {"int64", [](SQLiteCommand& c) { c.BindInt64Parameter(":x", std::int64_t{1} << 40); }, "integer",
         std::int64_t{1} << 40},
        {"real", [](SQLiteCommand& c) { c.BindRealParameter(":x", 2.5); }, "real", 2.5},
        {"text", [](SQLiteCommand& c) { c.BindTextParameter(":x", "h\xC3\xA9llo"); }, "text",
         std::string("h\xC3\xA9llo")},
        {"null text", [](SQLiteCommand& c) { c.BindTextParameter(":x", std::nullopt); }, "null",
         std::monostate{}},
        {"text with NUL", [](SQLiteCommand& c) { c.BindTextParameter(":x", std::string("a\0b", 3)); }, "text",
         std::string("a\0b", 3)},
        {"blob",
         [](SQLiteCommand& c) {
             // The zero byte in the middle shows that the length travels with the data; four bytes
             // must come back, not two.
             c.BindBlobParameter(":x", Bytes{1, 2, 0, 3});
         },
         "blob", Bytes{1, 2, 0, 3}},
        {"empty blob", [](SQLiteCommand& c) { c.BindBlobParameter(":x", Bytes{}); }, "blob", Bytes{}},
        {"null blob", [](SQLiteCommand& c) { c.BindBlobParameter(":x", std::nullopt); }, "null",
         std::monostate{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves the row of the current case as the sole row, so the two scalar reads below cannot
        // pick up an earlier value.
        Exec("DELETE FROM v");
        SQLiteCommand* insert = Command("INSERT INTO v (x) VALUES (:x)");
        c.bind(*insert);
        EXPECT_EQ(insert->ExecuteNonQuery(), 1);
        EXPECT_EQ(Scalar("SELECT typeof(x) FROM v"), SQLiteValue(std::string(c.type)));
        EXPECT_EQ(Scalar("SELECT x FROM v"), c.stored);
    }
}

TEST_F(SQLiteBindingTest, ParameterNamesMatchTheStatement) {
    Exec("CREATE TABLE v (x)");
    SQLiteCommand* ignored = Command("INSERT INTO v (x) VALUES (@x)");
    // A name the statement does not contain is skipped without an error, and the 7 bound to @x is
    // still stored.
    ignored->BindInt32Parameter("@absent", 1);
    ignored->BindInt32Parameter("@x", 7);
    EXPECT_EQ(ignored->ExecuteNonQuery(), 1);
    EXPECT_EQ(Scalar("SELECT x FROM v"), SQLiteValue(std::int64_t{7}));

    SQLiteCommand* twice = Command("INSERT INTO v (x) VALUES (@x)");
    twice->BindInt32Parameter("@x", 1);
    // Binding the same name twice is accepted at this point; the conflict surfaces when the
    // command runs, and the command still goes back to its pool.
    twice->BindInt32Parameter("@x", 2);
    const SQLiteException e = CatchSQLite([&] { twice->ExecuteNonQuery(); });
    EXPECT_EQ(e.result(), Result::Misuse);
    EXPECT_STREQ(e.what(), "Conflict binding index for SQLiteParameter");
    EXPECT_TRUE(twice->isPooled());
}

TEST_F(SQLiteBindingTest, NonQueryCountsOnlyAnOkRowAsDone) {
    // A statement that returns a row is normally refused with Result::Row. The text 'ok' is the
    // exception and gives 0; the comparison is case-sensitive, as 'OK' below is refused.
    EXPECT_EQ(Exec("SELECT 'ok'"), 0);
    for (const char* sql : {"SELECT 1", "SELECT 'OK'", "SELECT NULL"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(CatchSQLite([&] { Exec(sql); }).result(), Result::Row);
    }
    EXPECT_EQ(CatchSQLite([&] { Exec("SELEC 1"); }).result(), Result::Error);
    // Text holding nothing but a comment compiles to no statement at all, which is reported as
    // Misuse and not as a syntax error.
    EXPECT_EQ(CatchSQLite([&] { Exec("  -- nothing"); }).result(), Result::Misuse);
}

TEST_F(SQLiteBindingTest, ScalarAndQueryResults) {
    Exec("CREATE TABLE items (id INTEGER, name TEXT)");
    QueryData* empty = Command("SELECT id, name FROM items")->ExecuteQuery();
    // Column names belong to the statement, not to its rows, so they are filled in even for an
    // empty table.
    EXPECT_EQ(empty->Names, (std::vector<std::string>{"id", "name"}));
    EXPECT_EQ(empty->Rows, 0);
    empty->Release();
    // No row yields the same monostate as a stored NULL, so a caller of ExecuteScalar cannot tell
    // the two apart.
    EXPECT_EQ(Scalar("SELECT name FROM items"), SQLiteValue(std::monostate{}));

    Exec("INSERT INTO items VALUES (1, 'a'), (2, NULL)");
    QueryData* rows = Command("SELECT id, name FROM items ORDER BY id")->ExecuteQuery();
    ASSERT_EQ(rows->Rows, 2);
    EXPECT_EQ(rows->GetData(0, 1), SQLiteValue(std::string("a")));
    EXPECT_EQ(rows->GetData(1, 0), SQLiteValue(std::int64_t{2}));
    EXPECT_EQ(rows->GetData(1, 1), SQLiteValue(std::monostate{}));
    // GetData takes row, then column, both from zero. With two rows and two columns the index 2 is
    // the first one outside in either direction.
    EXPECT_THROW(rows->GetData(2, 0), std::out_of_range);
    EXPECT_THROW(rows->GetData(0, 2), std::out_of_range);
    rows->Release();
    EXPECT_EQ(Scalar("SELECT count(*) FROM items"), SQLiteValue(std::int64_t{2}));
}

TEST_F(SQLiteBindingTest, FailedQueryReleasesCommandParametersAndResult) {
    SQLiteCommand* command = Command("SELECT * FROM missing WHERE id = :id");
    // Created by hand, not through BindInt32Parameter, so that the pointer is at hand for the
    // checks after the failure.
    SQLiteInt32Parameter* id = SQLiteInt32Parameter::Create(":id", 3);
    command->BindParameter(id);
    // The missing table is reported when the command runs, not when it is created. The parameter
    // must be released together with the command although the query never produced a result.
    EXPECT_EQ(CatchSQLite([&] { command->ExecuteQuery(); }).result(), Result::Error);
    EXPECT_TRUE(command->isPooled());
    EXPECT_TRUE(id->isPooled());
    // Releasing also clears the name, so the next user of the pooled object does not inherit
    // ":id".
    EXPECT_TRUE(id->Name.empty());
}

TEST_F(SQLiteBindingTest, ASecondReleaseDoesNotEnterThePoolAgain) {
    SQLiteCommand* command = Command("SELECT 1");
    command->Release();
    // The generation stays the same over the second Release(), which shows that the call was
    // ignored and not counted as another return to the pool.
    const std::uint32_t generation = command->poolGeneration();
    command->Release();
    EXPECT_EQ(command->poolGeneration(), generation);
    // Had the object entered the pool twice, these two calls would hand out one pointer to two
    // owners. The parameter and QueryData checks below use the same trick.
    SQLiteCommand* first = Command("SELECT 1");
    SQLiteCommand* second = Command("SELECT 2");
    EXPECT_NE(first, second);
    first->Release();
    second->Release();

    SQLiteTextParameter* text = SQLiteTextParameter::Create(":t", "x");
    text->Release();
    text->Release();
    SQLiteTextParameter* a = SQLiteTextParameter::Create(":a", "a");
    SQLiteTextParameter* b = SQLiteTextParameter::Create(":b", "b");
    EXPECT_NE(a, b);
    a->Release();
    b->Release();
    SQLiteCommand* holder = Command("SELECT :a");
    // A parameter that lies in the pool may be handed to someone else at any time, so a command
    // refuses to take it. The holder is never run and therefore has to be released by hand.
    EXPECT_THROW(holder->BindParameter(a), InvalidOperationException);
    holder->Release();

    QueryData* data = QueryData::Create();
    data->Release();
    data->Release();
    QueryData* c = QueryData::Create();
    QueryData* d = QueryData::Create();
    EXPECT_NE(c, d);
    c->Release();
    d->Release();
}

TEST_F(SQLiteBindingTest, ACommandOutlivingItsConnectionFailsCleanly) {
    SQLiteCommand* command = Command("SELECT 1");
    // Destroying the connection clears the command's link to it, so the later call meets a null
    // connection and throws instead of following a dangling pointer. The command returns to its
    // pool even then.
    conn_.reset();
    EXPECT_EQ(command->Connection(), nullptr);
    EXPECT_THROW(command->ExecuteScalar(), InvalidOperationException);
    EXPECT_TRUE(command->isPooled());
}

TEST_F(SQLiteBindingTest, TransactionsRefuseNestingAndStrayCommits) {
    try {
        conn_->Commit();
        ADD_FAILURE() << "commit without a transaction";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Never begin a transaction");
    }
    conn_->BeginTransaction();
    try {
        conn_->BeginTransaction();
        ADD_FAILURE() << "nested transaction";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Cannot begin a transaction while already in a transaction.");
    }
    // The refused second begin leaves the first transaction open, which is why this rollback still
    // finds something to undo.
    EXPECT_TRUE(conn_->Rollback());
    // Outside a transaction Rollback() answers false where Commit() throws, so cleanup code can
    // call it without knowing the state.
    EXPECT_FALSE(conn_->Rollback()) << "nothing left to roll back";
    conn_->BeginTransaction();
    Exec("CREATE TABLE t (x)");
    conn_->Commit();
    EXPECT_EQ(Scalar("SELECT count(*) FROM sqlite_master"), SQLiteValue(std::int64_t{1}));
}

TEST_F(SQLiteBindingTest, KeysAreQuotedAndChecked) {
    // A missing text becomes the bare keyword NULL and an empty one a pair of quotes. Quotes
    // inside the text are doubled, so it's cannot end the literal early.
    EXPECT_EQ(SQLiteConnection::Quote(std::nullopt), "NULL");
    EXPECT_EQ(SQLiteConnection::Quote(""), "''");
    EXPECT_EQ(SQLiteConnection::Quote("it's"), "'it''s'");

    try {
        conn_->SetKey(Bytes(31, 1));
        ADD_FAILURE() << "31-byte key";
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Key must be 32 bytes (256-bit)");
        EXPECT_EQ(e.paramName(), "key");
    }
    try {
        // The typed empty optional stands for a missing text key, which is reported as a null
        // argument and not as a key of the wrong length.
        conn_->SetKey(std::optional<std::string>());
        ADD_FAILURE() << "null key";
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.paramName(), "key");
    }
}

// A wrong key passes the key pragma; SQLCipher reports it at the first read.
TEST_F(SQLiteBindingTest, TextKeyWithAQuoteOpensItsFileAndNoOther) {
    const std::string path = Path("quoted.db");
    {
        // The inner scope closes the writer before the same file is opened again.
        SQLiteConnection writer(path, "it's");
        SQLiteCommand::Create(&writer, "CREATE TABLE t (x)")->ExecuteNonQuery();
    }
    SQLiteConnection reader(path, "it's");
    EXPECT_EQ(SQLiteCommand::Create(&reader, "SELECT count(*) FROM sqlite_master")->ExecuteScalar(),
              SQLiteValue(std::int64_t{1}));
    SQLiteConnection wrong(path, "its");
    const SQLiteException e = CatchSQLite(
        [&] { SQLiteCommand::Create(&wrong, "SELECT count(*) FROM sqlite_master")->ExecuteScalar(); });
    EXPECT_EQ(e.result(), Result::NonDBFile);
    EXPECT_STREQ(e.what(), "file is encrypted or is not a database");
}

TEST_F(SQLiteBindingTest, OpenFailuresSayWhy) {
    try {
        SQLiteConnection none(SQLiteConfig(""));
        ADD_FAILURE() << "no path";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "DatabasePath must be specified");
    }
    // SQLite creates a missing file but not a missing folder, so this open has to fail.
    const std::string path = Path("missing/folder.db");
    const SQLiteException e = CatchSQLite([&] { SQLiteConnection missing(RawKeyConfig(path)); });
    EXPECT_EQ(e.result(), Result::CannotOpen);
    EXPECT_EQ(std::string(e.what()), "Could not open database file: " + path + " (CannotOpen)");

    conn_->Dispose(true);
    // The second call finds nothing left to close and must not throw.
    conn_->Dispose(true);
    EXPECT_FALSE(conn_->IsOpen());
}

TEST(SQLiteConfigTest, UniqueKeyAndDateStyle) {
    // The key is the path, an underscore and the open flags as eight hex digits. The default is
    // ReadWrite (2) plus Create (4), hence 00000006; ReadOnly (1) plus SharedCache (0x20000) gives
    // 00020001.
    EXPECT_EQ(SQLiteConfig("/d/game.db").UniqueKey(), "/d/game.db_00000006");
    const SQLiteConfig readOnly("/d/game.db", SQLiteOpenFlags::ReadOnly | SQLiteOpenFlags::SharedCache, true,
                                SQLiteKey{}, nullptr, nullptr, std::nullopt, "o");
    EXPECT_EQ(readOnly.UniqueKey(), "/d/game.db_00020001");
    // The "o" format passed as the last argument selects RoundtripKind; without it the style stays
    // None.
    EXPECT_EQ(readOnly.DateTimeStyle(), DateTimeStyles::RoundtripKind);
    EXPECT_EQ(SQLiteConfig("/d/game.db").DateTimeStyle(), DateTimeStyles::None);
    // Extended codes keep the primary code in the low byte and the detail above it: 266 is 10 + 1
    // * 256, and 2067 is 19 + 8 * 256.
    static_assert(static_cast<int>(ExtendedResult::IOErrorRead) == 266);
    static_assert(static_cast<int>(ExtendedResult::ConstraintUnique) == 2067);
}

}  // namespace
}  // namespace SQLiteHelper
