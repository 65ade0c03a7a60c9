// Every number a scenario command takes is finite and within its range; anything else is a script
// error naming the file and line, before any frame runs or any clock moves.
#include <gtest/gtest.h>

#include <string>

#include "app/scenario_runner.h"

namespace app {
namespace {

struct RunResult {
  int rc = 0;
  std::string out;
};

RunResult run(const std::string& text) {
  RunnerOptions o;
  o.config_path = std::string(TG_SOURCE_DIR) + "/config/game.toml";
  o.echo_log = false;
  testing::internal::CaptureStdout();
  const int rc = run_scenario_text(text, "numbers.scn", o);
  return {rc, testing::internal::GetCapturedStdout()};
}

struct BadNumber {
  const char* name;
  const char* line;  // the command after `boot` (and, for the menu's objects, 7.5 s more)
  const char* message;
  bool in_menu = false;
};

class BadNumberTest : public testing::TestWithParam<BadNumber> {};

TEST_P(BadNumberTest, IsAScriptErrorAtItsLine) {
  const BadNumber& c = GetParam();
  const std::string before = c.in_menu ? "sdk fill * N\nboot\nwait 7.5\n" : "boot\n";
  const RunResult r = run(before + c.line + "\nexpect scene 99\n");
  const std::string where = c.in_menu ? "numbers.scn:4: " : "numbers.scn:2: ";
  EXPECT_EQ(r.rc, 2) << r.out;
  EXPECT_NE(r.out.find(where + c.message), std::string::npos) << r.out;
  // The run stopped there: the failing expectation after it never ran.
  EXPECT_EQ(r.out.find("FAIL"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BadNumberTest,
    testing::Values(
        // Once read as "no frames" and passed.
        BadNumber{"wait_1e30", "wait 1e30",
                  "bad seconds to wait '1e30' (a number from 0 to 86400)"},
        // Once hung for hours.
        BadNumber{"wait_1e10", "wait 1e10", "bad seconds to wait '1e10'"},
        BadNumber{"frames_1e18", "frames 1e18", "bad frames '1e18' (a number from 0 to 5184000)"},
        BadNumber{"wait_past_a_day", "wait 86401", "bad seconds to wait '86401'"},
        BadNumber{"wait_nan", "wait nan", "bad seconds to wait 'nan'"},
        BadNumber{"wait_negative", "wait -0.5", "bad seconds to wait '-0.5'"},
        BadNumber{"frames_inf", "frames inf", "bad frames 'inf'"},
        // Once overflowed the clock's nanoseconds.
        BadNumber{"clock_1e15", "clock advance 1e15", "bad seconds to move the clock '1e15'"},
        // Once overflowed the game-time ticks of the next frame.
        BadNumber{"timescale_1e30", "timescale 1e30",
                  "bad time scale '1e30' (a number from 0 to 100)"},
        BadNumber{"timescale_nan", "timescale nan", "bad time scale 'nan'"},
        BadNumber{"latency_inf", "sdk latency inf", "bad seconds of latency 'inf'"},
        BadNumber{"latency_past_a_day", "sdk latency 1e6", "bad seconds of latency '1e6'"},
        BadNumber{"slide_nan", "slide MianMenu.SoundBar nan", "bad slider value 'nan'", true},
        BadNumber{"paid_negative", "ad paid -5 USD", "bad micros '-5'"},
        BadNumber{"count_negative", "expect count Admob_Initializing -1", "bad count '-1'"},
        BadNumber{"requests_fraction", "expect requests u 1.5", "bad count '1.5'"},
        BadNumber{"volume_nan", "expect volume nan", "bad volume 'nan'"},
        BadNumber{"position_inf", "expect position MianMenu.PlayButton 0 inf 0",
                  "bad coordinate 'inf'", true}),
    [](const testing::TestParamInfo<BadNumber>& i) { return std::string(i.param.name); });

TEST(ScenarioNumbers, TheClockMovesAtMostAHundredYearsInAll) {
  const RunResult ok = run("clock advance 3e9\nboot\nframes 1\n");
  EXPECT_EQ(ok.rc, 0) << ok.out;
  const RunResult r = run("clock advance 3e9\nclock advance 2e8\n");
  EXPECT_EQ(r.rc, 2);
  EXPECT_NE(r.out.find("numbers.scn:2: `clock advance` moves the clock at most 36525 days in all"),
            std::string::npos)
      << r.out;
}

TEST(ScenarioNumbers, AFloatArgumentOfAnOperationIsFinite) {
  const RunResult r =
      run("sdk fill * N\nboot\nwait 7.5\nexpect scene 1\ncall MianMenu.SoundSet 0.5\n"
          "call MianMenu.SoundSet inf\n");
  EXPECT_EQ(r.rc, 2) << r.out;
  EXPECT_NE(r.out.find("numbers.scn:6: bad argument 'inf'"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("FAIL"), std::string::npos) << r.out;
}

TEST(ScenarioNumbers, TheEndsOfEachRangeAreAccepted) {
  const RunResult r =
      run("sdk latency 0\nboot\nwait 0\nframes 0\ntimescale 100\nframes 1\nexpect timescale 100\n"
          "timescale 0\nframes 1\nexpect timescale 0\nexpect count nothing 0\n");
  EXPECT_EQ(r.rc, 0) << r.out;
}

}  // namespace
}  // namespace app
