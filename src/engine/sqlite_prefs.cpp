#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/sqlite_schema.h"
#include "engine/sqlite_store.h"
#include "engine/store_aside.h"
#include "engine/store_lock.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace sqlite_detail;

// Why an open failed: the file is not a store we can use (move it aside and start afresh), or the
// location itself cannot be used (report it; the file, if any, is left alone).
enum class Fault { kNone, kNotAStore, kLocation };

struct Attempt {
  DbPtr db;
  Statements statements;
  Fault fault = Fault::kNone;
  std::string why;
};

Attempt failed(Fault fault, std::string why) {
  Attempt a;
  a.fault = fault;
  a.why = std::move(why);
  return a;
}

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
  return failed(bad_file ? Fault::kNotAStore : Fault::kLocation, why);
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
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    if (p) out->append(p, static_cast<std::size_t>(sqlite3_column_bytes(s.get(), 0)));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// What the file holds under our table's name, read once: the kinds of its entries joined by "; "
// (a table, or a view or an index in its place) and the statement that made the table.
int prefs_entry(sqlite3* db, std::string* kind, std::string* table_sql) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, sql FROM sqlite_master WHERE name = 'prefs'", -1,
                              &raw, nullptr);
  StmtPtr s(raw);
  if (rc != SQLITE_OK) return rc;
  const auto text = [&s](int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s.get(), col)))
             : std::string();
  };
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    if (!kind->empty()) *kind += "; ";
    const std::string type = text(0);
    *kind += type;
    if (type == "table") *table_sql = text(1);
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Until the file has proved to be our store, closing the connection must leave it and its WAL as
// found: by default SQLite checkpoints on close and deletes the -wal, even one it could not use.
void keep_files_on_close(sqlite3* db, bool keep) {
  int flag = keep ? 1 : 0;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

// Rebuilds a table that an older version made, in one transaction: every row is copied out,
// the table is made anew with today's statement (so its text stays exactly ours) and the rows go
// back; the row count is checked before the commit. On any failure nothing changes, and the old
// table, which the statements work on as well, stays in use.
Status migrate_schema0(sqlite3* db) {
  const std::string sql = std::string(
                              "BEGIN IMMEDIATE;"
                              "CREATE TEMP TABLE prefs_copy AS SELECT key, type, ival, fval, sval "
                              "FROM main.prefs;"
                              "DROP TABLE main.prefs;") +
                          store_sql::kCreateTable +
                          ";"
                          "INSERT INTO main.prefs(key, type, ival, fval, sval) "
                          "SELECT key, type, ival, fval, sval FROM prefs_copy;";
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  std::string copied, kept, why;
  if (rc == SQLITE_OK) rc = query_text(db, "SELECT count(*) FROM prefs_copy", &copied);
  if (rc == SQLITE_OK) rc = query_text(db, "SELECT count(*) FROM main.prefs", &kept);
  if (rc == SQLITE_OK && copied != kept) {
    why = "copied " + copied + " rows but the new table holds " + kept;
    rc = SQLITE_ERROR;
  } else if (rc != SQLITE_OK) {
    why = sqlite3_errmsg(db);
  }
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, "DROP TABLE temp.prefs_copy; COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return {};
  if (why.empty()) why = sqlite3_errmsg(db);
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "DROP TABLE IF EXISTS temp.prefs_copy", nullptr, nullptr, nullptr);
  return make_error(copied != kept ? ErrorKind::kCorrupt : ErrorKind::kIo, why);
}

