// The finish and the cargo drop, through the real gameplay scene. Contacts come from a tagged
// stand-in object, as the physics world will deliver them.
#include <limits>

#include "engine/ui.h"
#include "gameplay/cargodropin.h"
#include "gameplay/level_complete.h"
#include "gameplay/timer.h"
#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

class OutcomeScene : public GameplayScene {
 protected:
  void TearDown() override {
    others_.clear();
    GameplayScene::TearDown();
  }
  engine::GameObject& tagged(std::string tag) {
    // Each contact gets an object of its own. Holding them by pointer keeps earlier references
    // valid when the vector grows, and the objects stay alive while the sequence a contact started
    // is still running.
    others_.push_back(std::make_unique<engine::GameObject>(e(), "other:" + tag, nullptr));
    others_.back()->set_tag(std::move(tag));
    return *others_.back();
  }
  void finish(std::string tag = "comp") {
    // Calls the handler directly and steps no frame, so whatever a test checks next was done by
    // the contact itself.
    find<Level_complete>()->on_trigger_enter(tagged(std::move(tag)));
  }
  void drop(std::string tag = "drop") {
    find<cargodropin>()->on_trigger_exit(tagged(std::move(tag)));
  }
  std::int32_t pref(std::string_view key) { return prefs().get_int(key); }

 private:
  std::vector<std::unique_ptr<engine::GameObject>> others_;
};

// The store before the win and after it: the first three fields are written, the last three are
// what the win must leave.
struct WinCase {
  std::int32_t level;
  std::int32_t coins;
  std::int32_t mission_check;
  std::int32_t coins_after;
  std::int32_t mission_check_after;
  std::int32_t level_after;
};

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A win pays 100 times the level index plus one and stops at the 32-bit maximum. The mission check
// rises by one only in the rows where it equals the level won: level 3 with 7 stored leaves 7, and
// level 14 with 3 stored leaves 3.
constexpr WinCase kWins[] = {
    {0, 0, 0, 100, 1, 1},       // first win from nothing stored
    {3, 0, 7, 400, 7, 4},       // a replay unlocks nothing
    {14, 0, 14, 1500, 15, 14},  // the last level stays selected
    {0, kMax - 50, 0, kMax, 1, 1}, {14, kMax - 1000, 3, kMax, 3, 14},
};

TEST_F(OutcomeScene, FinishPaysAndAdvancesAtTheContact) {
  for (const WinCase& c : kWins) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " coins " + std::to_string(c.coins));
    // Every stored value a row depends on is written again, because the win of the row before has
    // changed them.
    prefs().set_int(keys::kTotalCoins, c.coins);
    prefs().set_int(keys::kMissionCheck, c.mission_check);
    load(c.level);
    frames(30);
    finish();
    EXPECT_EQ(pref(keys::kTotalCoins), c.coins_after);
    EXPECT_EQ(pref(keys::kMissionCheck), c.mission_check_after);
    EXPECT_EQ(pref(keys::kLevelNumber), c.level_after);
    EXPECT_FALSE(find<Level_complete>()->p);
  }
}

TEST_F(OutcomeScene, FirstWinFromAnEmptyStore) {
  load_as_saved();
  frames(30);
  finish();
  EXPECT_EQ(pref(keys::kTotalCoins), 100);
  EXPECT_EQ(pref(keys::kMissionCheck), 1);
  EXPECT_EQ(pref(keys::kLevelNumber), 1);
}

TEST_F(OutcomeScene, FinishRunsItsPanelSequence) {
  load(2);
  frames(30);
  Level_complete& lc = *find<Level_complete>();
  finish();
  // No frame has run since the contact, so this is its exact game time, and the ad calls are
  // measured from it.
  const engine::Ticks at = e().time().game_now();
  EXPECT_TRUE(lc.congragulation->active_self());
  EXPECT_FALSE(lc.timer->active_self());
  EXPECT_FALSE(lc.cube->active_self());
  EXPECT_FALSE(lc.Level_complet->active_self());

  seconds(2);
  EXPECT_TRUE(lc.Level_complet->active_self());
  EXPECT_TRUE(lc.loading->active_self());
  seconds(2);
  EXPECT_FALSE(lc.loading->active_self());
  // Game time slows to a thousandth instead of stopping, so frames stepped from here on add almost
  // nothing to it.
  EXPECT_FLOAT_EQ(e().time().time_scale(), 0.001f);
  EXPECT_FLOAT_EQ(e().audio().volume(), 0.0f);
  ASSERT_EQ(ad_calls().size(), 2u);
  EXPECT_EQ(ad_calls()[0].what, kShowLargeBanner);
  EXPECT_EQ(ad_calls()[0].game_time, at + 2 * kSecond);
  EXPECT_EQ(ad_calls()[1].what, kShowInterstitial);
  EXPECT_EQ(ad_calls()[1].game_time, at + 3 * kSecond);
}

