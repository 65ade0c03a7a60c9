// Saved state the menu reads at start-up and writes on the way, including values no run of the
// game writes: each must do what the in-range rule says and nothing undefined beyond it.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/audio.h"
#include "engine/ui.h"
#include "menu_fixture.h"
#include "state/keys.h"

namespace menu_test {
namespace {

// Feeds the menu stored values from ordinary to extreme and checks what start-up, the slider, coin
// grants and purchases make of them. Most tests are tables: a row gets a fresh store where needed,
// writes its values before open() because start-up reads them, and then compares the scene and the
// store with the expected result. The integer limits appear wherever adding one, granting or
// charging could run past the range.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The expected count is the stored value plus one, kept within 0 and the 15 entries; an absent
// value counts as 0.
struct UnlockCase {
  std::optional<std::int32_t> mission_check;
  std::size_t unlocked;  // entries 0 .. unlocked-1
};

// 3 gives 4 entries and 14 gives all 15, where it stays for anything larger. kMax is there because
// adding one to it would overflow, and the negative values unlock nothing, not even the first
// entry.
constexpr UnlockCase kUnlockCases[] = {
    {std::nullopt, 1}, {-5, 0},    {0, 1},     {3, 4},    {14, 15},
    {15, 15},          {1000, 15}, {kMax, 15}, {kMin, 0},
};

TEST_F(MenuScene, StartUpUnlocksTheEntriesUpToMissionCheckAndHidesTheirLocks) {
  for (const UnlockCase& c : kUnlockCases) {
    SCOPED_TRACE(c.mission_check ? std::to_string(*c.mission_check) : "absent");
    fresh();
    if (c.mission_check) prefs().set_int(keys::kMissionCheck, *c.mission_check);
    open();
    // The loops below rely on the 15 entries that the table's upper limit assumes, so a different
    // size stops the test at once.
    ASSERT_EQ(menu().Levels.size(), 15u);
    for (std::size_t j = 0; j < menu().Levels.size(); ++j) {
      const bool unlocked = j < c.unlocked;
      EXPECT_EQ(button_of(menu().Levels[j]).enabled(), unlocked) << "entry " << j;
      EXPECT_EQ(menu().Levels[j]->child(1)->active_self(), !unlocked) << "entry " << j;
    }
    // Re-applying the rule shows child 1 on the same entries and unlocks nothing more.
    menu().UnlockAllLevel();
    // Locked entries kept child 1 from start-up and unlocked ones get it back, so it is now active
    // on all of them. Only the button's state still tells the two apart.
    for (std::size_t j = 0; j < menu().Levels.size(); ++j) {
      EXPECT_EQ(button_of(menu().Levels[j]).enabled(), j < c.unlocked) << "entry " << j;
      EXPECT_TRUE(menu().Levels[j]->child(1)->active_self()) << "entry " << j;
    }
  }
}

struct LevelCountCase {
  std::optional<std::int32_t> level_count, level_number;
  std::optional<std::int32_t> stored;  // "levelCount" afterwards; nullopt: still absent
  std::size_t pressable;               // legacy buttons 0 .. pressable-1 interactable
  const char* green;
  bool error;
};

// The larger of the two values ends up stored, with an absent one read as 0: 2 and 5 give 5, 6 and
// 3 stay 6, and -5 with no level number gives 0. With both absent nothing is larger, so nothing is
// written. Buttons up to the stored value are interactable and that one is green. Outside 0 to 14
// there is no such button: none turns green and an error is logged.
const LevelCountCase kLevelCountCases[] = {
    {std::nullopt, std::nullopt, std::nullopt, 1, "[0]", false},
    {2, 5, 5, 6, "[5]", false},
    {6, 3, 6, 7, "[6]", false},
    {14, 14, 14, 15, "[14]", false},
    {-5, std::nullopt, 0, 1, "[0]", false},
    {-5, -7, -5, 0, "[]", true},
    {15, 0, 15, 15, "[]", true},
    {1000, 2, 1000, 15, "[]", true},
    {kMax, kMax, kMax, 15, "[]", true},
};

TEST_F(MenuScene, TheLegacyMenuFollowsTheFurthestLevelWithinItsButtons) {
  for (const LevelCountCase& c : kLevelCountCases) {
    // -999 only marks an absent value in the trace text; it is never stored.
    SCOPED_TRACE(std::to_string(c.level_count.value_or(-999)) + "/" +
                 std::to_string(c.level_number.value_or(-999)));
    fresh();
    if (c.level_count) prefs().set_int(keys::kLevelCount, *c.level_count);
    if (c.level_number) prefs().set_int(keys::kLevelNumber, *c.level_number);
    open();
    if (c.stored) {
      EXPECT_EQ(prefs().get_int(keys::kLevelCount), *c.stored);
    } else {
      EXPECT_FALSE(prefs().has(keys::kLevelCount));
    }
    ASSERT_EQ(legacy().Levelbtn.size(), 15u);
    for (std::size_t i = 0; i < legacy().Levelbtn.size(); ++i)
      EXPECT_EQ(legacy().Levelbtn[i]->interactable, i < c.pressable) << "button " << i;
    EXPECT_EQ(legacy().green_levels(), c.green);
    bool error = false;
    // One error line anywhere is enough. The log was emptied by fresh(), so it belongs to this
    // row.
    for (const auto& l : log_lines()) error |= l.level == engine::LogLevel::kError;
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(MenuScene, ArrivingThroughNextOpensOnTheLevelGridAtFullVolumeAndSpeed) {
  Level_complete::isnextclick = true;
  prefs().set_int(keys::kFirst, 1);
  prefs().set_float(keys::kSound, 1.0f);
  // Silence and near standstill are set beforehand so that the checks for 1 below can pass only if
  // open() raised both.
  e().audio().set_volume(0.0f);
  e().time().set_time_scale(0.001f);
  open();
  EXPECT_FALSE(legacy().mainpanel->active_self());
  EXPECT_TRUE(legacy().levelselection->active_self());
  EXPECT_EQ(e().audio().volume(), 1.0f);
  EXPECT_EQ(e().time().time_scale(), 1.0f);
}

struct ControlCase {
  std::int32_t stored;
  engine::GameObject* MianMenu::*chosen;  // null: no mode button greyed
};

TEST_F(MenuScene, LaterRunsReapplyAStoredControlModeAndLeaveAnUnknownOneAlone) {
  const ControlCase cases[] = {{0, &MianMenu::Ster},
                               {1, &MianMenu::Tillt},
                               {2, &MianMenu::Both},
                               {7, nullptr},
                               {-1, nullptr}};
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.stored);
    fresh();
    prefs().set_int(keys::kFirst, 1);
    prefs().set_int(keys::kControl, c.stored);
    open();
    // Exactly the chosen mode's button must refuse input, since that mode is already in use. A
    // null pointer equals none of the three, so for 7 and -1 all of them stay interactable.
    for (auto b : {&MianMenu::Ster, &MianMenu::Tillt, &MianMenu::Both})
      EXPECT_EQ(button_of(menu().*b).interactable, b != c.chosen);
    EXPECT_EQ(prefs().get_int(keys::kControl), c.stored);
  }
}

struct SoundCase {
  std::optional<float> stored;
  float volume;  // the global volume and the slider afterwards
};

TEST_F(MenuScene, LaterRunsApplyTheStoredSoundWithinZeroToOne) {
  // Values beyond the ends go to the nearest end, infinity included. NaN compares false with
  // everything, so a plain range check would let it through; it has to become 0.
  const SoundCase cases[] = {{std::nullopt, 0.0f},
                             {0.5f, 0.5f},
                             {5.0f, 1.0f},
                             {-3.0f, 0.0f},
                             {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                             {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    fresh();
    prefs().set_int(keys::kFirst, 1);
    if (c.stored) prefs().set_float(keys::kSound, *c.stored);
    open();
    EXPECT_EQ(e().audio().volume(), c.volume);
    EXPECT_EQ(menu().SoundBar->value(), c.volume);
    // Start-up only reads the value; it stays as stored.
    if (c.stored && !std::isnan(*c.stored)) {
      EXPECT_EQ(prefs().get_float(keys::kSound), *c.stored);
    }
  }
}

TEST_F(MenuScene, TheSliderStoresAnyValueAndTheVolumeKeepsWithinRange) {
  open();
  const SoundCase cases[] = {
      {0.25f, 0.25f}, {5.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const SoundCase& c : cases) {
    // Unlike the volume, the stored value is not limited: 5 is kept as 5 while the volume becomes
    // 1. Start-up limits it again when it reads it.
    menu().SoundSet(*c.stored);
    EXPECT_EQ(e().audio().volume(), c.volume);
    const float kept = prefs().get_float(keys::kSound);
    // NaN is not equal even to itself, so it needs its own test.
    EXPECT_TRUE(kept == *c.stored || (std::isnan(kept) && std::isnan(*c.stored)));
  }
}

struct CoinCase {
  std::int32_t balance;
  int grant;
  std::int32_t after;
};

TEST_F(MenuScene, CoinGrantsStopAtTheEndsOfTheBalanceRange) {
  // The balance may go below zero, as 100 - 150 = -50 shows, but it stops at the limits instead of
  // wrapping round: kMax - 10 plus 100 gives kMax, and kMin + 10 minus 100 gives kMin.
  const CoinCase cases[] = {
      {100, 1000, 1100},  {100, -150, -50},        {kMax - 10, 100, kMax},
      {kMax, kMax, kMax}, {kMin + 10, -100, kMin},
  };
  open();
  for (const CoinCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.grant));
    // The menu stays open between rows, so each grant has to start from the stored balance and not
    // from one remembered earlier.
    prefs().set_int(keys::kTotalCoins, c.balance);
    menu().UpdtaeCoinsTex(c.grant);
    EXPECT_EQ(prefs().get_int(keys::kTotalCoins), c.after);
    for (engine::Text* label : menu().TotalCoin) EXPECT_EQ(label->text, std::to_string(c.after));
  }
}

struct PurchaseCase {
  std::int32_t balance, price;
  bool bought;
  std::int32_t after;
};

TEST_F(MenuScene, APurchaseChargesThePriceWithoutLeavingTheBalanceRange) {
  // A balance equal to the price is enough, and one coin less is not. kMin is refused although
  // kMin - 500 would overflow, and a price of -100 adds to the balance but stops at kMax.
  const PurchaseCase cases[] = {
      {499, 500, false, 499},   {500, 500, true, 0},           {kMax, 500, true, kMax - 500},
      {kMin, 500, false, kMin}, {kMax - 10, -100, true, kMax},
  };
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.balance) + " - " + std::to_string(c.price));
    fresh();
    open();
    // Index 1 is the second truck, the one Vehicle2_Price belongs to. It is written as not owned,
    // so a 1 afterwards can only come from the purchase.
    prefs().set_int(keys::truck_owned(1), 0);
    prefs().set_int(keys::kTotalCoins, c.balance);
    menu().Vehicle2_Price = c.price;
    const int clicks = menu().clicks();
    menu().Buy_Car(1);
    EXPECT_EQ(prefs().get_int(keys::kTotalCoins), c.after);
    EXPECT_EQ(prefs().get_int(keys::truck_owned(1)), c.bought ? 1 : 0);
    // The click sounds for a refused purchase as well as for a successful one.
    EXPECT_EQ(menu().clicks(), clicks + 1);
  }
}

}  // namespace
}  // namespace menu_test
