// The cost of the saved state beside raw SQLite on the same schema.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/prefs.h"
#include "engine/sqlite_schema.h"

namespace {

std::string temp_store_path(const char* tag) {
  auto p =
      std::filesystem::temp_directory_path() / (std::string("truckgame-bench-") + tag + ".sqlite3");
  for (const char* suffix : {"", "-wal", "-shm", ".lock"})
    std::filesystem::remove(p.string() + suffix);
  return p.string();
}

// Bare sqlite3 on exactly the store's table, pragmas, statements and per-call steps (bind, step,
// reset, clear the bindings): what the store costs beyond this is the store's own.
struct RawDb {
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* get = nullptr;
  explicit RawDb(const std::string& path) {
    using namespace engine::store_sql;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    for (const char* sql : {kSafetyPragmas, kJournalPragma, kSyncPragma, kCreateTable})
      sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_prepare_v3(db, kSet, -1, SQLITE_PREPARE_PERSISTENT, &put, nullptr);
    sqlite3_prepare_v3(db, kGet, -1, SQLITE_PREPARE_PERSISTENT, &get, nullptr);
  }
  ~RawDb() {
    sqlite3_finalize(put);
    sqlite3_finalize(get);
    sqlite3_close(db);
  }
  void set(std::string_view k, std::int32_t v) {
    sqlite3_bind_text64(put, 1, k.data(), k.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(put, 2, engine::store_sql::kTypeInt);
    sqlite3_bind_int(put, 3, v);
    sqlite3_step(put);
    sqlite3_reset(put);
    sqlite3_clear_bindings(put);
  }
  std::int32_t read(std::string_view k, std::int32_t def) {
    sqlite3_bind_text64(get, 1, k.data(), k.size(), SQLITE_STATIC, SQLITE_UTF8);
    std::int32_t v = def;
    if (sqlite3_step(get) == SQLITE_ROW && sqlite3_column_type(get, 0) == SQLITE_INTEGER &&
        sqlite3_column_int64(get, 0) == engine::store_sql::kTypeInt &&
        sqlite3_column_type(get, 1) == SQLITE_INTEGER) {
      const sqlite3_int64 x = sqlite3_column_int64(get, 1);
      if (x >= INT32_MIN && x <= INT32_MAX) v = static_cast<std::int32_t>(x);
    }
    sqlite3_reset(get);
    sqlite3_clear_bindings(get);
    return v;
  }
};

// The store and its bare baseline in the same loop, batch by batch in alternating order, so that
// both see the same machine, heap and file system; the row's time is the store's for a batch of
// 64, store_ns and baseline_ns are per call, and x_baseline is the store's time over the
// baseline's.
template <class StoreOp, class RawOp>
void store_beside_raw(benchmark::State& state, StoreOp&& store_op, RawOp&& raw_op) {
  constexpr int kBatch = 64;
  double store_s = 0, raw_s = 0;
  bool store_first = true;
  for (auto _ : state) {
    const auto timed = [](auto& op) {
      const auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < kBatch; ++i) op();
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    double s, r;
    if (store_first) {
      s = timed(store_op);
      r = timed(raw_op);
    } else {
      r = timed(raw_op);
      s = timed(store_op);
    }
    store_first = !store_first;
    store_s += s;
    raw_s += r;
    state.SetIterationTime(s);
  }
  const double ops = static_cast<double>(state.iterations()) * kBatch;
  state.counters["store_ns"] = 1e9 * store_s / ops;
  state.counters["baseline_ns"] = 1e9 * raw_s / ops;
  state.counters["x_baseline"] = raw_s > 0 ? store_s / raw_s : 0;
}

void BM_StoreSetInt(benchmark::State& state) {
  auto opened = engine::open_sqlite_store(temp_store_path("set"));
  if (!opened) return state.SkipWithError(opened.message().c_str());
  RawDb raw(temp_store_path("rawset"));
  std::int32_t v = 0, w = 0;
  store_beside_raw(
      state, [&] { (*opened)->set_int("TotalCoins", ++v); }, [&] { raw.set("TotalCoins", ++w); });
  state.SetLabel("store: write-through set of one int, beside bare sqlite3 on the same schema");
}
BENCHMARK(BM_StoreSetInt)->UseManualTime()->MinTime(0.5);

void BM_StoreGetInt(benchmark::State& state) {
  auto opened = engine::open_sqlite_store(temp_store_path("get"));
  if (!opened) return state.SkipWithError(opened.message().c_str());
  RawDb raw(temp_store_path("rawget"));
  (*opened)->set_int("TotalCoins", 1234);
  raw.set("TotalCoins", 1234);
  store_beside_raw(
      state, [&] { benchmark::DoNotOptimize((*opened)->get_int("TotalCoins")); },
      [&] { benchmark::DoNotOptimize(raw.read("TotalCoins", 0)); });
  state.SetLabel("store: get of one int, beside bare sqlite3 on the same schema");
}
BENCHMARK(BM_StoreGetInt)->UseManualTime()->MinTime(0.5);

}  // namespace
