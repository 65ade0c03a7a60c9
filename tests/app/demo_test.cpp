// The headless demo through the real boot, menus, garage, level and ads simulator.
#include "app/demo.h"

#include <gtest/gtest.h>

#include "vehicle/level_starts.h"

namespace app {
namespace {

DemoReport demo(int first, int last, DemoDriver driver) {
  DemoOptions o;
  o.first_level = first;
  o.last_level = last;
  o.driver = driver;
  engine::Expected<DemoReport> r = drive_demo(o, false);
  EXPECT_TRUE(r.ok()) << r.message();
  return r ? std::move(r).value() : DemoReport{};
}

TEST(Demo, TheAutopilotWinsALevelThroughTheMenus) {
  // Level 11 (index 10), the shortest clock; the demo's saved state has the levels before it won.
  const DemoReport r = demo(11, 11, DemoDriver::kAutopilot);
  ASSERT_EQ(r.levels.size(), 1u);
  const DemoLevel& l = r.levels[0];
  EXPECT_EQ(l.level, 10);
  EXPECT_EQ(l.result, "won");
  EXPECT_EQ(l.time_limit, vehicle::kLevelStarts[10].time_limit);
  // The clock ticks once a second from the scene's start.
  EXPECT_EQ(l.time_left, l.time_limit - static_cast<int>(l.drive_seconds));
  EXPECT_GT(l.cargo_total, 0);
  EXPECT_EQ(l.cargo_kept, l.cargo_total);
  EXPECT_EQ(l.coins, 1100);
  // The app-open ad at boot, the interstitial of the garage's Play and the one of the finish.
  EXPECT_EQ(l.ads_shown, 3);
  EXPECT_TRUE(r.all_won());
  EXPECT_GT(r.simulated_seconds, l.drive_seconds);
}

TEST(Demo, AnAggressiveDriverLosesCargoAndGetsTheFailPanel) {
  const DemoReport r = demo(1, 2, DemoDriver::kAggressive);
  ASSERT_EQ(r.levels.size(), 2u);
  const DemoLevel& l = r.levels[0];
  // The fail panel came from the cargo watch, not the clock: time was left.
  EXPECT_EQ(l.result, "cargo lost");
  EXPECT_GT(l.time_left, 0);
  EXPECT_LT(l.cargo_kept, l.cargo_total);
  EXPECT_EQ(l.coins, 0);
  // A level that was not won leaves the next one locked.
  EXPECT_EQ(r.levels[1].result, "locked");
  EXPECT_FALSE(r.all_won());
}

}  // namespace
}  // namespace app