TEST_F(OutcomeScene, OnlyTheFirstFinishContactCounts) {
  load(5);
  frames(30);
  finish("drop");                                           // another tag entering
  find<Level_complete>()->on_trigger_exit(tagged("comp"));  // a contact that ends
  EXPECT_EQ(pref(keys::kTotalCoins), 0);
  EXPECT_FALSE(find<Level_complete>()->congragulation->active_self());
  finish();
  finish();
  seconds(5);
  // One win of level index 5 pays 600; had the second contact counted too, the balance would be
  // higher and the level number could have moved past 6.
  EXPECT_EQ(pref(keys::kTotalCoins), 600);
  EXPECT_EQ(pref(keys::kLevelNumber), 6);
  EXPECT_EQ(ad_calls().size(), 2u);
}

TEST_F(OutcomeScene, NothingToPayWhenTheSceneClearedP) {
  load(5);
  frames(30);
  find<Level_complete>()->p = false;
  finish();
  seconds(4);
  EXPECT_EQ(pref(keys::kTotalCoins), 0);
  EXPECT_EQ(pref(keys::kLevelNumber), 5);
  EXPECT_TRUE(find<Level_complete>()->Level_complet->active_self());
}

TEST_F(OutcomeScene, TheFinishStopsTheCountdown) {
  load(10);
  // Level 10 allows 45 s, so one second is left at the finish. The sequence slows game time about
  // four seconds later, which would still be long enough for a running countdown to reach zero.
  seconds(44);
  finish();
  seconds(10);
  Timer& t = *find<Timer>();
  EXPECT_EQ(t.timeLeft, 1);
  EXPECT_FALSE(t.failpanel->active_self());
  EXPECT_FALSE(t.textshow->active_self());
}

TEST_F(OutcomeScene, NextSetsTheFlagAndOpensTheUiScene) {
  load(1);
  frames(30);
  finish();
  // The panel has to be up before its button can be pressed, and it appears two seconds after the
  // contact.
  seconds(4);
  ASSERT_FALSE(Level_complete::isnextclick);
  engine::GameObject* panel = find<Level_complete>()->Level_complet;
  auto* next = panel->find("NextButton")->get_component<engine::Button>();
  ASSERT_TRUE(next->press());
  EXPECT_TRUE(Level_complete::isnextclick);
  EXPECT_EQ(e().active_scene_name(), "ui");
  EXPECT_FLOAT_EQ(e().time().time_scale(), 1.0f);
  // The next scene's start restores the volume, not next.
  EXPECT_FLOAT_EQ(e().audio().volume(), 0.0f);
  EXPECT_EQ(ad_calls().back().what, kHideLargeBanner);
}

TEST_F(OutcomeScene, CargoDropFailsTheLevelOnItsSchedule) {
  load(6);
  frames(30);
  cargodropin& cd = *find<cargodropin>();
  drop("comp");                         // another tag leaving
  cd.on_trigger_enter(tagged("drop"));  // a cargo contact that starts
  EXPECT_TRUE(cd.AllLevels->active_self());
  drop();
  const engine::Ticks at = e().time().game_now();
  EXPECT_FALSE(cd.AllLevels->active_self());
  EXPECT_FALSE(cd.water->active_self());
  EXPECT_FALSE(cd.time->active_self());
  // The panel is due after half a second, which is 30 frames, so it must still be off at 29.
  frames(29);
  EXPECT_FALSE(cd.failpanel->active_self());
  frames(1);
  EXPECT_TRUE(cd.failpanel->active_self());
  EXPECT_TRUE(cd.loadingads->active_self());
  // This must neither restart the schedule nor add to it: the interstitial is still expected 1.5 s
  // after the first drop, and the ad calls stay at two.
  drop();  // a second piece leaving
  seconds(2);
  EXPECT_FALSE(cd.loadingads->active_self());
  EXPECT_FLOAT_EQ(e().time().time_scale(), 0.001f);
  EXPECT_FLOAT_EQ(e().audio().volume(), 0.0f);
  ASSERT_EQ(ad_calls().size(), 2u);
  EXPECT_EQ(ad_calls()[0].game_time, at + kSecond / 2);
  EXPECT_EQ(ad_calls()[1].what, kShowInterstitial);
  EXPECT_EQ(ad_calls()[1].game_time, at + kSecond * 3 / 2);
  // The countdown's object is off: the level cannot also time out.
  EXPECT_EQ(find<Timer>()->timeLeft, 60);
}

}  // namespace
}  // namespace gameplay_test
