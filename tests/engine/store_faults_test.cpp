// Saves that fail: a full disk, a failing device and a database that another program holds locked.
// A failed set keeps its value in memory (reads see it), says so once in the log and in
// save_status(), and is written with the next set or flush once the fault is gone; nothing is
// lost and nothing is reported as saved that is not.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>

#include "engine/fault_vfs.h"
#include "engine/prefs.h"
#include "engine/prefs_test_support.h"
#include "engine/sqlite_schema.h"

namespace engine::test {
namespace {

// Another program (a sqlite3 shell) holding the database's write lock.
class ForeignWriter {
 public:
  explicit ForeignWriter(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~ForeignWriter() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  ForeignWriter(const ForeignWriter&) = delete;
  ForeignWriter& operator=(const ForeignWriter&) = delete;

 private:
  sqlite3* db_ = nullptr;
};

struct FaultCase {
  const char* name;
  int write_error;  // through the fault VFS; SQLITE_OK for the foreign lock
  const char* reason;
};
void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class StoreFaultTest : public PrefsFixture, public ::testing::WithParamInterface<FaultCase> {
 protected:
  void SetUp() override {
    PrefsFixture::SetUp();
    store_ = open_ok(store_path());
    ASSERT_TRUE(store_);
    store_->set_int("TotalCoins", 100);
  }
  void TearDown() override {
    store_.reset();
    PrefsFixture::TearDown();
  }
  void start_fault() {
    if (GetParam().write_error != SQLITE_OK) {
      vfs_.fail_writes(GetParam().write_error);
    } else {
      writer_ = std::make_unique<ForeignWriter>(store_path());
    }
  }
  void end_fault() {
    vfs_.fail_writes(SQLITE_OK);
    writer_.reset();
  }
  // What another process sees in the file.
  std::string on_disk(const std::string& key) {
    return query_value(store_path(),
                       "SELECT coalesce(ival, sval) FROM prefs WHERE key = '" + key + "'");
  }
  static std::string query_value(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out = "<absent>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
          sqlite3_step(s) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
  }

  FaultVfs vfs_;  // installed before the store opens, so the store's files go through it
  std::unique_ptr<PrefStore> store_;
  std::unique_ptr<ForeignWriter> writer_;
};

TEST_P(StoreFaultTest, AFailedSetIsHeldSaidOnceAndWrittenWithTheNextSet) {
  start_fault();
  store_->set_int("TotalCoins", 200);
  store_->set_string("PlayerName", "Ada");
  store_->update_int("TotalCoins", [](std::int32_t c) { return c + 50; });

  // Reads see every value set; the file has none of them, and the store says so.
  EXPECT_EQ(store_->get_int("TotalCoins"), 250);
  EXPECT_EQ(store_->get_string("PlayerName"), "Ada");
  EXPECT_TRUE(store_->has("PlayerName"));
  const std::vector<PrefEntry> entries = store_->entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "PlayerName");
  EXPECT_EQ(entries[1].value, PrefValue(std::int32_t{250}));
  ASSERT_FALSE(store_->save_status().ok());
  EXPECT_NE(store_->save_status().message().find(GetParam().reason), std::string::npos)
      << store_->save_status().message();
  EXPECT_FALSE(store_->flush().ok());
  end_fault();
  EXPECT_EQ(on_disk("TotalCoins"), "100");
  EXPECT_EQ(on_disk("PlayerName"), "<absent>");

  const std::vector<std::string> errs = errors();
  ASSERT_EQ(errs.size(), 1u) << "the failure is told once, not once per save";
  EXPECT_TRUE(errs[0].starts_with("prefs: cannot save 'TotalCoins' to " + store_path() + ": "))
      << errs[0];

