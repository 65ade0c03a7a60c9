#include "engine/sqlite_store.h"

#include <limits>
#include <map>
#include <utility>

#include "engine/log.h"
#include "engine/sqlite_schema.h"

namespace engine::sqlite_detail {
namespace {

using namespace store_sql;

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

// The value of a row read by kGet (columns from `first`), or nothing when it is not well formed.
std::optional<PrefValue> column_value(sqlite3_stmt* s, int first) {
  // The table's CHECK is a range; a type that is not a whole number is refused here.
  if (sqlite3_column_type(s, first) != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 type = sqlite3_column_int64(s, first);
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

int type_of(std::int32_t) {
  return kTypeInt;
}
int type_of(float) {
  return kTypeFloat;
}
int type_of(std::string_view) {
  return kTypeString;
}
void bind_value(sqlite3_stmt* s, std::int32_t v) {
  sqlite3_bind_int(s, 3, v);
}
void bind_value(sqlite3_stmt* s, float v) {
  sqlite3_bind_double(s, 4, v);
}
void bind_value(sqlite3_stmt* s, std::string_view v) {
  bind_text(s, 5, v);
}
PrefValue to_value(std::int32_t v) {
  return v;
}
PrefValue to_value(float v) {
  return v;
}
PrefValue to_value(std::string_view v) {
  return std::string(v);
}

class SqliteStore final : public PrefStore {
 public:
  SqliteStore(std::string label, DbPtr db, Statements st, std::optional<StoreLock> lock)
      : lock_(std::move(lock)), label_(std::move(label)), db_(std::move(db)), st_(std::move(st)) {}

  ~SqliteStore() override {
    if (held_.empty()) return;
    const std::size_t n = held_.size();
    if (!write_held()) {
      Log::error("prefs: " + std::to_string(n) + (n == 1 ? " change was" : " changes were") +
                 " never saved to " + label_ + ": " + status_.message());
    }
  }

  std::int32_t get_int(std::string_view key, std::int32_t def) override { return read(key, def); }
  float get_float(std::string_view key, float def) override { return read(key, def); }
  std::string get_string(std::string_view key, std::string_view def) override {
    return read(key, std::string(def));
  }

  void set_int(std::string_view key, std::int32_t value) override { set(key, value); }
  void set_float(std::string_view key, float value) override { set(key, value); }
  void set_string(std::string_view key, std::string_view value) override { set(key, value); }

  bool has(std::string_view key) override {
    if (!held_.empty() && held_.find(key) != held_.end()) return true;
    bool found = false;
    lookup(key, [&](sqlite3_stmt*) { found = true; });
    return found;
  }

  std::vector<PrefEntry> entries() override {
    std::map<std::string, PrefValue, std::less<>> all;
    sqlite3_stmt* s = st_.list.get();
    {
      StmtUse use(s);
      int rc;
      while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        // A row some other tool wrote in a shape we do not know is left out rather than guessed.
        if (auto v = column_value(s, 1)) all.emplace(column_string(s, 0), std::move(*v));
      }
      if (rc != SQLITE_DONE)
        Log::error("prefs: cannot list " + label_ + ": " + sqlite3_errmsg(db_.get()));
    }
    for (const auto& [key, value] : held_) all.insert_or_assign(key, value);
    std::vector<PrefEntry> out;
    out.reserve(all.size());
    for (auto& [key, value] : all) out.push_back({key, std::move(value)});
    return out;
  }

  std::int32_t update_int(std::string_view key,
                          const std::function<std::int32_t(std::int32_t)>& change,
                          std::int32_t def) override {
    if (!held_.empty()) {
      // The file is behind what reads see: change what they see, and write everything held.
      const std::int32_t v = change(read(key, def));
      held_.insert_or_assign(std::string(key), PrefValue(v));
      write_held();
      return v;
    }
    // BEGIN IMMEDIATE takes the write lock before the read, so nobody can write in between.
    if (!step_done(st_.begin.get())) {
      const std::int32_t v = change(read(key, def));
      hold(key, PrefValue(v));
      return v;
    }
    const std::int32_t v = change(read(key, def));
    if (!write_row(key, v) || !step_done(st_.commit.get())) {
      hold(key, PrefValue(v));  // takes the error before the rollback replaces it
      roll_back();
      return v;
    }
    return v;
  }

  const Status& save_status() const override { return status_; }

  Status flush() override {
    if (!held_.empty()) write_held();
    return status_;
  }

 private:
  template <class T>
  T read(std::string_view key, T def) {
    if (!held_.empty()) {
      if (const auto it = held_.find(key); it != held_.end()) {
        const T* v = std::get_if<T>(&it->second);
        return v ? *v : def;
      }
    }
    T out = std::move(def);
    lookup(key, [&](sqlite3_stmt* s) {
      if (auto v = column_value(s, 0); v && std::holds_alternative<T>(*v)) out = std::get<T>(*v);
    });
    return out;
  }

  template <class OnRow>
  void lookup(std::string_view key, OnRow&& on_row) {
    sqlite3_stmt* s = st_.get.get();
    StmtUse use(s);
    bind_text(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      on_row(s);
    } else if (rc != SQLITE_DONE) {
      Log::error("prefs: cannot read '" + std::string(key) + "' from " + label_ + ": " +
                 sqlite3_errmsg(db_.get()));
    }
  }

  // The usual case is one autocommit statement, exactly what a bare SQLite program runs. Once a
  // write has failed, each set writes everything held with it in one transaction.
  template <class V>
  void set(std::string_view key, V value) {
    if (held_.empty()) {
      if (!write_row(key, value)) hold(key, to_value(value));
      return;
    }
    held_.insert_or_assign(std::string(key), to_value(value));
    write_held();
  }

  template <class V>
  bool write_row(std::string_view key, V value) {
    sqlite3_stmt* s = st_.set.get();
    StmtUse use(s);
    bind_text(s, 1, key);
    sqlite3_bind_int(s, 2, type_of(value));
    bind_value(s, value);
    return sqlite3_step(s) == SQLITE_DONE;
  }

  bool write_row(std::string_view key, const PrefValue& value) {
    return std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string>) {
            return write_row(key, std::string_view(v));
          } else {
            return write_row(key, v);
          }
        },
        value);
  }

