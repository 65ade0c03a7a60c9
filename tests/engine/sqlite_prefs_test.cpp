/*
 * Runs a SQLite-backed preference store against real files and checks what reaches the disk, what
 * is logged and what the caller gets back. The store tests prepare a file or directory, open the
 * store on it, and look at the outcome through the store, a second SQLite connection or a
 * directory listing. Bad input has two opposite outcomes: a file with unusable contents is moved
 * aside and replaced by a fresh store, while an unusable location gives an error and stays as it
 * was. The last test covers how the default path follows from two environment variables.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/prefs_test_support.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;
using SqliteStoreTest = PrefsFixture;

TEST_F(SqliteStoreTest, ReopenedStoreHasEveryValue) {
  {
    // The inner scope closes this store before the next one opens, so the values checked below can
    // only come from the file.
    auto store = open_ok(store_path());
    for (const ValueCase& c : value_cases()) set_value(*store, c);
  }
  auto store = open_ok(store_path());
  expect_all_values(*store);
  EXPECT_TRUE(errors().empty());
}

TEST_F(SqliteStoreTest, CreatesMissingParentDirectories) {
  // Two levels are missing, "a" and "a/b", so creating just the last directory would not be
  // enough.
  const std::string path = (dir_ / "a" / "b" / "prefs.sqlite3").string();
  auto store = open_ok(path);
  store->set_int("x", 1);
  EXPECT_TRUE(fs::exists(path));
}

// Another connection sees each value as soon as its set returns: nothing waits in a transaction,
// so a crash right after the set cannot lose it.
TEST_F(SqliteStoreTest, EachSetIsCommittedWhenItReturns) {
  auto store = open_ok(store_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store_path().c_str(), &db), SQLITE_OK);
  // Joins the first column of every row with no separator, so a duplicate row shows up too: two
  // rows of 300 would give "300300" and fail the comparison.
  auto query = [&](const char* sql) {
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    std::string out;
    while (sqlite3_step(s) == SQLITE_ROW)
      out += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    // Finalizing ends the read. A statement left open would keep its old snapshot and make
    // sqlite3_close fail with SQLITE_BUSY.
    sqlite3_finalize(s);
    return out;
  };
  // WAL mode is recorded in the database file, so this second connection reports the mode that the
  // store chose.
  EXPECT_EQ(query("PRAGMA journal_mode"), "wal");
  store->set_int("coins", 300);
  EXPECT_EQ(query("SELECT ival FROM prefs WHERE key = 'coins'"), "300");
  // The same key changes type here, from integer to string, and the new value has to be found in
  // the other column.
  store->set_string("coins", "many");
  EXPECT_EQ(query("SELECT sval FROM prefs WHERE key = 'coins'"), "many");
  sqlite3_close(db);
}

TEST_F(SqliteStoreTest, OpeningAGoodStoreLogsNothing) {
  // The temporary store is destroyed at the end of this statement, so the next line reopens a
  // closed file. Creating a store and finding an existing one are thus both shown to be silent.
  open_ok(store_path())->set_int("x", 1);
  open_ok(store_path());
  EXPECT_TRUE(errors().empty());
}

// A valid database that simply lacks our table is usable: the table is added, nothing moved.
TEST_F(SqliteStoreTest, ForeignDatabaseWithoutOurTableIsUsedInPlace) {
  raw_exec(store_path(), "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('keep me');");
  auto store = open_ok(store_path());
  store->set_int("x", 4);
  EXPECT_EQ(store->get_int("x"), 4);
  EXPECT_TRUE(errors().empty());
  // An open WAL database has -wal and -shm files beside it, and closing the last connection
  // removes them. Without this reset the count below would include them.
  store.reset();
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  raw_exec(store_path(), "SELECT body FROM notes");
}

// A busy database makes a set fail at run time: one error line, no throw, and the store goes on.
// The value is held in memory (the next read sees it) and written with the next set.
TEST_F(SqliteStoreTest, FailedSetLogsOneErrorAndCarriesOn) {
  auto store = open_ok(store_path());
  store->set_int("coins", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store_path().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write. In WAL mode
  // others can still read, so only the store's save is blocked.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->set_int("coins", 2);
  const std::vector<std::string> errs = errors();
  ASSERT_EQ(errs.size(), 1u);
  // rfind with position 0 matches only at the start, so this is a prefix test. The reason after
  // the last colon is left open.
  EXPECT_EQ(errs[0].rfind("prefs: cannot save 'coins' to " + store_path() + ": ", 0), 0u)
      << errs[0];
  EXPECT_EQ(store->get_int("coins"), 2);  // held in memory: a failed write loses nothing
  EXPECT_FALSE(store->save_status().ok());
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // This set comes after the lock is released, so it succeeds and also clears the failed save
  // status. The error count below stays at 1 because recovery logs no error.
  store->set_int("coins", 3);
  EXPECT_EQ(store->get_int("coins"), 3);
  EXPECT_TRUE(store->save_status().ok());
  EXPECT_EQ(errors().size(), 1u);
}

// Lists the databases moved aside, one entry for each. Sidecars keep their -wal or -shm ending
// after the move and are skipped, so a database moved with both still counts as 1. Sorting is
// needed because directory iteration has no fixed order.
std::vector<fs::path> moved_aside(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm"))
      out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Builds a prefs table with plain SQL, without going through the store. The journal mode is set
// before BEGIN because SQLite cannot switch to WAL inside a transaction, and the single
// transaction makes hundreds of inserts one commit.
void make_store_with_rows(const std::string& path, int rows) {
  std::string sql = "PRAGMA journal_mode=WAL; BEGIN;";
  sql +=
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER,"
      " fval, sval TEXT) WITHOUT ROWID;";
  for (int i = 0; i < rows; ++i)
    sql += "INSERT INTO prefs VALUES('key" + std::to_string(i) + "', 2, NULL, NULL, '" +
           std::string(60, 'v') + "');";
  raw_exec(path, sql + "COMMIT;");
}

// Leaves a WAL-mode database whose last transaction is still only in its -wal file.
void make_database_with_wal(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
  // Closing the last connection normally copies the WAL into the database and deletes it. This
  // setting turns that off, so the -wal file outlives the close.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  // Guards the setup: with an empty or missing WAL, the case built on this helper would no longer
  // test what it is named for.
  ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

// Returns the first column of the first row as text, or an empty string when the open, the prepare
// or the step fails. The connection is read-only, so a wrong path is not created as a new
// database.
std::string query_one(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  // Runs after a failed open too, since SQLite usually hands back a handle even then and it must
  // be released.
  sqlite3_close(db);
  return out;
}

// One way to spoil the store file. The name also becomes the test's suffix, so it has to be unique
// and use only letters, digits and underscores.
struct BadFileCase {
  const char* name;
  std::function<void(const std::string& path)> make;
  // Run on the file moved aside, to show that what it held is still there.
  std::function<void(const std::string& aside)> still_holds = nullptr;
};
// GoogleTest calls this to show a parameter; without it, a failure would print the struct's raw
// bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) {
  *os << c.name;
}

class UnusableFileTest : public PrefsFixture, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(UnusableFileTest, IsMovedAsideWithOneErrorLineAndAFreshStoreStarts) {
  const std::string path = store_path();
  // The file and its sidecars are recorded before the store opens, because opening may move or
  // replace them and nothing would be left to compare with.
  GetParam().make(path);
  const std::string original = read_file(path);
  const bool had_wal = fs::exists(path + "-wal");
  const std::string original_wal = had_wal ? read_file(path + "-wal") : "";
  const bool had_shm = fs::exists(path + "-shm");

  auto store = open_ok(path);
  ASSERT_TRUE(store);

  const std::vector<fs::path> aside = moved_aside(dir_);
  ASSERT_EQ(aside.size(), 1u);
  const std::string aside_path = aside[0].string();
  // regex_match covers the whole name: the fixed prefix, eight digits, T, six digits and Z, with
  // nothing after it.
  EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                               std::regex(R"(prefs\.sqlite3\.corrupt-\d{8}T\d{6}Z)")))
      << aside[0];
  // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure output, which
  // EXPECT_EQ would print.
  EXPECT_TRUE(read_file(aside_path) == original) << "the file moved aside was changed";
  EXPECT_EQ(fs::exists(aside_path + "-wal"), had_wal);
  if (had_wal) {
    EXPECT_TRUE(read_file(aside_path + "-wal") == original_wal)
        << "the WAL moved aside was changed";
  }
  EXPECT_EQ(fs::exists(aside_path + "-shm"), had_shm);
  // Comes after the byte and sidecar checks because opening a WAL database can itself create or
  // change the files next to it.
  if (GetParam().still_holds) GetParam().still_holds(aside_path);

  const std::vector<std::string> errs = errors();
  ASSERT_EQ(errs.size(), 1u);
  EXPECT_TRUE(errs[0].starts_with("prefs: " + path + " is not a usable store (")) << errs[0];
  EXPECT_EQ(errs[0].find('\n'), std::string::npos) << errs[0];
  EXPECT_TRUE(errs[0].ends_with("); moved it to " + aside_path + " and started a fresh store"))
      << errs[0];

  // The fresh store takes nothing over from the bad file. It then has to save, close and reopen
  // with the error count still at 1, which shows that the replacement is itself accepted as a good
  // store.
  EXPECT_TRUE(store->entries().empty());
  store->set_string("fresh", "yes");
  store.reset();
  EXPECT_EQ(open_ok(path)->get_string("fresh"), "yes");
  EXPECT_EQ(errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableFileTest,
    ::testing::Values(
        BadFileCase{
            "garbage",
            [](const std::string& p) { write_file(p, std::string(3000, '\x5a') + "junk"); }},
        BadFileCase{"garbage_with_sidecars",
                    [](const std::string& p) {
                      write_file(p, "not a database at all");
                      // A sidecar belongs to a database by name alone. Left behind, these two
                      // would sit next to the fresh store as if they were its own.
                      write_file(p + "-wal", "stale wal");
                      write_file(p + "-shm", "stale shm");
                    }},
        BadFileCase{"prefs_table_of_another_shape",
                    [](const std::string& p) {
                      // This is a valid SQLite file, so only a look at the table's columns can
                      // reject it.
                      raw_exec(p, "CREATE TABLE prefs(name TEXT, value TEXT);");
                    }},
        BadFileCase{"prefs_without_unique_key",
                    [](const std::string& p) {
                      // The column names are right but no key is declared, so SQLite would accept
                      // two rows with the same key.
                      raw_exec(p,
                               "CREATE TABLE prefs(key TEXT, type INTEGER, ival INTEGER, fval, "
                               "sval TEXT);");
                    }},
        // Found by the store fuzzer: a type column of REAL affinity read 0 back as 0.0, so a set
        // followed by a get returned the default.
        BadFileCase{"prefs_columns_of_other_types",
                    [](const std::string& p) {
                      raw_exec(p,
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INfloat_min "
                               "NULL CHECK(type BETWEEN 0 AND 2), ival INTEGER, fval, sval TEXT) "
                               "WITHOUT ROWID;");
                    }},
        BadFileCase{"prefs_string_column_of_integer_affinity",
                    [](const std::string& p) {
                      // Integer affinity turns text that looks like a number into a number: the
                      // string "007" would be stored as 7 and read back as "7".
                      raw_exec(p,
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER, "
                               "ival INTEGER, fval, sval INTEGER) WITHOUT ROWID;");
                    }},
        BadFileCase{"prefs_is_an_index",
                    [](const std::string& p) {
                      // Tables and indexes share one namespace in SQLite, so a prefs table cannot
                      // be created while an index has that name.
                      raw_exec(p, "CREATE TABLE t(a); CREATE INDEX prefs ON t(a);");
                    }},
        BadFileCase{"another_shape_with_rows_only_in_its_wal",
                    [](const std::string& p) {
                      make_database_with_wal(p,
                                             "CREATE TABLE prefs(name TEXT, value TEXT);"
                                             "INSERT INTO prefs VALUES('coins', '900');");
                    },
                    [](const std::string& aside) {
                      // The table and its row exist only in the WAL, so this finds 900 only if the
                      // -wal file was moved along under the matching new name.
                      EXPECT_EQ(query_one(aside, "SELECT value FROM prefs WHERE name = 'coins'"),
                                "900");
                    }},
        // quick_check passes both of these; the store then either kept two rows for one key
        // (a set of 7 then 8 read back 7) or failed every save.
        BadFileCase{"keys_out_of_primary_key_order",
                    [](const std::string& p) {
                      // Rows sorted without case, then the table declared with the plain order.
                      raw_exec(p,
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY COLLATE NOCASE NOT NULL, "
                               "type INTEGER NOT NULL CHECK(type IN (0, 1, 2)), ival INTEGER, "
                               "fval, sval TEXT) WITHOUT ROWID;"
                               "INSERT INTO prefs VALUES('a', 0, 1, NULL, NULL), "
                               "('B', 0, 2, NULL, NULL), ('c', 0, 3, NULL, NULL), "
                               "('TotalCoins', 0, 5, NULL, NULL), ('d', 0, 4, NULL, NULL);"
                               "PRAGMA writable_schema = ON;"
                               "UPDATE sqlite_master SET sql = replace(sql, ' COLLATE NOCASE', '') "
                               "WHERE name = 'prefs';");
                    },
                    [](const std::string& aside) {
                      // The rows lie as a, B, c, d, TotalCoins, while plain order wants B,
                      // TotalCoins, a, c, d. A binary search starts at the middle row, 'c', and
                      // finds it in spite of that. A search for 'B' would go left from 'c' to 'a',
                      // then left again, and miss.
                      EXPECT_EQ(query_one(aside, "SELECT ival FROM prefs WHERE key = 'c'"), "3");
                    }},
        BadFileCase{"index_out_of_step_with_its_table",
                    [](const std::string& p) {
                      // An index built on one column and then declared on another.
                      raw_exec(p,
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
                               "type INTEGER NOT NULL CHECK(type IN (0, 1, 2)), ival INTEGER, "
                               "fval, sval TEXT) WITHOUT ROWID;"
                               "CREATE INDEX prefs_by_type ON prefs(type);"
                               "INSERT INTO prefs VALUES('a', 0, 1, NULL, NULL), "
                               "('TotalCoins', 0, 500, NULL, NULL);"
                               "PRAGMA writable_schema = ON;"
                               "UPDATE sqlite_master SET sql = "
                               "'CREATE INDEX prefs_by_type ON prefs(ival)' "
                               "WHERE name = 'prefs_by_type';");
                    }},
        BadFileCase{"damaged_page",
                    [](const std::string& p) {
                      // 500 values of 60 bytes take at least 30000 bytes, more than seven pages of
                      // 4096, so the third page overwritten below lies well inside the table.
                      make_store_with_rows(p, 500);
                      std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
                      f.seekp(2 * 4096);  // a b-tree page of the table, not the header
                      f << std::string(4096, '\xa5');
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// Two bad files within the same second: the second must not replace the first one moved aside.
TEST_F(SqliteStoreTest, SecondCorruptFileDoesNotOverwriteTheFirst) {
  write_file(store_path(), "first bad file");
  // Closes the fresh store, which now sits at the same path, so that the next write can put a
  // second bad file in its place.
  open_ok(store_path()).reset();
  write_file(store_path(), "second bad file");
  open_ok(store_path()).reset();
  const std::vector<fs::path> aside = moved_aside(dir_);
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents = {read_file(aside[0]), read_file(aside[1])};
  // Name order need not be the order in which the files were moved, so the contents are sorted
  // before comparing.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first bad file", "second bad file"}));
  EXPECT_EQ(errors().size(), 2u);
}

struct LocationCase {
  const char* name;
  // Prepares the directory and returns the store path to open.
  std::function<std::string(const fs::path& dir)> make;
  // Such a case is skipped for root, for whom the open would succeed and the expected error would
  // never come.
  bool permission_based;  // chmod does not stop root
};
void PrintTo(const LocationCase& c, std::ostream* os) {
  *os << c.name;
}

class UnusableLocationTest : public PrefsFixture,
                             public ::testing::WithParamInterface<LocationCase> {};

TEST_P(UnusableLocationTest, IsAnErrorAndTouchesNothing) {
  if (GetParam().permission_based && geteuid() == 0)
    GTEST_SKIP() << "root writes through file permissions";
  const std::string path = GetParam().make(dir_);
  const bool existed = fs::exists(path);
  // Contents are compared only for a regular file; for a directory or an absent path, the
  // existence check has to do.
  const std::string before = existed && fs::is_regular_file(path) ? read_file(path) : "";

  // Calls the open function directly because failure is the expected result. The error goes to the
  // caller in the result and must name the path, while the log stays empty.
  const auto r = open_sqlite_store(path);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.message().find(path), std::string::npos) << r.message();
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(fs::exists(path), existed);
  if (existed && fs::is_regular_file(path)) {
    EXPECT_TRUE(read_file(path) == before) << "the file was changed";
  }
  // Separates this group from the bad files: a store that cannot be reached says nothing about its
  // contents, so nothing may be renamed.
  EXPECT_TRUE(moved_aside(dir_).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Locations, UnusableLocationTest,
    ::testing::Values(
        LocationCase{"parent_is_a_file",
                     [](const fs::path& d) {
                       write_file(d / "plain", "x");
                       return (d / "plain" / "prefs.sqlite3").string();
                     },
                     false},
        LocationCase{"path_is_a_directory",
                     [](const fs::path& d) {
                       fs::create_directories(d / "prefs.sqlite3");
                       return (d / "prefs.sqlite3").string();
                     },
                     false},
        // Nobody, root included, may create files in /proc.
        LocationCase{"system_directory",
                     [](const fs::path&) { return std::string("/proc/prefs.sqlite3"); }, false},
        LocationCase{"directory_not_writable",
                     [](const fs::path& d) {
                       fs::create_directories(d / "ro");
                       // Read and execute let the directory be listed and entered, but without
                       // write permission no file can be created in it.
                       fs::permissions(d / "ro", fs::perms::owner_read | fs::perms::owner_exec);
                       return (d / "ro" / "prefs.sqlite3").string();
                     },
                     true},
        LocationCase{"store_in_directory_not_writable",
                     [](const fs::path& d) {
                       fs::create_directories(d / "ro");
                       const std::string p = (d / "ro" / "prefs.sqlite3").string();
                       make_store_with_rows(p, 1);
                       // Leaving WAL mode removes the need for sidecars, so the database stands
                       // alone. The file itself stays writable; only its directory refuses the new
                       // files that SQLite needs beside it to write.
                       raw_exec(p, "PRAGMA journal_mode=DELETE");
                       fs::permissions(d / "ro", fs::perms::owner_read | fs::perms::owner_exec);
                       return p;
                     },
                     true},
        LocationCase{"file_not_writable",
                     [](const fs::path& d) {
                       const std::string p = (d / "prefs.sqlite3").string();
                       make_store_with_rows(p, 1);
                       raw_exec(p, "PRAGMA journal_mode=DELETE");
                       // SQLite can fall back to opening a write-protected file read-only, so an
                       // open that succeeds does not yet prove that saves will work.
                       fs::permissions(p, fs::perms::owner_read);
                       return p;
                     },
                     true},
        LocationCase{"garbage_file_not_readable",
                     [](const fs::path& d) {
                       const std::string p = (d / "prefs.sqlite3").string();
                       write_file(p, "garbage");
                       // The contents are garbage but cannot be read, so the store must report an
                       // error and not treat the file as corrupt.
                       fs::permissions(p, fs::perms::none);
                       return p;
                     },
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets an environment variable for the length of a scope and puts the earlier state back at the
// end. A null value unsets the variable, which differs from setting it to an empty string.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // The old value is copied because the pointer from getenv may no longer be valid once the
    // variable changes.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly after someone else had changed it.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object; the callers here pass
  // literals.
  const char* name_;
  // Empty means the variable was not set before, so the destructor removes it; an earlier empty
  // string is kept as a value.
  std::optional<std::string> old_;
};

TEST(DefaultStorePath, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* want;
  };
  // A trailing slash must not double the separator: "/data/" and "/data" give the same path. An
  // unset, empty or relative XDG_DATA_HOME is passed over, and the path is built from HOME with
  // .local/share added.
  const Case cases[] = {
      {"/data", "/home/u", "/data/truckgame/prefs.sqlite3"},
      {"/data/", "/home/u/", "/data/truckgame/prefs.sqlite3"},
      {nullptr, "/home/u/", "/home/u/.local/share/truckgame/prefs.sqlite3"},
      {nullptr, "/home/u", "/home/u/.local/share/truckgame/prefs.sqlite3"},
      {"", "/home/u", "/home/u/.local/share/truckgame/prefs.sqlite3"},
      {"relative/data", "/home/u", "/home/u/.local/share/truckgame/prefs.sqlite3"},
  };
  for (const Case& c : cases) {
    // Both objects end with each loop pass, so no case inherits the variables of the one before.
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(default_store_path(), c.want) << (c.xdg ? c.xdg : "(unset)");
  }
}

}  // namespace
}  // namespace engine::test
