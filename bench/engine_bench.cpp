// The cost of the saved state beside raw SQLite on the same schema.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/prefs.h"

namespace {

std::string temp_store_path(const char* tag) {
  auto p = std::filesystem::temp_directory_path() / (std::string("truckgame-bench-") + tag + ".sqlite3");
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(p.string() + suffix);
  return p.string();
}

void BM_PrefsSetInt(benchmark::State& state) {
  auto opened = engine::open_sqlite_store(temp_store_path("set"));
  std::int32_t v = 0;
  for (auto _ : state) opened.store->set_int("TotalCoins", ++v);
  state.SetLabel("our store: durable set of one int");
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsGetInt(benchmark::State& state) {
  auto opened = engine::open_sqlite_store(temp_store_path("get"));
  opened.store->set_int("TotalCoins", 1234);
  for (auto _ : state) benchmark::DoNotOptimize(opened.store->get_int("TotalCoins"));
  state.SetLabel("our store: get of one int");
}
BENCHMARK(BM_PrefsGetInt);

// Raw sqlite3 with the same pragmas and a prepared upsert/select: the floor our store sits on.
struct RawDb {
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* get = nullptr;
  explicit RawDb(const std::string& path) {
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type INTEGER, ival INTEGER,"
                     " fval REAL, sval TEXT);", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO kv(key,type,ival) VALUES(?1,0,?2) ON CONFLICT(key) DO UPDATE SET"
                           " type=0, ival=?2", -1, &put, nullptr);
    sqlite3_prepare_v2(db, "SELECT type, ival FROM kv WHERE key=?1", -1, &get, nullptr);
  }
  ~RawDb() {
    sqlite3_finalize(put);
    sqlite3_finalize(get);
    sqlite3_close(db);
  }
  void set(const char* k, int v) {
    sqlite3_bind_text(put, 1, k, -1, SQLITE_STATIC);
    sqlite3_bind_int(put, 2, v);
    sqlite3_step(put);
    sqlite3_reset(put);
  }
  int read(const char* k) {
    sqlite3_bind_text(get, 1, k, -1, SQLITE_STATIC);
    int v = 0;
    if (sqlite3_step(get) == SQLITE_ROW && sqlite3_column_int(get, 0) == 0) v = sqlite3_column_int(get, 1);
    sqlite3_reset(get);
    return v;
  }
};

void BM_RawSqliteSetInt(benchmark::State& state) {
  RawDb db(temp_store_path("rawset"));
  int v = 0;
  for (auto _ : state) db.set("TotalCoins", ++v);
  state.SetLabel("raw sqlite3: same upsert, same pragmas");
}
BENCHMARK(BM_RawSqliteSetInt);

void BM_RawSqliteGetInt(benchmark::State& state) {
  RawDb db(temp_store_path("rawget"));
  db.set("TotalCoins", 1234);
  for (auto _ : state) benchmark::DoNotOptimize(db.read("TotalCoins"));
  state.SetLabel("raw sqlite3: same select");
}
BENCHMARK(BM_RawSqliteGetInt);

}  // namespace
