// A script error ends the run at its line with "file:line: message" and exit code 2; the program
// under test is started by the first command that needs it, and only by such a command (a
// `store` after it is refused).
#include <gtest/gtest.h>

#include <string>

#include "app/scenario_runner.h"
#include "support/quiet_runner.h"

namespace app {
namespace {

// Each test hands short scripts to run_scenario_text under the file name "case" and compares the
// exit code and captured stdout with a table. The first table follows a command with a `store`
// line, whose refusal reveals that the command started the program. The second lists scripts that
// stop on an error, with the exact text they print. Both go through run(), so a stray line on
// stdout fails a case as surely as a wrong message.
struct Output {
  int exit_code;
  std::string printed;
};

Output run(const std::string& script) {
  // gtest allows one stdout capture at a time, so every path from here must reach
  // GetCapturedStdout below.
  testing::internal::CaptureStdout();
  const int rc = run_scenario_text(script, "case", test_support::quiet_runner());
  return {rc, testing::internal::GetCapturedStdout()};
}

TEST(ScenarioErrors, OnlyACommandThatNeedsTheProgramStartsIt) {
  struct Case {
    const char* first;
    bool starts;
  };
  const Case cases[] = {
      {"mark", false},
      {"dump log", false},
      {"drive 0 1 0", false},
      {"expect log anything", false},
      {"expect nolog anything", false},
      {"pref int k 1", true},
      {"set MianMenu.R_Num 2", true},
      {"sdk latency 1", true},
      {"consent required", true},
      {"consent reset", true},
      {"net lan", true},
      {"clock advance 5", true},
      {"timescale 1", true},
      {"dump prefs", true},
      {"expect pref k absent", true},
      {"expect timescale 1", true},
      {"expect audiopause false", true},
      {"expect requests u 0", true},
      {"expect onscreen none", true},
      {"expect banner u hidden", true},
      {"expect shown interstitial 0", true},
      {"inspector net lan", true},
      {"call AdmobGA_Helper.GA_Log 5", true},
  };
  for (const Case& c : cases) {
    // The second line is the probe. After "net lan" it is refused at case:2, while after "mark" it
    // is accepted because no program exists yet.
    const Output r = run(std::string(c.first) + "\nstore memory\n");
    if (c.starts) {
      // Code 2 alone would not do: a mistake in the first command gives 2 as well, but reports
      // case:1 instead of case:2.
      EXPECT_EQ(r.exit_code, 2) << c.first;
      EXPECT_EQ(r.printed, "case:2: `store` must come before every other command\n") << c.first;
    } else {
      // Only 2 is ruled out, since a first command such as "expect log anything" may fail as an
      // expectation and still show that `store` was accepted.
      EXPECT_NE(r.exit_code, 2) << c.first << ": " << r.printed;
    }
  }
}

TEST(ScenarioErrors, TheFirstErrorEndsTheRunAtItsLine) {
  struct Case {
    const char* script;
    const char* printed;
  };
  // Lines count from 1, so `fly` in the first row is reported at case:3. One second after `boot`
  // the menu is not up yet, which is why MianMenu is a known class without a live object and
  // NoSuchClass is an unknown one.
  const Case cases[] = {
      {"boot\nwait 1\nfly\nwait 1\n", "case:3: unknown command `fly`\n"},
      {"press MianMenu.PlayButton\n", "case:1: press needs `boot` first\n"},
      {"boot\nwait 1\nexpect active AdmobAdsManager.NoSuchField true\n",
       "case:3: unknown field AdmobAdsManager.NoSuchField\n"},
      {"boot\nwait 1\nexpect active MianMenu.PlayButton true\n", "case:3: no live MianMenu now\n"},
      {"boot\nwait 1\nexpect active NoSuchClass.Field true\n",
       "case:3: unknown class NoSuchClass\n"},
      {"boot\nwait 1\ncall AdmobGA_Helper.GA_Log five\n", "case:3: bad argument 'five'\n"},
      {"boot\nwait 1\nexpect audiopause maybe\n", "case:3: expected true or false, got 'maybe'\n"},
      {"sdk showfail maybe\n", "case:1: expected on or off, got 'maybe'\n"},
      {"boot\nwait 1\nexpect position /NoSuchRoot 0 0 0\n", "case:3: no object /NoSuchRoot\n"},
      {"boot\nwait 1\nexpect position /AdmobAdsManager 0 x 0\n",
       "case:3: bad coordinate 'x' (a number from -1e+06 to 1e+06)\n"},
      {"drive 0 2 0\n", "case:1: `drive` GAS must be a number in 0..1, got '2'\n"},
      {"inspector sdk fill * X\n", "case:1: bad fill pattern 'X'\n"},
  };
  for (const Case& c : cases) {
    const Output r = run(c.script);
    EXPECT_EQ(r.exit_code, 2) << c.script;
    EXPECT_EQ(r.printed, c.printed) << c.script;
  }
}

}  // namespace
}  // namespace app