  bool step_done(sqlite3_stmt* s) {
    StmtUse use(s);
    return sqlite3_step(s) == SQLITE_DONE;
  }

  void roll_back() {
    if (!sqlite3_get_autocommit(db_.get())) step_done(st_.rollback.get());
  }

  // Keeps a value that could not be written; the first failure after a good save is the one
  // line the log gets until saving works again.
  void hold(std::string_view key, PrefValue value) {
    const std::string why = sqlite3_errmsg(db_.get());
    if (status_.ok()) {
      Log::error("prefs: cannot save '" + std::string(key) + "' to " + label_ + ": " + why +
                 "; the game keeps it and saves it again with the next change");
    }
    status_ = make_error(ErrorKind::kIo, "cannot save to " + label_ + ": " + why);
    held_.insert_or_assign(std::string(key), std::move(value));
  }

  bool write_held() {
    bool ok = step_done(st_.begin.get());
    for (auto it = held_.begin(); ok && it != held_.end(); ++it)
      ok = write_row(it->first, it->second);
    ok = ok && step_done(st_.commit.get());
    if (!ok) {
      status_ =
          make_error(ErrorKind::kIo, "cannot save to " + label_ + ": " + sqlite3_errmsg(db_.get()));
      roll_back();
      return false;
    }
    Log::info("prefs: saved " + std::to_string(held_.size()) +
              (held_.size() == 1 ? " held change to " : " held changes to ") + label_);
    held_.clear();
    status_ = Status();
    return true;
  }

  std::optional<StoreLock> lock_;  // released after the database is closed
  std::string label_;
  DbPtr db_;  // declared before the statements, so it closes after them
  Statements st_;
  std::map<std::string, PrefValue, std::less<>> held_;  // set, but not yet in the file
  Status status_;
};

}  // namespace

int prepare_statements(sqlite3* db, Statements& out) {
  const std::pair<StmtPtr*, const char*> all[] = {
      {&out.get, kGet},        {&out.set, kSet},
      {&out.list, kList},      {&out.begin, "BEGIN IMMEDIATE"},
      {&out.commit, "COMMIT"}, {&out.rollback, "ROLLBACK"},
  };
  for (const auto& [stmt, sql] : all) {
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    stmt->reset(s);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

std::unique_ptr<PrefStore> make_store(std::string label, DbPtr db, Statements statements,
                                      std::optional<StoreLock> lock) {
  return std::make_unique<SqliteStore>(std::move(label), std::move(db), std::move(statements),
                                       std::move(lock));
}

}  // namespace engine::sqlite_detail
