// The runner's commands for recorded sessions and the inspector: what each takes, what it refuses,
// and that `drive` really drives.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/scenario_runner.h"
#include "app/scenario_session.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "support/quiet_runner.h"

namespace app {
namespace {

// These tests run scripts in two ways. The table uses run_scenario_text and looks only at the exit
// code, while the others keep a ScenarioSession so that they can look at the simulator, the log or
// the truck after run_line returns. The driving test plays into the first level through
// truck_after, once for each input in a session of its own, and compares where the truck ends up.
TEST(ScenarioLive, CommandsAreCheckedBeforeTheyAct) {
  struct Case {
    const char* script;
    int exit_code;
  };
  // Here 2 is a refused command and 1 an expectation that was understood but false: after `boot`,
  // "expect shown interstitial 1" gives 1, but "expect shown banner 0" gives 2 because a banner is
  // not accepted there. Neighbouring rows sit on both sides of a limit, as with -1 and 1.5 for the
  // first number of `drive`.
  const Case cases[] = {
      {"drive 0 1 0\n", 0},
      {"drive -1 0.5 1\n", 0},
      {"drive 1.5 0 0\n", 2},
      {"drive 0 -0.1 0\n", 2},
      {"drive 0 0 nan\n", 2},
      {"drive 0 1\n", 2},
      {"inspector sdk fill * N\n", 0},
      {"inspector net carrier\nexpect log \"inspector: net carrier\"\n", 0},
      {"inspector boot\n", 2},
      {"inspector inspector net lan\n", 2},
      {"inspector\n", 2},
      {"inspector sdk latency -1\n", 2},
      {"mark\ninspector sdk fill * X\n", 2},
      {"consent reset\n", 0},
      {"consent clear show\n", 0},
      {"consent clear later\n", 2},
      {"boot\nexpect shown interstitial 0\n", 0},
      {"boot\nexpect shown interstitial 1\n", 1},
      {"boot\nexpect shown banner 0\n", 2},
      {"boot\nexpect shown appopen -1\n", 2},
      {"boot\nbanner click u\nbanner paid u 10 USD\n", 0},
      {"boot\nbanner paid u ten USD\n", 2},
      {"boot\nbanner wave u\n", 2},
      {"banner click u\n", 2},
      {"boot\nbannerview impression 1\n", 0},
      {"boot\nbannerview impression 0\n", 2},
      {"boot\nbannerview impression one\n", 2},
      {"boot\nbannerview click 1\n", 2},
      {"bannerview impression 1\n", 2},
      {"boot\nwait 1\npress /NoSuchRoot/Button\n", 2},
      {"boot\nwait 1\nexpect active /AdmobAdsManager true\n", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run_scenario_text(c.script, "case", test_support::quiet_runner()), c.exit_code)
        << c.script;
}

TEST(ScenarioLive, ConsentClearLiftsTheStepsError) {
  ScenarioSession s("case", test_support::quiet_runner());
  // Both steps get an error so that clearing one can be told apart from clearing everything. The 0
  // is the line number to report for the whole text.
  ASSERT_TRUE(s.run_line("consent error load \"No form\"\nconsent error show Busy", 0).ok());
  // program_if_any() can be null before a command has started the program; the `consent` lines
  // above have done so.
  adsdk::Simulator& sdk = s.program_if_any()->sdk();
  ASSERT_TRUE(sdk.consent_error(adsdk::ConsentStep::kLoad));
  ASSERT_TRUE(s.run_line("consent clear load", 0).ok());
  EXPECT_FALSE(sdk.consent_error(adsdk::ConsentStep::kLoad));
  EXPECT_EQ(sdk.consent_error(adsdk::ConsentStep::kShow), "Busy");
}

TEST(ScenarioLive, ARefusedInspectorChangeWritesNoLine) {
  auto log = std::make_shared<engine::CaptureSink>();
  const int sink = engine::Log::add_sink(log);
  ScenarioSession s("case", test_support::quiet_runner());
  EXPECT_FALSE(s.run_line("inspector sdk fill * X", 0).ok());
  EXPECT_TRUE(s.run_line("inspector sdk fill * NF", 0).ok());
  // Removed before the ASSERT below, which returns at once when it fails and would leave the sink
  // registered for later tests.
  engine::Log::remove_sink(sink);
  // A line from the refused change would make this 2. The check also guards the lines()[0] that
  // follows.
  ASSERT_EQ(log->lines().size(), 1u);
  EXPECT_EQ(log->lines()[0].text, "inspector: sdk fill * NF");
}

// The truck of the first level, after `seconds` of game time with `drive` holding `input` (none:
// no `drive` at all).
engine::Vec3 truck_after(const std::string& input) {
  ScenarioSession s("drive", test_support::quiet_runner());
  // The script closes the ad at the start, picks the first level in the menu, closes the next ad
  // and lets the truck settle for 3 s. `drive` goes in just before the last wait, so runs have the
  // same timing and differ only in the input held for the final 4 s.
  const std::string script =
      "boot\nwait 7\nad close\nwait 3\ncall MianMenu.OpenLevel_4m_Main\npress MianMenu.Levels[0]\n"
      "press MianMenu.PlayButton\nwait 1.1\nad close\nwait 3\n" +
      (input.empty() ? std::string() : "drive " + input + "\n") + "wait 4";
  const engine::Status err = s.run_line(script, 0);
  EXPECT_TRUE(err.ok()) << err.message();
  engine::GameObject* truck = s.find_object("SetControl.Vehicle[0]");
  EXPECT_NE(truck, nullptr);
  // EXPECT_NE does not return, so a missing truck needs this guard; the failure is already
  // recorded and the origin lets the caller carry on.
  return truck ? truck->transform().position() : engine::Vec3{};
}

TEST(ScenarioLive, DriveHoldsTheDriversInputFromFrameToFrame) {
  const engine::Vec3 parked = truck_after("");
  const engine::Vec3 ahead = truck_after("0 1 0");
  const engine::Vec3 ahead_again = truck_after("0 1 0");
  const engine::Vec3 turning = truck_after("0.8 1 0");
  // Distance over the ground only: y is left out, so a change in height does not count as driving.
  auto dist = [](engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); };
  EXPECT_GT(dist(parked, ahead), 3.0f) << "four seconds of full gas";
  // Exactly zero, with no tolerance: two separate sessions must repeat the same x and z.
  EXPECT_EQ(dist(ahead, ahead_again), 0.0f) << "the same inputs drive the same way";
  // Gas is full in both runs, so only the first number, 0.8 against 0, can separate them.
  EXPECT_GT(dist(ahead, turning), 0.5f);
}

}  // namespace
}  // namespace app
