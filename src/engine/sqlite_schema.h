#pragma once
// The store's table, pragmas and statements, in one place so that the benchmark's raw SQLite side
// runs exactly what the store runs.
namespace engine::store_sql {

// Row types are the index of the value in PrefValue.
inline constexpr int kTypeInt = 0;
inline constexpr int kTypeFloat = 1;
inline constexpr int kTypeString = 2;

// fval has no declared type on purpose: a REAL column stores -0.0 as the integer 0 and loses the
// sign. SQLite cannot hold a NaN at all and stores NULL instead, so a float row with NULL is a NaN.
// The CHECK is a range test: "type IN (0, 1, 2)" made SQLite build an ephemeral index on every
// write. A type that BETWEEN lets through (1.5, say) is refused when the row is read.
inline constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL CHECK(type BETWEEN 0 AND 2), ival INTEGER, fval, sval TEXT) "
    "WITHOUT ROWID";
// The table as stores made before the range CHECK have it; opening one rebuilds it as above.
inline constexpr const char* kCreateTableSchema0 =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL CHECK(type IN (0, 1, 2)), ival INTEGER, fval, sval TEXT) WITHOUT ROWID";

inline constexpr const char* kGet = "SELECT type, ival, fval, sval FROM prefs WHERE key = ?1";
inline constexpr const char* kSet =
    "INSERT INTO prefs(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, ival = excluded.ival, "
    "fval = excluded.fval, sval = excluded.sval";
inline constexpr const char* kList = "SELECT key, type, ival, fval, sval FROM prefs ORDER BY key";

// The schema of a file is data from outside: it may not run functions with side effects.
inline constexpr const char* kSafetyPragmas = "PRAGMA trusted_schema=OFF";
// Each set is durable against a process crash when it returns (it is in the WAL); only a power
// cut may lose the last ones, the trade for not syncing on every set.
inline constexpr const char* kJournalPragma = "PRAGMA journal_mode=WAL";
inline constexpr const char* kSyncPragma = "PRAGMA synchronous=NORMAL";

// A writer outside the game (a sqlite3 shell) may hold the write lock; a save waits this long at
// most, so that it never stalls a frame, and is kept in memory to be written again.
inline constexpr int kBusyTimeoutMs = 4;

}  // namespace engine::store_sql
