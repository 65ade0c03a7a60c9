#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/store_aside.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Row types are the index of the value in PrefValue.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// Another process (a second copy of the game, a sqlite3 shell) may hold the write lock briefly.
constexpr int kBusyTimeoutMs = 500;

// fval has no declared type on purpose: a REAL column stores -0.0 as the integer 0 and loses the
// sign. SQLite cannot hold a NaN at all and stores NULL instead, so a float row with NULL is a NaN.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL CHECK(type IN (0, 1, 2)), ival INTEGER, fval, sval TEXT) WITHOUT ROWID";
constexpr const char* kGetSql = "SELECT type, ival, fval, sval FROM prefs WHERE key = ?1";
constexpr const char* kSetSql =
    "INSERT INTO prefs(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, ival = excluded.ival, "
    "fval = excluded.fval, sval = excluded.sval";
constexpr const char* kListSql = "SELECT key, type, ival, fval, sval FROM prefs ORDER BY key";

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Ends every use of a kept statement: an unreset read would hold the WAL snapshot open, and a
// binding would keep pointing at the caller's (SQLITE_STATIC) text.
class StmtUse {
 public:
  explicit StmtUse(sqlite3_stmt* s) : s_(s) {}
  ~StmtUse() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StmtUse(const StmtUse&) = delete;
  StmtUse& operator=(const StmtUse&) = delete;

 private:
  sqlite3_stmt* s_;
};