  // The fault is gone: the next set writes everything held, in one transaction.
  store_->set_int("MissionCheck", 3);
  EXPECT_TRUE(store_->save_status().ok()) << store_->save_status().message();
  EXPECT_EQ(on_disk("TotalCoins"), "250");
  EXPECT_EQ(on_disk("PlayerName"), "Ada");
  EXPECT_EQ(on_disk("MissionCheck"), "3");
  EXPECT_EQ(errors().size(), 1u);
}

TEST_P(StoreFaultTest, FlushWritesWhatIsHeldOnceTheFaultIsGone) {
  start_fault();
  store_->set_float("Sound", 0.5f);
  end_fault();
  EXPECT_FALSE(store_->save_status().ok());
  EXPECT_TRUE(store_->flush().ok());
  EXPECT_TRUE(store_->save_status().ok());
  store_.reset();
  EXPECT_EQ(open_ok(store_path())->get_float("Sound"), 0.5f);
}

TEST_P(StoreFaultTest, ClosingWithChangesStillHeldSaysTheyWereNeverSaved) {
  start_fault();
  store_->set_int("TotalCoins", 300);
  store_.reset();
  end_fault();
  const std::vector<std::string> errs = errors();
  ASSERT_EQ(errs.size(), 2u);
  EXPECT_EQ(errs[1].rfind("prefs: 1 change was never saved to " + store_path() + ": ", 0), 0u)
      << errs[1];
  EXPECT_EQ(open_ok(store_path())->get_int("TotalCoins"), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StoreFaultTest,
    ::testing::Values(FaultCase{"disk_full", SQLITE_FULL, "database or disk is full"},
                      FaultCase{"device_error", SQLITE_IOERR_WRITE, "disk I/O error"},
                      FaultCase{"locked_by_another_program", SQLITE_OK, "database is locked"}),
    [](const auto& info) { return std::string(info.param.name); });

using StoreTimingTest = PrefsFixture;

// A save waits for a foreign write lock a few milliseconds at most, never long enough to stall a
// frame (it used to wait half a second, each time).
TEST_F(StoreTimingTest, ASaveAgainstAForeignWriteLockReturnsWithinAFrame) {
  auto store = open_ok(store_path());
  store->set_int("TotalCoins", 1);
  ForeignWriter writer(store_path());
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    store->set_int("TotalCoins", 2 + i);
    const auto ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ms, 50.0) << "save " << i;
  }
  EXPECT_FALSE(store->save_status().ok());
  EXPECT_EQ(store->get_int("TotalCoins"), 6);
}

// The read and the write of update_int are one transaction: while the change is being computed,
// nobody else can write the key (a read followed by a separate write lost the other's coins).
TEST_F(StoreTimingTest, UpdateIntHoldsTheWriteLockFromItsReadToItsWrite) {
  auto store = open_ok(store_path());
  store->set_int("TotalCoins", 10);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store_path().c_str(), &other), SQLITE_OK);
  int other_rc = SQLITE_OK;
  const std::int32_t result = store->update_int("TotalCoins", [&](std::int32_t coins) {
    other_rc = sqlite3_exec(other, "UPDATE prefs SET ival = ival + 1000 WHERE key = 'TotalCoins'",
                            nullptr, nullptr, nullptr);
    return coins + 5;
  });
  EXPECT_EQ(other_rc, SQLITE_BUSY);
  EXPECT_EQ(result, 15);
  // Now that the update is done, the other writer gets its turn and its coins count too.
  ASSERT_EQ(sqlite3_exec(other, "UPDATE prefs SET ival = ival + 1000 WHERE key = 'TotalCoins'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  EXPECT_EQ(store->get_int("TotalCoins"), 1015);
  EXPECT_TRUE(errors().empty());
}

TEST_F(StoreTimingTest, UpdateIntReadsTheDefaultForAnAbsentOrOtherTypedKey) {
  auto store = open_ok(store_path());
  EXPECT_EQ(store->update_int(
                "a", [](std::int32_t v) { return v + 1; }, 41),
            42);
  store->set_string("b", "text");
  EXPECT_EQ(store->update_int("b", [](std::int32_t v) { return v + 1; }), 1);
  EXPECT_EQ(store->get_int("b"), 1);
  EXPECT_EQ(store->get_int("a"), 42);
}

}  // namespace
}  // namespace engine::test
