// The facade's files against the real sqlcipher tool, and what Open does with files it cannot read.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "shell/startup/PackageSettings.h"
#include "shell/storage/SQLiteCommand.h"
#include "shell/storage/SQLiteConnection.h"
#include "shell/storage/SQLiteDatabase.h"
#include "tests/storage/StorageFixture.h"
#include "tests/storage/Subprocess.h"

namespace SQLiteHelper {
namespace {

using vantle::test::ProcessResult;
using vantle::test::RunProcess;

// Taken from the current package settings, so the tool is given the key that the facade's files
// are expected to use.
const std::string& GameKey() {
    return PackageSettings::Current().storage.fileCipherKey;
}

// The tool reads the key from its script on stdin, never from its command line.
ProcessResult Sqlcipher(const std::string& path, const std::string& key, const std::string& script) {
    return RunProcess({"sqlcipher", "-batch", path},
                      "PRAGMA key = " + SQLiteConnection::Quote(key) + ";\n" + script);
}

class SqlcipherPeerTest : public vantle::test::StorageFixture {
protected:
    std::unique_ptr<SQLiteDatabase> db_ = SQLiteDatabase::Create("player.db");
};

TEST_F(SqlcipherPeerTest, TheToolReadsOurFileWithTheKey) {
    ASSERT_TRUE(db_->Open());
    ASSERT_TRUE(db_->CreateTable("items", {{"id", "INTEGER", true}, {"name", "TEXT", false}}));
    ASSERT_EQ(db_->Execute("INSERT INTO items VALUES (1, 'sword'), (2, 'shield')"), 0);
    // Closed first, so that the tool reads a finished file that no connection still holds.
    db_->Close();

    const ProcessResult read =
        Sqlcipher(db_->DatabasePath(), GameKey(), "SELECT id, name FROM items ORDER BY id;\n");
    EXPECT_EQ(read.exitCode, 0) << read.err;
    // The tool's default list output puts a bar between columns and each row on its own line.
    EXPECT_EQ(read.out, "1|sword\n2|shield\n");
    const ProcessResult wrong =
        Sqlcipher(db_->DatabasePath(), "another key", "SELECT count(*) FROM items;\n");
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_NE(wrong.err.find("file is encrypted or is not a database"), std::string::npos) << wrong.err;
}

TEST_F(SqlcipherPeerTest, AFileUnderAnotherKeyIsDiscardedAndReopenedEmpty) {
    // The tool creates the file before the facade first opens it, so Open() meets a foreign
    // database at its own path.
    const ProcessResult made = Sqlcipher(db_->DatabasePath(), "another key",
                                         "CREATE TABLE items (id INTEGER); INSERT INTO items VALUES (7);\n");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    ASSERT_GT(db_->fileSize(), 0);

    // This call discards the file but does not try again: it returns false, and the caller has to
    // call Open() a second time to get an empty database.
    EXPECT_FALSE(db_->Open());
    EXPECT_TRUE(Logged("[DB]Open database failed: file is encrypted or is not a database"));
    EXPECT_FALSE(std::filesystem::exists(db_->DatabasePath()));
    EXPECT_FALSE(db_->IsOpen());

    ASSERT_TRUE(db_->Open());
    QueryData* tables = db_->Query("SELECT count(*) FROM sqlite_master");
    EXPECT_EQ(tables->GetData(0, 0), SQLiteValue(std::int64_t{0}));
    tables->Release();
    db_->Close();
    // Reading the new file with the game key shows that it was created under that key and not
    // under the old one.
    const ProcessResult read =
        Sqlcipher(db_->DatabasePath(), GameKey(), "SELECT count(*) FROM sqlite_master;\n");
    EXPECT_EQ(read.out, "0\n") << read.err;
}

// A locked database answers "database is locked" at the first read: the player's file must survive that.
TEST_F(SqlcipherPeerTest, OtherOpenFailuresKeepTheFile) {
    ASSERT_TRUE(db_->Open());
    ASSERT_EQ(db_->Execute("CREATE TABLE items (id INTEGER)"), 0);
    ASSERT_EQ(db_->Execute("INSERT INTO items VALUES (1)"), 0);
    db_->Close();
    {
        // A second connection with the right key takes the exclusive lock, so Open() fails for a
        // reason other than the key. Leaving the scope closes it, which frees the file for the
        // next Open().
        SQLiteConnection holder(db_->DatabasePath(), GameKey());
        SQLiteCommand::Create(&holder, "BEGIN EXCLUSIVE")->ExecuteNonQuery();
        EXPECT_FALSE(db_->Open());
        EXPECT_TRUE(Logged("[DB]Open database failed: database is locked"));
        EXPECT_TRUE(std::filesystem::exists(db_->DatabasePath()));
        holder.Rollback();
    }
    ASSERT_TRUE(db_->Open());
    QueryData* rows = db_->Query("SELECT count(*) FROM items");
    EXPECT_EQ(rows->Error, 0);
    // The stored row is still there, so the original file survived and was not replaced by an
    // empty one.
    EXPECT_EQ(rows->GetData(0, 0), SQLiteValue(std::int64_t{1}));
    rows->Release();
}

}  // namespace
}  // namespace SQLiteHelper
