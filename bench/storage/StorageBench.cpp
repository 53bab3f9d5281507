// The facade against the raw SQLCipher C interface doing the same work, heap allocations of a warm
// command, and the text cipher over 1 MB beside OpenSSL's DES on the same data.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/netlib/CountingNew.h"
#include "engine/core/Runtime.h"
#include "shell/startup/PackageSettings.h"
#include "shell/storage/EncryptionHandler.h"
#include "shell/storage/SQLiteConnection.h"
#include "shell/storage/SQLiteDatabase.h"

namespace {

// Rows inserted per iteration; the rows/s counters are computed from it as well.
constexpr int kRows = 100000;
constexpr const char* kInsert = "INSERT INTO items (id, name) VALUES (:id, :name)";

// A running engine on a fresh writable folder, for the facade's paths.
class BenchEngine {
public:
    BenchEngine() {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/vantle-storage-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("no temp folder");
        folder_ = pattern;
        Engine::RuntimeOptions options;
        options.persistentDataPath = folder_;
        runtime_ = std::make_unique<Engine::Runtime>(std::move(options));
    }
    ~BenchEngine() {
        // The runtime goes first, so that it is destroyed while its data folder still exists.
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

// Gives every iteration an empty table, since each one inserts the same ids from 0 to kRows - 1
// again.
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
        // Creating, binding and queuing the commands is timed together with the transaction; only
        // the table reset above is left out.
        for (int row = 0; row < kRows; ++row) {
            SQLiteHelper::SQLiteCommand* insert = db->CreateCommand(kInsert);
            insert->BindInt64Parameter(":id", row);
            insert->BindTextParameter(":name", NameOf(row));
            db->QueueCommand(insert);
        }
        if (db->Transaction() != 0) state.SkipWithError("transaction failed");
    }
    // This counter kind multiplies the value by the iteration count and divides by the elapsed
    // time: 5 iterations of 100000 rows in 2 seconds show as 250000 rows/s.
    state.counters["rows/s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
    db->Close();
}

// What the facade has to do per row, written straight against the C interface of the same library.
void RawInsertRow(sqlite3* db, int row) {
    sqlite3_stmt* stmt = nullptr;
    // The statement is prepared and finalized for each row, so parsing the SQL is part of the
    // measured cost.
    sqlite3_prepare_v2(db, kInsert, -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, sqlite3_bind_parameter_index(stmt, ":id"), row);
    const std::string name = NameOf(row);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so that copy is measured too.
    sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, ":name"), name.data(),
                      static_cast<int>(name.size()), SQLITE_TRANSIENT);
    // An insert yields no rows, so SQLITE_DONE is the only result that means success.
    if (sqlite3_step(stmt) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
}

// The database is opened and reset through the facade, so both insert benchmarks start from the
// same kind of connection and table; only the timed part goes straight to the handle.
void BM_RawTransactionInserts(benchmark::State& state) {
    BenchEngine engine;
    auto db = SQLiteHelper::SQLiteDatabase::Create("raw.db");
    if (!db->Open()) state.SkipWithError("cannot open the database");
    sqlite3* handle = db->Connection()->Handle();
    for (auto _ : state) {
        state.PauseTiming();
        ResetTable(*db);
        state.ResumeTiming();
        // One explicit transaction spans all rows; without it every insert would commit on its
        // own.
        sqlite3_exec(handle, "begin transaction", nullptr, nullptr, nullptr);
        for (int row = 0; row < kRows; ++row) RawInsertRow(handle, row);
        sqlite3_exec(handle, "commit", nullptr, nullptr, nullptr);
    }
    state.counters["rows/s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
    db->Close();
}

std::string Megabyte() {
    std::string text(1 << 20, '\0');
    // Repeats the alphabet: index 25 gives 'z' and index 26 gives 'a' again. The length, 1048576,
    // is a multiple of 8, which the unpadded DES benchmark relies on.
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
    // The input is encrypted once before the timing starts, and throughput is counted in bytes of
    // cipher text, not of the text that comes out.
    const std::string cipher = EncryptionHandler::Encrypt(Megabyte());
    for (auto _ : state) benchmark::DoNotOptimize(EncryptionHandler::Decrypt(cipher));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(cipher.size()));
}

// One small command over and over on an open database, as scripts run them (each commits, so each
// waits for the disk: few iterations). After the first rounds
// have warmed the pools, every heap allocation left is per command.
void BM_WarmSqlCommand(benchmark::State& state) {
    BenchEngine engine;
    auto db = SQLiteHelper::SQLiteDatabase::Create("warm.db");
    if (!db->Open()) state.SkipWithError("cannot open the database");
    ResetTable(*db);
    db->Execute("INSERT INTO items (id, name) VALUES (1, 'one')");
    // Moves the id of the single row from value to value + 1, so each call must be given the id
    // the previous call left. The first call turns 1 into 2, and after the 100 warm-up calls the
    // row has id 101.
    auto run = [&db](std::int64_t value) {
        SQLiteHelper::SQLiteCommand* update = db->CreateCommand("UPDATE items SET id = :id WHERE id = :old");
        update->BindInt64Parameter(":id", value + 1);
        update->BindInt64Parameter(":old", value);
        update->ExecuteNonQuery();
        update->Release();
    };
    std::int64_t value = 1;
    for (int warm = 0; warm < 100; ++warm) run(value++);
    // Read after the warm-up, so only allocations made from here on are divided by the iterations:
    // 600 more over 200 iterations would give 3 per command.
    const std::int64_t before = allocations.load();
    for (auto _ : state) run(value++);
    state.counters["allocs_per_command"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    db->Close();
}

void BM_RawWarmSqlCommand(benchmark::State& state) {
    BenchEngine engine;
    auto db = SQLiteHelper::SQLiteDatabase::Create("rawwarm.db");
    if (!db->Open()) state.SkipWithError("cannot open the database");
    ResetTable(*db);
    db->Execute("INSERT INTO items (id, name) VALUES (1, 'one')");
    sqlite3* handle = db->Connection()->Handle();
    std::int64_t value = 1;
    const std::int64_t before = allocations.load();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, "UPDATE items SET id = :id WHERE id = :old", -1, &stmt, nullptr);
        // Parameters are bound by position here: SQLite numbers named ones in order of first
        // appearance, so :id is 1 and :old is 2.
        sqlite3_bind_int64(stmt, 1, value + 1);
        sqlite3_bind_int64(stmt, 2, value);
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        ++value;
    }
    state.counters["allocs_per_command"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    db->Close();
}

// OpenSSL's DES in ECB mode over the same megabyte, no padding (the text is whole blocks): the
// cipher EncryptionHandler runs, in the library's tuned form. OpenSSL 3 keeps DES in its legacy
// provider.
void BM_OpenSslDesEncrypt1MB(benchmark::State& state) {
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    // Loading a provider explicitly turns off the automatic loading of the default one, so it has
    // to be loaded by hand as well.
    OSSL_PROVIDER* base = OSSL_PROVIDER_load(nullptr, "default");
    EVP_CIPHER* des = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    if (legacy == nullptr || des == nullptr) {
        state.SkipWithError("OpenSSL's legacy provider (DES) is not available");
        return;
    }
    const std::string text = Megabyte();
    std::string out(text.size() + 8, '\0');
    const unsigned char key[8] = {'1', '2', '3', '4', '5', '6', '7', '8'};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        int written = 0;
        // The context is initialised again for every iteration, so the key setup is timed. Padding
        // is switched off afterwards, as that setting belongs to a context already set up with a
        // cipher. With whole blocks and no padding, the update writes all the output and no final
        // call is needed.
        EVP_EncryptInit_ex2(ctx, des, key, nullptr, nullptr);
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &written,
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    // The context and the cipher come from the providers, so they are freed before those are
    // unloaded.
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(des);
    OSSL_PROVIDER_unload(base);
    OSSL_PROVIDER_unload(legacy);
}

}  // namespace

BENCHMARK(BM_WarmSqlCommand)->Iterations(200);
BENCHMARK(BM_RawWarmSqlCommand)->Iterations(200);
BENCHMARK(BM_OpenSslDesEncrypt1MB)->Unit(benchmark::kMillisecond);
// Five fixed iterations already insert 500000 rows.
BENCHMARK(BM_FacadeTransactionInserts)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawTransactionInserts)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Encrypt1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decrypt1MB)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
