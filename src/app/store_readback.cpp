/*
 * Loads a store file into typed entries and compares two saved values exactly. The listing query
 * and type numbers come from the shared store_sql constants, and the type number of a row decides
 * which of its columns 2 to 4 holds the value. The first failure ends the read with an error, so a
 * caller gets the whole list or none of it.
 */
#include "app/store_readback.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/sqlite_schema.h"

namespace app {
namespace {

using engine::ErrorKind;
using engine::make_error;

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct Finalize {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

// The text is asked for before its byte count, since that call may convert the column and change
// its size. Taking the count keeps embedded NUL characters; a NULL column gives an empty string.
std::string text_of(sqlite3_stmt* s, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

}  // namespace

engine::Expected<std::vector<engine::PrefEntry>> read_store_file(const std::string& path) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // Owned before rc is checked, because SQLite usually hands back a handle even when the open
  // fails.
  std::unique_ptr<sqlite3, CloseDb> db(raw);
  if (rc != SQLITE_OK)
    return make_error(ErrorKind::kIo, "cannot read the store " + path + ": " + sqlite3_errstr(rc));
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db.get(), engine::store_sql::kList, -1, &stmt, nullptr) != SQLITE_OK)
    return make_error(ErrorKind::kCorrupt,
                      "cannot list the store " + path + ": " + sqlite3_errmsg(db.get()));
  // Declared after db so that it is finalized first; sqlite3_close refuses a connection with a
  // live statement.
  std::unique_ptr<sqlite3_stmt, Finalize> list(stmt);
  std::vector<engine::PrefEntry> out;
  int step;
  while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
    engine::PrefEntry e;
    e.key = text_of(stmt, 0);
    const sqlite3_int64 type = sqlite3_column_int64(stmt, 1);
    if (type == engine::store_sql::kTypeInt && sqlite3_column_type(stmt, 2) == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      if (v < std::numeric_limits<std::int32_t>::min() ||
          v > std::numeric_limits<std::int32_t>::max())
        return make_error(ErrorKind::kCorrupt, "the row of " + e.key + " holds no 32-bit int");
      e.value = static_cast<std::int32_t>(v);
    } else if (type == engine::store_sql::kTypeFloat) {
      // SQLite cannot hold a NaN: the store writes NULL for one.
      e.value = sqlite3_column_type(stmt, 3) == SQLITE_NULL
                    ? std::numeric_limits<float>::quiet_NaN()
                    : static_cast<float>(sqlite3_column_double(stmt, 3));
    } else if (type == engine::store_sql::kTypeString &&
               sqlite3_column_type(stmt, 4) == SQLITE_TEXT) {
      e.value = text_of(stmt, 4);
    } else {
      return make_error(ErrorKind::kCorrupt, "the row of " + e.key + " is not well formed");
    }
    out.push_back(std::move(e));
  }
  // The loop ends on errors too; only SQLITE_DONE means every row was seen.
  if (step != SQLITE_DONE)
    return make_error(ErrorKind::kIo,
                      "cannot list the store " + path + ": " + sqlite3_errmsg(db.get()));
  return out;
}

// Floats are compared apart from the rest: 0.0 and -0.0 differ here although == calls them equal.
bool same_pref_value(const engine::PrefValue& a, const engine::PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a)) {
    const float g = std::get<float>(b);
    return (std::isnan(*f) && std::isnan(g)) || (*f == g && std::signbit(*f) == std::signbit(g));
  }
  return a == b;
}

}  // namespace app
