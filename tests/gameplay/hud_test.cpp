// The player's display during a level, through the real gameplay scene: it shows only while the
// level is driven, its readouts follow the truck, the cargo warning comes before a box is lost,
// and the panels say why a level failed and what a win brought.
#include "gameplay/hud.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/ui.h"
#include "gameplay/cargodropin.h"
#include "gameplay/level_complete.h"
#include "gameplay/timer.h"
#include "gameplay/truck_driver.h"
#include "gameplay_fixture.h"
#include "vehicle/cargo_report.h"
#include "vehicle/truck.h"

namespace gameplay_test {
namespace {

class HudScene : public GameplayScene {
 protected:
  void TearDown() override {
    other_.reset();
    GameplayScene::TearDown();
  }
  Hud& hud() { return *find<Hud>(); }
  bool shown() { return hud().HudRoot->active_self() && hud().Countdown->active_self(); }
  engine::GameObject& tagged(const std::string& tag) {
    other_ = std::make_unique<engine::GameObject>(e(), "other", nullptr);
    other_->set_tag(tag);
    return *other_;
  }
  void drive(float steer_swing, float throttle) {
    auto frame = std::make_shared<int>(0);
    find<TruckDriver>()->set_source([frame, steer_swing, throttle](const vehicle::Truck&, float) {
      ++*frame;
      const bool right = (*frame / 90) % 2 == 0;
      return vehicle::DriverInput{steer_swing * (right ? 1.0f : -1.0f), throttle, 0};
    });
  }

 private:
  std::unique_ptr<engine::GameObject> other_;
};

// Each way a panel or the level's end comes: the HUD is gone in the same instant, before any
// frame, so nothing of it can be pressed over the panel.
TEST_F(HudScene, EveryPanelAndEveryEndHidesTheHudAtOnce) {
  struct Case {
    const char* what;
    std::function<void()> act;
    bool back_after_resume;
  };
  const Case cases[] = {
      {"pause", [this] { find<Timer>()->Puse(); }, true},
      {"finish", [this] { find<Level_complete>()->on_trigger_enter(tagged("comp")); }, false},
      {"drop", [this] { find<cargodropin>()->on_trigger_exit(tagged("drop")); }, false},
      {"time-out",
       [this] {
         find<Timer>()->timeLeft = 0;
         frames(1);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(2);
    seconds(1);
    ASSERT_TRUE(shown());
    c.act();
    EXPECT_FALSE(shown());
    seconds(6);
    EXPECT_FALSE(shown());
    if (c.back_after_resume) {
      find<Timer>()->resume();
      frames(1);
      EXPECT_TRUE(shown());
    }
  }
}

TEST_F(HudScene, TheFailPanelSaysWhyAndTheCompletePanelWhatTheWinBrought) {
  load(3);
  seconds(1);
  find<Timer>()->timeLeft = 1;
  seconds(5);
  EXPECT_EQ(hud().FailReason->text, "Time's up");

  load(3);
  seconds(1);
  find<cargodropin>()->on_trigger_exit(tagged("drop"));
  seconds(3);
  EXPECT_EQ(hud().FailReason->text, "Cargo lost");

  // A win of level 4 (index 3, 60 s) with 250 coins: 400 earned, the replay plays level 5.
  prefs().set_int(keys::kTotalCoins, 250);
  load(3);
  seconds(10.5);
  find<Level_complete>()->on_trigger_enter(tagged("comp"));
  seconds(4);
  ASSERT_TRUE(hud().CompletePanel->active_self());
  EXPECT_EQ(hud().CoinsEarned->text, "Coins earned: +400");
  EXPECT_EQ(hud().TimeLeft->text, "Time left: 0:50");
  EXPECT_EQ(hud().PlayOnButton->label, "NEXT LEVEL");

  // The last level stays the last: its replay plays it again.
  prefs().set_int(keys::kMissionCheck, 14);
  load(14);
  seconds(1);
  find<Level_complete>()->on_trigger_enter(tagged("comp"));
  seconds(4);
  EXPECT_EQ(hud().PlayOnButton->label, "PLAY AGAIN");
  EXPECT_EQ(hud().CoinsEarned->text, "Coins earned: +1500");
}

TEST_F(HudScene, ReadoutsFollowTheTruck) {
  load(0);
  seconds(1);
  EXPECT_EQ(hud().SpeedText->text, "0 km/h");
  EXPECT_EQ(hud().GearText->text, "GEAR 1");
  const std::string finish_at_start = hud().FinishText->text;
  EXPECT_EQ(hud().CargoText->text, "BOXES 8/8");
  drive(0, 0.6f);
  seconds(5);
  const vehicle::Truck* truck = find<TruckDriver>()->truck();
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(hud().SpeedText->text,
            std::to_string(static_cast<int>(std::lround(truck->speed() * 3.6f))) + " km/h");
  EXPECT_GT(truck->speed() * 3.6f, 20.0f);
  EXPECT_EQ(hud().GearText->text, "GEAR " + std::to_string(truck->gear()));
  EXPECT_NE(hud().FinishText->text, finish_at_start);
  // The map shows the road ahead, with the finish on it or on its edge.
  int dots = 0;
  for (const engine::Image* d : hud().RouteDots) dots += d->enabled();
  EXPECT_GT(dots, 10);
}

// Flat out and swinging the wheel: the count flashes while boxes slide, before the first falls.
TEST_F(HudScene, TheCargoWarningComesBeforeABoxIsLost) {
  load(0);
  seconds(1);
  drive(1.0f, 1.0f);
  int warned_at = -1, lost_at = -1;
  const engine::Color normal = hud().CargoText->color;
  for (int f = 0; f < 60 * 40 && lost_at < 0; ++f) {
    frames(1);
    const vehicle::Truck* truck = find<TruckDriver>()->truck();
    if (!truck) break;
    if (warned_at < 0 && !(hud().CargoText->color == normal)) warned_at = f;
    const vehicle::CargoReport r = vehicle::cargo_report(*truck);
    if (r.on_bed < r.total) lost_at = f;
  }
  ASSERT_GT(lost_at, 0) << "the swinging drive lost no box";
  ASSERT_GE(warned_at, 0) << "no warning";
  EXPECT_LT(warned_at, lost_at);
  std::printf("warned at frame %d, first box lost at frame %d\n", warned_at, lost_at);
}

// A steady, gentle drive raises no warning.
TEST_F(HudScene, ACarefulDriveShowsNoWarning) {
  load(0);
  seconds(1);
  drive(0.0f, 0.35f);
  const engine::Color normal = hud().CargoText->color;
  int warned = 0;
  for (int f = 0; f < 60 * 6; ++f) {
    frames(1);
    warned += !(hud().CargoText->color == normal);
  }
  EXPECT_EQ(warned, 0);
}

// The truck is set down at the start of every level and its boxes land on the bed: the player has
// done nothing, so nothing flashes.
TEST_F(HudScene, TheLoadSettlingAtTheStartRaisesNoWarning) {
  for (const int level : {0, 7, 14}) {
    load(level);
    const engine::Color normal = hud().CargoText->color;
    int warned = 0;
    for (int f = 0; f < 60 * 3; ++f) {
      frames(1);
      warned += !(hud().CargoText->color == normal);
    }
    EXPECT_EQ(warned, 0) << "level " << level + 1;
  }
}

}  // namespace
}  // namespace gameplay_test
