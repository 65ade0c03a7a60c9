#pragma once
// The SQLite store once its file has passed the open checks (sqlite_prefs.cpp): the reads, the
// write-through sets, the values held in memory after a failed write, and read-modify-write.
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/prefs.h"
#include "engine/store_lock.h"

namespace engine::sqlite_detail {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// The kept statements; a table of another shape fails to prepare them.
struct Statements {
  StmtPtr get, set, list, begin, commit, rollback;
};
int prepare_statements(sqlite3* db, Statements& out);

// `label` names the store in log lines (its path). `lock`, when given, is held until the store
// is closed.
std::unique_ptr<PrefStore> make_store(std::string label, DbPtr db, Statements statements,
                                      std::optional<StoreLock> lock);

}  // namespace engine::sqlite_detail
