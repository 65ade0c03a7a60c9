// `expect invariants` against what really happened: the coin ledger follows purchases, grants and
// finishes and sees a balance that moved by itself; on a store file every step's writes are read
// back by a second reader; a unit asked again while its request is out is seen. (The
// planted-fault cases of CTest show each invariant catching a fault in the game itself.)
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/scenario_session.h"

namespace app {
namespace {

namespace fs = std::filesystem;

class InvariantsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("tg_invariants_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    RunnerOptions o;
    o.config_path = std::string(TG_SOURCE_DIR) + "/config/game.toml";
    o.echo_log = false;
    session_ = std::make_unique<ScenarioSession>("inv.scn", o);
  }
  void TearDown() override {
    session_.reset();
    fs::remove_all(dir_);
  }

  // Runs `lines` one by one; returns what the runner printed.
  std::string run(std::initializer_list<std::string> lines) {
    testing::internal::CaptureStdout();
    for (const std::string& l : lines) {
      if (engine::Status err = session_->run_line(l, ++line_); !err)
        ADD_FAILURE() << l << ": " << err.message();
    }
    return testing::internal::GetCapturedStdout();
  }

  // Another program writes the store file behind the game's back.
  void write_behind(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store_.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  fs::path dir_;
  std::string store_ = (fs::temp_directory_path() / "unused").string();
  std::unique_ptr<ScenarioSession> session_;
  int line_ = 0;
};

TEST_F(InvariantsTest, TheLedgerFollowsPurchasesGrantsAndAFinish) {
  const std::string out =
      run({"sdk fill * N", "boot", "wait 7.5", "expect scene 1",
           // A grant, then a purchase the balance covers and one it does not.
           "call MianMenu.UpdtaeCoinsTex 1200", "expect invariants", "call MianMenu.Buy_Car 2",
           "expect pref TotalCoins 200", "expect invariants", "call MianMenu.Buy_Car 5",
           "expect pref TotalCoins 200", "expect invariants",
           // The finish of the first level pays it and unlocks the second.
           "call MianMenu.Select_Level 0", "call MianMenu.PlayGame", "wait 4", "expect scene 2",
           "contact enter Level_complete comp", "expect pref TotalCoins 300",
           "expect pref MissionCheck 1", "expect invariants",
           // A second contact pays nothing more.
           "contact enter Level_complete comp", "expect invariants"});
  EXPECT_EQ(session_->failures(), 0) << out;
}

TEST_F(InvariantsTest, ABalanceThatMovesByItselfBreaksTheLedger) {
  store_ = (dir_ / "ledger.sqlite3").string();
  run({"store file \"" + store_ + "\"", "sdk fill * N", "boot", "wait 7.5", "expect invariants"});
  ASSERT_EQ(session_->failures(), 0);
  write_behind(
      "INSERT INTO prefs(key, type, ival) VALUES('TotalCoins', 0, 5000) "
      "ON CONFLICT(key) DO UPDATE SET ival = 5000");
  const std::string out = run({"wait 0.1", "expect invariants"});
  EXPECT_NE(out.find("expected TotalCoins 0 after `wait 0.1` (the ledger: payouts and grants minus "
                     "purchases), got 5000"),
            std::string::npos)
      << out;
}

TEST_F(InvariantsTest, AWriteTheFileDoesNotHoldIsSeenByTheSecondReader) {
  store_ = (dir_ / "readback.sqlite3").string();
  std::string out = run({"store file \"" + store_ + "\"", "sdk fill * N", "boot", "wait 7.5",
                         "call MianMenu.UpdtaeCoinsTex 40", "expect invariants"});
  ASSERT_EQ(session_->failures(), 0) << out;
  // Another program holds the write lock: the game's next write stays in memory only.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  out = run({"call MianMenu.UpdtaeCoinsTex 2", "expect invariants"});
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_NE(out.find("expected every write saved to " + store_ + ", got "), std::string::npos)
      << out;
  EXPECT_NE(out.find("expected TotalCoins = int 42 in " + store_ + ", got int 40"),
            std::string::npos)
      << out;
  // The next write saves what was held: the file and the store agree again.
  out = run({"call MianMenu.UpdtaeCoinsTex 1", "mark", "expect invariants"});
  EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
}

// A load sent while the unit's last request is still out: the game's own guard (the status that
// says Loading) forced back, as a fault in it would leave it.
TEST_F(InvariantsTest, ASecondRequestWhileTheFirstIsOutIsCaught) {
  std::string out = run({"sdk fill * N", "sdk latency 5", "boot", "wait 6", "expect invariants"});
  ASSERT_EQ(session_->failures(), 0) << out;
  // The waterfall's first interstitial request went out at 5 s and is answered at 10 s.
  out = run({"set AdmobAdsManager.iAdStatus NotLoaded", "call AdmobAdsManager.LoadInterstitial",
             "wait 0.1", "expect invariants"});
  EXPECT_NE(out.find("expected at most one request in flight for the interstitial unit "
                     "ca-app-pub-3940256099942544/1033173712, got request "),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("at t=6.000 while request "), std::string::npos) << out;
}

}  // namespace
}  // namespace app
