// The facade against the raw SQLCipher C interface doing the same work, and the text cipher over 1 MB.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "shell/startup/PackageSettings.h"
#include "shell/storage/EncryptionHandler.h"
#include "shell/storage/SQLiteConnection.h"
#include "shell/storage/SQLiteDatabase.h"

namespace {

constexpr int kRows = 100000;
constexpr const char* kInsert = "INSERT INTO items (id, name) VALUES (:id, :name)";

// A running engine on a fresh writable folder, for the facade's paths.
class BenchEngine {
public:
    BenchEngine() {
        char pattern[] = "/tmp/vantle-storage-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("no temp folder");
        folder_ = pattern;
        Engine::RuntimeOptions options;
        options.persistentDataPath = folder_;
        runtime_ = std::make_unique<Engine::Runtime>(std::move(options));
    }
    ~BenchEngine() {
        runtime_.reset();
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<Engine::Runtime> runtime_;
};

std::string NameOf(int row) {
    return "item-" + std::to_string(row);
}

void ResetTable(SQLiteHelper::SQLiteDatabase& db) {
    db.Execute("DROP TABLE IF EXISTS items");
    db.CreateTable("items", {{"id", "INTEGER", true}, {"name", "TEXT", false}});
}

void BM_FacadeTransactionInserts(benchmark::State& state) {
    BenchEngine engine;
    auto db = SQLiteHelper::SQLiteDatabase::Create("bench.db");
    if (!db->Open()) state.SkipWithError("cannot open the database");
    for (auto _ : state) {
        state.PauseTiming();
        ResetTable(*db);
        state.ResumeTiming();
        for (int row = 0; row < kRows; ++row) {
            SQLiteHelper::SQLiteCommand* insert = db->CreateCommand(kInsert);
            insert->BindInt64Parameter(":id", row);
            insert->BindTextParameter(":name", NameOf(row));
            db->QueueCommand(insert);
        }
        if (db->Transaction() != 0) state.SkipWithError("transaction failed");
    }
    state.counters["rows/s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
    db->Close();
}

// What the facade has to do per row, written straight against the C interface of the same library.
void RawInsertRow(sqlite3* db, int row) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kInsert, -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, sqlite3_bind_parameter_index(stmt, ":id"), row);
    const std::string name = NameOf(row);
    sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, ":name"), name.data(),
                      static_cast<int>(name.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
}

void BM_RawTransactionInserts(benchmark::State& state) {
    BenchEngine engine;
    auto db = SQLiteHelper::SQLiteDatabase::Create("raw.db");
    if (!db->Open()) state.SkipWithError("cannot open the database");
    sqlite3* handle = db->Connection()->Handle();
    for (auto _ : state) {
        state.PauseTiming();
        ResetTable(*db);
        state.ResumeTiming();
        sqlite3_exec(handle, "begin transaction", nullptr, nullptr, nullptr);
        for (int row = 0; row < kRows; ++row) RawInsertRow(handle, row);
        sqlite3_exec(handle, "commit", nullptr, nullptr, nullptr);
    }
    state.counters["rows/s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
    db->Close();
}

std::string Megabyte() {
    std::string text(1 << 20, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

void BM_Encrypt1MB(benchmark::State& state) {
    const std::string text = Megabyte();
    for (auto _ : state) benchmark::DoNotOptimize(EncryptionHandler::Encrypt(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

void BM_Decrypt1MB(benchmark::State& state) {
    const std::string cipher = EncryptionHandler::Encrypt(Megabyte());
    for (auto _ : state) benchmark::DoNotOptimize(EncryptionHandler::Decrypt(cipher));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(cipher.size()));
}

}  // namespace

BENCHMARK(BM_FacadeTransactionInserts)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawTransactionInserts)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Encrypt1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decrypt1MB)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