// Everything short of opening the connection, for a file and for an image alike. Checks the
// database before changing anything in it, so that a file found unusable is moved aside exactly
// as it was.
Attempt check_and_prepare(DbPtr db, const std::string& label, bool on_disk) {
  sqlite3* h = db.get();
  int rc;
  // Whatever the file's schema holds, it may not change it behind SQLite's back or run functions
  // with side effects from a view or trigger.
  sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  if ((rc = sqlite3_exec(h, store_sql::kSafetyPragmas, nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(h, rc);

  // The full check: quick_check passes keys out of primary-key order (the upsert then adds a
  // second row for a key) and an index out of step with its table (every save then fails).
  std::string check;
  if ((rc = query_text(h, "PRAGMA integrity_check", &check)) != SQLITE_OK) return fail(h, rc);
  if (check != "ok") {
    // One log line: the report's lines joined, and only the first problems (there may be
    // thousands).
    for (std::size_t at; (at = check.find('\n')) != std::string::npos;) check.replace(at, 1, "; ");
    constexpr std::size_t kShown = 160;
    if (check.size() > kShown) check = check.substr(0, kShown) + "...";
    return failed(Fault::kNotAStore, "integrity check failed: " + check);
  }
  std::string kind, table_sql;
  if ((rc = prefs_entry(h, &kind, &table_sql)) != SQLITE_OK) return fail(h, rc);
  if (!kind.empty() && kind != "table")
    return failed(Fault::kNotAStore, "found " + kind + " 'prefs' where the table should be");
  if (kind == "table") {
    // The statements would prepare on columns of other types too, but the values would not come
    // back as written (a column of REAL affinity turns the type 0 into 0.0, of INTEGER affinity
    // the string "123" into a number).
    std::string shape;
    rc = query_text(h,
                    "SELECT group_concat(name || ' ' || upper(type) || ' ' || pk, ', ') "
                    "FROM pragma_table_info('prefs')",
                    &shape);
    if (rc != SQLITE_OK) return fail(h, rc, /*schema=*/true);
    if (shape != "key TEXT 1, type INTEGER 0, ival INTEGER 0, fval  0, sval TEXT 0")
      return failed(Fault::kNotAStore, "its prefs table has other columns: " + shape);
  }
  Statements st;
  if (kind == "table" && (rc = prepare_statements(h, st)) != SQLITE_OK)
    return fail(h, rc, /*schema=*/true);

  if (on_disk) {
    std::string mode;
    if ((rc = query_text(h, store_sql::kJournalPragma, &mode)) != SQLITE_OK) return fail(h, rc);
    // The pragma reports the old mode instead of failing when the WAL files cannot be made.
    if (mode != "wal") return failed(Fault::kLocation, "cannot use a WAL journal here");
    if ((rc = query_text(h, store_sql::kSyncPragma, nullptr)) != SQLITE_OK) return fail(h, rc);
  }
  bool table_changed = false;
  if (kind.empty()) {
    if ((rc = sqlite3_exec(h, store_sql::kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
      return fail(h, rc);
    table_changed = true;
  } else if (table_sql == store_sql::kCreateTableSchema0) {
    st = {};  // the rebuild drops the table they were made for
    table_changed = true;
    if (const Status migrated = migrate_schema0(h); !migrated) {
      Log::error("prefs: cannot rebuild the table of " + label + " (" + migrated.message() +
                 "); it is used as it is");
    }
  }
  if (table_changed && (rc = prepare_statements(h, st)) != SQLITE_OK)
    return fail(h, rc, /*schema=*/true);
  Attempt ok;
  ok.db = std::move(db);
  ok.statements = std::move(st);
  return ok;
}

Attempt try_open(const std::string& path) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DbPtr db(raw);
  if (rc != SQLITE_OK) return fail(db.get(), rc);
  // SQLite quietly falls back to read-only for a file it may not write.
  if (sqlite3_db_readonly(db.get(), "main") == 1)
    return failed(Fault::kLocation, "the file is not writable");
  sqlite3_busy_timeout(db.get(), store_sql::kBusyTimeoutMs);
  keep_files_on_close(db.get(), true);
  Attempt a = check_and_prepare(std::move(db), path, /*on_disk=*/true);
  if (a.db) keep_files_on_close(a.db.get(), false);
  return a;
}

}  // namespace

Expected<std::unique_ptr<PrefStore>> open_sqlite_store(const std::string& path) {
  if (path.empty())
    return make_error(ErrorKind::kInvalidArgument, "cannot open the store: no path given");
  std::error_code ec;
  if (const fs::path parent = fs::path(path).parent_path(); !parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) {
      return make_error(ErrorKind::kIo, "cannot create the directory " + parent.string() +
                                            " for the store " + path + ": " + ec.message());
    }
  }
  if (fs::is_directory(path, ec)) {
    return make_error(ErrorKind::kInvalidArgument,
                      "cannot open the store " + path + ": it is a directory");
  }
  // Said here because SQLite, retrying read-only, would report the errno of that retry.
  if (const fs::path dir = fs::path(path).parent_path();
      !fs::exists(path, ec) && access(dir.empty() ? "." : dir.c_str(), W_OK | X_OK) != 0) {
    return make_error(ErrorKind::kIo, "cannot create the store " + path +
                                          ": the directory is not writable (" +
                                          std::strerror(errno) + ")");
  }
  // Taken before the file is even looked at: a store in use is never checked, let alone moved
  // aside, by a second copy.
  Expected<StoreLock> lock = StoreLock::acquire(path);
  if (!lock) {
    if (lock.kind() == ErrorKind::kBusy) return lock.error();
    return make_error(lock.kind(), "cannot open the store " + path + ": " + lock.message());
  }

  const Sidecars sidecars_before = sidecars_present(path);
  Attempt first = try_open(path);
  if (first.db)
    return make_store(path, std::move(first.db), std::move(first.statements), std::move(*lock));
  remove_created_sidecars(path, sidecars_before);
  if (first.fault == Fault::kLocation)
    return make_error(ErrorKind::kIo, "cannot open the store " + path + ": " + first.why);

  const Expected<std::string> aside = move_store_aside(path);
  if (!aside) {
    return make_error(ErrorKind::kIo, path + " is not a usable store (" + first.why +
                                          ") and cannot be moved aside: " + aside.message());
  }
  Attempt fresh = try_open(path);
  if (!fresh.db) {
    return make_error(ErrorKind::kIo, path + " was not a usable store (" + first.why +
                                          ") and was moved to " + *aside +
                                          ", but a fresh store cannot be opened: " + fresh.why);
  }
  Log::error("prefs: " + path + " is not a usable store (" + first.why + "); moved it to " +
             *aside + " and started a fresh store");
  return make_store(path, std::move(fresh.db), std::move(fresh.statements), std::move(*lock));
}

Expected<std::unique_ptr<PrefStore>> open_store_image(std::string_view bytes) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DbPtr db(raw);
  if (rc != SQLITE_OK) return make_error(ErrorKind::kInternal, sqlite3_errstr(rc));
  if (!bytes.empty()) {
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!copy) return make_error(ErrorKind::kInternal, "out of memory");
    std::memcpy(copy, bytes.data(), bytes.size());
    // Bytes 18 and 19 are the file format's write and read versions; 2 means WAL.
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    if (bytes.size() >= 20 && bytes.substr(0, 16) == kMagic) {
      for (int at : {18, 19})
        if (copy[at] == 2) copy[at] = 1;
    }
    rc = sqlite3_deserialize(db.get(), "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                             static_cast<sqlite3_int64>(bytes.size()),
                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (rc != SQLITE_OK) return make_error(ErrorKind::kCorrupt, sqlite3_errmsg(db.get()));
  }
  Attempt a = check_and_prepare(std::move(db), "a store image", /*on_disk=*/false);
  if (!a.db) {
    return make_error(a.fault == Fault::kNotAStore ? ErrorKind::kCorrupt : ErrorKind::kIo,
                      "not a usable store image: " + a.why);
  }
  return make_store("a store image", std::move(a.db), std::move(a.statements), std::nullopt);
}

}  // namespace engine
