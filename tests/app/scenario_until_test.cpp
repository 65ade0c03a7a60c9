// `until` runs frames up to a scene or a full-screen ad and fails when it did not come; a staged
// run stops at its first failure and hands it back as "file:line: message".
#include <gtest/gtest.h>

#include <string>

#include "app/scenario_runner.h"
#include "app/scenario_session.h"
#include "support/quiet_runner.h"

namespace app {
namespace {

TEST(ScenarioUntil, WaitsForWhatComesAndFailsForWhatDoesNot) {
  struct Case {
    const char* script;
    int exit_code;
  };
  const Case cases[] = {
      // The app-open ad of the start holds the boot scene until someone closes it.
      {"boot\nuntil scene 1 30 closeads\nexpect scene 1\nexpect onscreen none\n", 0},
      {"boot\nuntil scene ui 30 closeads\nexpect scene 1\n", 0},
      {"boot\nuntil scene 1 30\n", 1},
      {"boot\nuntil onscreen appopen 10\nexpect scene 0\n", 0},
      {"consent required\nboot\nuntil onscreen consent 10\n", 0},
      {"boot\nuntil scene 1 30 closeads\nuntil onscreen interstitial 2\n", 1},
      // A failed `until` is an expectation: the run goes on.
      {"boot\nuntil scene 2 1\nexpect scene 0\n", 1},
      {"until scene 1 30\n", 2},
      {"boot\nuntil scene 1\n", 2},
      {"boot\nuntil scene 1 -1\n", 2},
      {"boot\nuntil scene 1 86401\n", 2},
      {"boot\nuntil scene 1 30 close\n", 2},
      {"boot\nuntil level 1 30\n", 2},
      {"boot\nuntil onscreen banner 10\n", 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run_scenario_text(c.script, "case", test_support::quiet_runner()), c.exit_code)
        << c.script;
}

TEST(ScenarioUntil, GivesUpAfterItsSeconds) {
  ScenarioSession s("case", test_support::quiet_runner());
  testing::internal::CaptureStdout();
  ASSERT_TRUE(s.run_line("boot\nwait 1\nuntil scene 2 2.5", 3).ok());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "# FAIL case:3: expected scene 2 within 2.5 s, got 0 \"boot\"\n");
  // 150 frames of 1/60 s after the first second: the program's real clock says so.
  EXPECT_NEAR(engine::ticks_to_seconds(s.program_if_any()->engine().time().real_now()), 3.5, 1e-9);
}

TEST(ScenarioStaged, StopsAtTheFirstFailureAndSaysWhere) {
  struct Case {
    const char* script;
    const char* error;  // empty: it ran through
  };
  const Case cases[] = {
      {"boot\nuntil scene 1 30 closeads\n", ""},
      {"boot\n# to the menu\nuntil scene 1 30\npref int after 1\n",
       "screen s:3: expected scene 1 within 30 s, got 0 \"boot\""},
      {"boot\nexpect onscreen interstitial\npref int after 1\n",
       "screen s:2: expected on screen interstitial, got none"},
      {"boot\nfly away\npref int after 1\n", "screen s:2: unknown command `fly`"},
      {"boot\npref int after \"1\n", "screen s:2: unterminated quote"},
  };
  for (const Case& c : cases) {
    ScenarioSession s("case", test_support::quiet_runner());
    testing::internal::CaptureStdout();
    const engine::Status st = s.run_staged(c.script, "screen s");
    const std::string printed = testing::internal::GetCapturedStdout();
    if (!*c.error) {
      EXPECT_TRUE(st.ok()) << st.message();
      continue;
    }
    ASSERT_FALSE(st.ok()) << c.script;
    EXPECT_EQ(st.message(), c.error);
    // The failure is the caller's to report; nothing after it ran.
    EXPECT_EQ(printed, "") << c.script;
    if (Program* p = s.program_if_any()) {
      EXPECT_EQ(p->engine().prefs().get_int("after"), 0) << c.script;
    }
  }
}

TEST(ScenarioStaged, LeavesTheSessionsOwnFileAndFailuresToItsOtherRuns) {
  ScenarioSession s("case", test_support::quiet_runner());
  ASSERT_FALSE(s.run_staged("boot\nexpect scene 1\n", "screen s").ok());
  testing::internal::CaptureStdout();
  ASSERT_TRUE(s.run_line("expect scene 1", 7).ok());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "# FAIL case:7: expected scene 1, got 0 \"boot\"\n");
}

}  // namespace
}  // namespace app
