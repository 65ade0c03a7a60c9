// Stores written before the table's type CHECK became a range are rebuilt when opened, in one
// transaction, keeping every row bit for bit. The fixture data/prefs-schema0.sqlite3 was written
// by the program as it was then (data/prefs-schema0.scn).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cstring>

#include "engine/fault_vfs.h"
#include "engine/prefs.h"
#include "engine/prefs_test_support.h"
#include "engine/sqlite_schema.h"

namespace engine::test {
namespace {

using StoreMigrationTest = PrefsFixture;

std::string fixture() {
  return read_file(fs::path(TG_TEST_DIR) / "engine" / "data" / "prefs-schema0.sqlite3");
}

// Every row as another program sees it, floats by their bits (so -0.0 and 0.0 differ).
std::vector<std::string> raw_rows(const std::string& path) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, type, ival, fval, sval FROM prefs ORDER BY key", -1,
                               &s, nullptr),
            SQLITE_OK);
  while (s && sqlite3_step(s) == SQLITE_ROW) {
    std::string row;
    for (int c = 0; c < 5; ++c) {
      switch (sqlite3_column_type(s, c)) {
        case SQLITE_NULL:
          row += "NULL";
          break;
        case SQLITE_INTEGER:
          row += "int:" + std::to_string(sqlite3_column_int64(s, c));
          break;
        case SQLITE_FLOAT:
          row +=
              "real:" + std::to_string(std::bit_cast<std::uint64_t>(sqlite3_column_double(s, c)));
          break;
        default:
          row += "text:" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
      }
      row += "|";
    }
    out.push_back(row);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

std::string table_sql(const std::string& path) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'prefs'", -1, &s,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return out;
}

TEST_F(StoreMigrationTest, AStoreOfTheOldSchemaIsRebuiltWithEveryRow) {
  write_file(store_path(), fixture());
  ASSERT_EQ(table_sql(store_path()), store_sql::kCreateTableSchema0);
  const std::vector<std::string> before = raw_rows(store_path());
  ASSERT_EQ(before.size(), 23u);

  {
    auto store = open_ok(store_path());
    ASSERT_TRUE(store);
    // What the game wrote reads back through the store, each with its type.
    EXPECT_EQ(store->get_int("TotalCoins"), 2600);
    EXPECT_EQ(store->get_int("MissionCheck"), 4);
    EXPECT_EQ(store->get_int("int_min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->get_float("Sound"), 0.25f);
    EXPECT_TRUE(std::signbit(store->get_float("float_minus_zero", 1.0f)));
    EXPECT_TRUE(std::isnan(store->get_float("float_nan")));
    EXPECT_EQ(store->get_float("float_inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->get_string("PlayerName"), "Ada Lovelace");
    EXPECT_EQ(store->get_string("unicode"), "Grüße, 货车 🚚");
    EXPECT_TRUE(store->has("empty"));
    EXPECT_EQ(store->entries().size(), 23u);
    store->set_int("TotalCoins", 2700);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
      << "nothing moved aside, nothing left behind";
  EXPECT_EQ(table_sql(store_path()), store_sql::kCreateTable);
  std::vector<std::string> want = before;
  for (std::string& row : want)
    if (row.starts_with("text:TotalCoins|")) row = "text:TotalCoins|int:0|int:2700|NULL|NULL|";
  EXPECT_EQ(raw_rows(store_path()), want);
  EXPECT_TRUE(errors().empty());

  // A store of today's schema is used as it is.
  auto again = open_ok(store_path());
  EXPECT_EQ(again->get_int("TotalCoins"), 2700);
  EXPECT_EQ(table_sql(store_path()), store_sql::kCreateTable);
}

// The rebuild is one transaction: when it cannot commit (the disk is full), the old table and
// every row stay as they were, the store works on the old table, and the next open tries again.
TEST_F(StoreMigrationTest, ARebuildThatCannotCommitChangesNothing) {
  write_file(store_path(), fixture());
  const std::vector<std::string> before = raw_rows(store_path());
  {
    FaultVfs vfs;
    vfs.fail_writes(SQLITE_FULL);
    auto store = open_ok(store_path());
    ASSERT_TRUE(store);
    EXPECT_GT(vfs.writes_failed(), 0);
    vfs.fail_writes(SQLITE_OK);
    EXPECT_EQ(store->get_int("TotalCoins"), 2600);
    EXPECT_EQ(store->entries().size(), 23u);
    EXPECT_EQ(table_sql(store_path()), store_sql::kCreateTableSchema0);
    EXPECT_EQ(raw_rows(store_path()), before);
    store->set_int("Car", 5);
    EXPECT_TRUE(store->save_status().ok());
  }
  const std::vector<std::string> errs = errors();
  ASSERT_EQ(errs.size(), 1u);
  EXPECT_TRUE(errs[0].starts_with("prefs: cannot rebuild the table of " + store_path() + " ("))
      << errs[0];
  auto store = open_ok(store_path());
  EXPECT_EQ(table_sql(store_path()), store_sql::kCreateTable);
  EXPECT_EQ(store->get_int("Car"), 5);
  EXPECT_EQ(store->entries().size(), 23u);
}

// The same checks and the same rebuild for a store's bytes held in memory.
TEST_F(StoreMigrationTest, AnImageOfTheOldSchemaOpensAndIsRebuiltInMemory) {
  auto image = open_store_image(fixture());
  ASSERT_TRUE(image.ok()) << image.message();
  EXPECT_EQ((*image)->get_int("TotalCoins"), 2600);
  EXPECT_EQ((*image)->entries().size(), 23u);
  (*image)->set_int("TotalCoins", 1);
  EXPECT_EQ((*image)->get_int("TotalCoins"), 1);
  EXPECT_TRUE((*image)->save_status().ok());
  // The file the image came from is not the image: nothing was written anywhere.
  EXPECT_TRUE(errors().empty());
}

TEST_F(StoreMigrationTest, ABadImageIsAnErrorWithTheSameChecksAsAFile) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* want;
  };
  std::string damaged = fixture();
  std::memset(damaged.data() + 4096, 0xa5, 4096);  // the table's page
  const Case cases[] = {
      {"garbage", std::string(5000, 'x'), "not a usable store image: file is not a database"},
      {"damaged page", damaged, "not a usable store image: "},
  };
  for (const Case& c : cases) {
    auto image = open_store_image(c.bytes);
    ASSERT_FALSE(image.ok()) << c.name;
    EXPECT_EQ(image.kind(), ErrorKind::kCorrupt) << c.name;
    EXPECT_TRUE(image.message().starts_with(c.want)) << c.name << ": " << image.message();
  }
  auto empty = open_store_image("");
  ASSERT_TRUE(empty.ok()) << empty.message();
  EXPECT_TRUE((*empty)->entries().empty());
}

}  // namespace
}  // namespace engine::test