// An empty string_view may have a null data(), which SQLite would bind as NULL, not as "".
void bind_text(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text64(s, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

std::string column_string(sqlite3_stmt* s, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

// The value of a row read by kGetSql (columns from `first`), or nothing when it is not well formed.
std::optional<PrefValue> column_value(sqlite3_stmt* s, int first) {
  const int type = sqlite3_column_int(s, first);
  if (type == kTypeInt && sqlite3_column_type(s, first + 1) == SQLITE_INTEGER) {
    const sqlite3_int64 v = sqlite3_column_int64(s, first + 1);
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return PrefValue(static_cast<std::int32_t>(v));
  }
  if (type == kTypeFloat) {
    if (sqlite3_column_type(s, first + 2) == SQLITE_NULL)
      return PrefValue(std::numeric_limits<float>::quiet_NaN());
    return PrefValue(static_cast<float>(sqlite3_column_double(s, first + 2)));
  }
  if (type == kTypeString && sqlite3_column_type(s, first + 3) == SQLITE_TEXT)
    return PrefValue(column_string(s, first + 3));
  return std::nullopt;
}

class SqliteStore final : public PrefStore {
 public:
  SqliteStore(std::string path, DbPtr db, StmtPtr get, StmtPtr set, StmtPtr list)
      : path_(std::move(path)),
        db_(std::move(db)),
        get_(std::move(get)),
        set_(std::move(set)),
        list_(std::move(list)) {}

  std::int32_t get_int(std::string_view key, std::int32_t def) override { return read(key, def); }
  float get_float(std::string_view key, float def) override { return read(key, def); }
  std::string get_string(std::string_view key, std::string_view def) override {
    return read(key, std::string(def));
  }

  void set_int(std::string_view key, std::int32_t value) override {
    write(key, kTypeInt, [&] { sqlite3_bind_int(set_.get(), 3, value); });
  }
  void set_float(std::string_view key, float value) override {
    write(key, kTypeFloat, [&] { sqlite3_bind_double(set_.get(), 4, value); });
  }
  void set_string(std::string_view key, std::string_view value) override {
    write(key, kTypeString, [&] { bind_text(set_.get(), 5, value); });
  }

  bool has(std::string_view key) override {
    bool found = false;
    lookup(key, [&](sqlite3_stmt*) { found = true; });
    return found;
  }

  std::vector<PrefEntry> entries() override {
    std::vector<PrefEntry> out;
    sqlite3_stmt* s = list_.get();
    StmtUse use(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      // A row some other tool wrote in a shape we do not know is left out rather than guessed at.
      if (auto v = column_value(s, 1)) out.push_back({column_string(s, 0), std::move(*v)});
    }
    if (rc != SQLITE_DONE)
      Log::error("prefs: cannot list " + path_ + ": " + sqlite3_errmsg(db_.get()));
    return out;
  }

 private:
  template <class T>
  T read(std::string_view key, T def) {
    T out = std::move(def);
    lookup(key, [&](sqlite3_stmt* s) {
      if (auto v = column_value(s, 0); v && std::holds_alternative<T>(*v)) out = std::get<T>(*v);
    });
    return out;
  }

  template <class OnRow>
  void lookup(std::string_view key, OnRow&& on_row) {
    sqlite3_stmt* s = get_.get();
    StmtUse use(s);
    bind_text(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      on_row(s);
    } else if (rc != SQLITE_DONE) {
      Log::error("prefs: cannot read '" + std::string(key) + "' from " + path_ + ": " +
                 sqlite3_errmsg(db_.get()));
    }
  }

  // Each set is one autocommit statement: when sqlite3_step returns the row is in the WAL, which
  // survives the process being killed (synchronous=NORMAL syncs only at checkpoints, so a power
  // cut may lose the last writes; that is the trade for not syncing on every set).
  template <class BindValue>
  void write(std::string_view key, int type, BindValue&& bind_value) {
    sqlite3_stmt* s = set_.get();
    StmtUse use(s);
    bind_text(s, 1, key);
    sqlite3_bind_int(s, 2, type);
    bind_value();
    if (sqlite3_step(s) != SQLITE_DONE) {
      Log::error("prefs: cannot save '" + std::string(key) + "' to " + path_ + ": " +
                 sqlite3_errmsg(db_.get()));
    }
  }

  std::string path_;
  DbPtr db_;  // declared before the statements, so it closes after them
  StmtPtr get_;
  StmtPtr set_;
  StmtPtr list_;
};

// Why an open failed: the file is not a store we can use (move it aside and start afresh), or the
// location itself cannot be used (report it; the file, if any, is left alone).
enum class Fault { kNone, kNotAStore, kLocation };

struct Attempt {
  std::unique_ptr<PrefStore> store;
  Fault fault = Fault::kNone;
  std::string why;
};

// `schema` is set for our own DDL and statements: a plain SQL error there means the file holds
// something in our table's place that we cannot use.
Attempt fail(sqlite3* db, int rc, bool schema = false) {
  const int primary = rc & 0xff;
  const bool bad_file =
      primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || (schema && primary == SQLITE_ERROR);
  std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // "unable to open database file" or "disk I/O error" alone does not say what the system refused.
  const int os_error = db ? sqlite3_system_errno(db) : 0;
  if ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && os_error != 0)
    why += std::string(" (") + std::strerror(os_error) + ")";
  return {nullptr, bad_file ? Fault::kNotAStore : Fault::kLocation, why};
}

// Runs one statement and returns the first column of its rows as text, joined by "; ".
int query_text(sqlite3* db, const char* sql, std::string* out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StmtPtr s(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    if (!out) continue;
    if (!out->empty()) *out += "; ";
    *out += column_string(s.get(), 0);
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A prefs table of another shape (missing columns, no unique key) fails to prepare.
int prepare_all(sqlite3* db, StmtPtr (&out)[3]) {
  const char* sqls[3] = {kGetSql, kSetSql, kListSql};
  for (int i = 0; i < 3; ++i) {
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v3(db, sqls[i], -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    out[i].reset(s);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

// Until the file has proved to be our store, closing the connection must leave it and its WAL as
// found: by default SQLite checkpoints on close and deletes the -wal, even one it could not use.
void keep_files_on_close(sqlite3* db, bool keep) {
  int flag = keep ? 1 : 0;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

// Checks the file before changing anything in it, so that a file found unusable is moved aside
// exactly as it was.
Attempt try_open(const std::string& path) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DbPtr db(raw);
  if (rc != SQLITE_OK) return fail(db.get(), rc);
  // SQLite quietly falls back to read-only for a file it may not write.
  if (sqlite3_db_readonly(db.get(), "main") == 1)
    return {nullptr, Fault::kLocation, "the file is not writable"};
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  keep_files_on_close(db.get(), true);

  std::string check;
  if ((rc = query_text(db.get(), "PRAGMA quick_check", &check)) != SQLITE_OK)
    return fail(db.get(), rc);
  if (check != "ok") {
    // One log line: the report's lines joined, and only the first problems (there may be
    // thousands).
    for (std::size_t at; (at = check.find('\n')) != std::string::npos;) check.replace(at, 1, "; ");
    constexpr std::size_t kShown = 160;
    if (check.size() > kShown) check = check.substr(0, kShown) + "...";
    return {nullptr, Fault::kNotAStore, "integrity check failed: " + check};
  }
  std::string kind;
  rc = query_text(db.get(), "SELECT type FROM sqlite_master WHERE name = 'prefs'", &kind);
  if (rc != SQLITE_OK) return fail(db.get(), rc);
  if (!kind.empty() && kind != "table")
    return {nullptr, Fault::kNotAStore, "found " + kind + " 'prefs' where the table should be"};
  StmtPtr stmts[3];
  if (kind == "table" && (rc = prepare_all(db.get(), stmts)) != SQLITE_OK)
    return fail(db.get(), rc, /*schema=*/true);

  std::string mode;
  if ((rc = query_text(db.get(), "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK)
    return fail(db.get(), rc);
  // The pragma reports the old mode instead of failing when the WAL files cannot be made.
  if (mode != "wal") return {nullptr, Fault::kLocation, "cannot use a WAL journal here"};
  if ((rc = query_text(db.get(), "PRAGMA synchronous=NORMAL", nullptr)) != SQLITE_OK)
    return fail(db.get(), rc);
  if (kind.empty()) {
    if ((rc = sqlite3_exec(db.get(), kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
      return fail(db.get(), rc);
    if ((rc = prepare_all(db.get(), stmts)) != SQLITE_OK) return fail(db.get(), rc);
  }
  keep_files_on_close(db.get(), false);
  return {std::make_unique<SqliteStore>(path, std::move(db), std::move(stmts[0]),
                                        std::move(stmts[1]), std::move(stmts[2])),
          Fault::kNone,
          {}};
}

}  // namespace

StoreOpenResult open_sqlite_store(const std::string& path) {
  if (path.empty()) return {nullptr, "cannot open the store: no path given"};
  std::error_code ec;
  if (const fs::path parent = fs::path(path).parent_path(); !parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) {
      return {nullptr, "cannot create the directory " + parent.string() + " for the store " + path +
                           ": " + ec.message()};
    }
  }
  if (fs::is_directory(path, ec))
    return {nullptr, "cannot open the store " + path + ": it is a directory"};
  // Said here because SQLite, retrying read-only, would report the errno of that retry.
  if (const fs::path dir = fs::path(path).parent_path();
      !fs::exists(path, ec) && access(dir.empty() ? "." : dir.c_str(), W_OK | X_OK) != 0) {
    return {nullptr, "cannot create the store " + path + ": the directory is not writable (" +
                         std::strerror(errno) + ")"};
  }

  const Sidecars sidecars_before = sidecars_present(path);
  Attempt first = try_open(path);
  if (first.store) return {std::move(first.store), {}};
  remove_created_sidecars(path, sidecars_before);
  if (first.fault == Fault::kLocation)
    return {nullptr, "cannot open the store " + path + ": " + first.why};

  std::string move_error;
  const std::optional<std::string> aside = move_store_aside(path, &move_error);
  if (!aside) {
    return {nullptr, path + " is not a usable store (" + first.why +
                         ") and cannot be moved aside: " + move_error};
  }
  Attempt fresh = try_open(path);
  if (!fresh.store) {
    return {nullptr, path + " was not a usable store (" + first.why + ") and was moved to " +
                         *aside + ", but a fresh store cannot be opened: " + fresh.why};
  }
  Log::error("prefs: " + path + " is not a usable store (" + first.why + "); moved it to " +
             *aside + " and started a fresh store");
  return {std::move(fresh.store), {}};
}

}  // namespace engine
