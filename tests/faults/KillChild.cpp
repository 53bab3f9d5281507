// A process that saves one kind of stored data over and over, for the test that kills it with
// SIGKILL at a random moment. "write" saves generation 1, 2, ... and prints "saved N" once a save
// has returned; "check" reads what is stored and prints "stored N", or exits 1 when it is corrupt.
// Every generation stores a payload derived from N, so a torn write cannot pass as whole.
// Arguments: kind (prefs, dict, db, file), data folder, write or check.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Runtime.h"
#include "shell/assets/CDNWriter.h"
#include "shell/storage/SQLiteConnection.h"
#include "shell/storage/SQLiteDatabase.h"
#include "shell/storage/SimpleStringDict.h"

namespace {

std::string PayloadOf(long n) {
    std::string payload;
    while (payload.size() < 20000) payload += std::to_string(n) + ";";
    return payload;
}

void Saved(long n) {
    std::printf("saved %ld\n", n);
    std::fflush(stdout);
}

int Stored(long n) {
    std::printf("stored %ld\n", n);
    return 0;
}

int Prefs(const std::filesystem::path& data, bool write) {
    Engine::PlayerPrefs::Open(data);
    if (!write) {
        const long n = Engine::PlayerPrefs::GetInt("n");
        return n == 0 || Engine::PlayerPrefs::GetString("payload") == PayloadOf(n) ? Stored(n) : 1;
    }
    for (long n = 1;; ++n) {
        Engine::PlayerPrefs::SetInt("n", static_cast<int>(n));
        Engine::PlayerPrefs::SetString("payload", PayloadOf(n));
        if (Engine::PlayerPrefs::Save()) Saved(n);
    }
}

int Dict(bool write) {
    auto dict = SimpleStringDict::Create("kill.dict");
    if (!write) {
        const long n = dict->HasKey("n") ? std::stol(dict->Get("n")) : 0;
        return n == 0 || dict->Get("payload") == PayloadOf(n) ? Stored(n) : 1;
    }
    for (long n = 1;; ++n) {
        dict->Set("n", std::to_string(n));
        dict->Set("payload", PayloadOf(n));
        dict->Serialize();
        Saved(n);
    }
}

long Scalar(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    long value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

int Database(bool write) {
    auto db = SQLiteHelper::SQLiteDatabase::Create("kill.db");
    if (!db->Open()) return 2;
    db->Execute("CREATE TABLE IF NOT EXISTS rows (id INTEGER PRIMARY KEY, payload TEXT)");
    sqlite3* handle = db->Connection()->Handle();
    if (!write) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &stmt, nullptr);
        const bool intact = sqlite3_step(stmt) == SQLITE_ROW &&
                            std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
        sqlite3_finalize(stmt);
        const long last = Scalar(handle, "SELECT coalesce(max(id), 0) FROM rows");
        // A transaction is all or nothing: every generation up to the last is there, whole.
        const bool whole = Scalar(handle, "SELECT count(*) FROM rows") == last &&
                           Scalar(handle, "SELECT count(*) FROM rows WHERE length(payload) < 20000") == 0;
        return intact && whole ? Stored(last) : 1;
    }
    for (long n = Scalar(handle, "SELECT coalesce(max(id), 0) FROM rows") + 1;; n += 2) {
        for (long id : {n, n + 1}) {
            SQLiteHelper::SQLiteCommand* insert = db->CreateCommand("INSERT INTO rows (id, payload) VALUES (:id, :p)");
            insert->BindInt64Parameter(":id", id);
            insert->BindTextParameter(":p", PayloadOf(id));
            db->QueueCommand(insert);
        }
        if (db->Transaction() == 0) Saved(n + 1);
    }
}

int File(Engine::Runtime& runtime, const std::filesystem::path& data, bool write) {
    const std::filesystem::path target = data / "loose" / "file.bin";
    if (!write) {
        std::ifstream in(target, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.empty()) return std::filesystem::exists(target) ? 1 : Stored(0);
        const long n = std::stol(text);
        return text == PayloadOf(n) ? Stored(n) : 1;
    }
    for (long n = 1;; ++n) {
        bool done = false;
        bool ok = false;
        CDNWriter::WriteFileBytesAsync(target.string(), PayloadOf(n), [&](bool success) {
            done = true;
            ok = success;
        });
        while (!done) runtime.Frame();
        if (ok) Saved(n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::string kind = argv[1];
    const std::filesystem::path data = argv[2];
    const bool write = std::string(argv[3]) == "write";
    std::filesystem::create_directories(data / "package");
    Engine::Runtime runtime(Engine::RuntimeOptions{data / "package", data, "com.lumora.vantle", nullptr});
    if (kind == "prefs") return Prefs(data, write);
    if (kind == "dict") return Dict(write);
    if (kind == "db") return Database(write);
    if (kind == "file") return File(runtime, data, write);
    return 2;
}
