// Every control of the menu scene, pressed as a finger would, does what its label promises: each
// row names a panel, a control on it and what the press must leave behind.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "menu_fixture.h"
#include "state/keys.h"

namespace menu_test {
namespace {

// Walks a table of menu controls and checks that pressing each one has its intended effect. Every
// row gets a new engine and an empty store, has its panel shown by hand, finds its control by name
// and presses it, then runs its own check on panels, saved values, click counts or the log. No
// frames are stepped between the press and the check, so only immediate effects count: a launch is
// recognised by its loading panel, not by the scene it loads later.
TEST_F(MenuScene, EachControlCallsTheOperationItServes) {
  using Panel = engine::GameObject* MianMenu::*;
  // The check is stored as a function because it must run after the press, on the menu that open()
  // created for that row and not on one that existed when the table was built.
  struct Row {
    Panel panel;
    const char* control;
    std::function<bool()> done;
  };
  // Reads the panel's own active flag through menu() at the time of the call, so it follows the
  // menu from one row to the next.
  auto active = [this](Panel p) { return (menu().*p)->active_self(); };
  auto pref = [this](std::string_view key) { return prefs().get_int(key); };
  // Matches a whole line, not a part of it. fresh() empties the log before each row, so a match
  // cannot come from an earlier row that opened the same page.
  auto logged = [this](const std::string& text) {
    for (const auto& l : log_lines())
      if (l.text == text) return true;
    return false;
  };
  // The privacy and store pages are each reached from two panels, so both rows compare against the
  // same text.
  const std::string privacy = "Open URL https://www.example.com/cargo-truck/privacy-policy";
  const std::string store = "Open URL https://www.example.com/cargo-truck/store";
  const std::vector<Row> rows = {
      // Entering the level list re-applies the unlock rule.
      {&MianMenu::Main_Pannel, "Play",
       [&] {
         // Start-up hides child 1 of the first tile, which is unlocked even in an empty store, and
         // UnlockAllLevel shows it again. Finding it active therefore tells a second application
         // of the rule from the first.
         return active(&MianMenu::LevelSelection_Pannel) &&
                menu().Levels[0]->child(1)->active_self();
       }},
      // Straight into the furthest level reached: the loading panel before the level loads.
      {&MianMenu::Main_Pannel, "Continue",
       [&] {
         // The clicks counted here are the legacy menu's, not menu().clicks(). has() asks only
         // that a level number was stored, whichever it is.
         return active(&MianMenu::Loading_Pannel) && legacy().click->plays() == 2 &&
                prefs().has(keys::kLevelNumber);
       }},
      {&MianMenu::Main_Pannel, "Garage",
       [&] {
         // Open4mMain tells this way into the garage from the one in the level list, whose row
         // expects it to be false.
         return active(&MianMenu::Garage_Pannel) && menu().Open4mMain && pref("R9_Buy") == 1;
       }},
      {&MianMenu::Main_Pannel, "Shop", [&] { return active(&MianMenu::Shop_Pannel); }},
      {&MianMenu::Main_Pannel, "Settings", [&] { return active(&MianMenu::Setting_Pannel); }},
      {&MianMenu::Main_Pannel, "Profile", [&] { return active(&MianMenu::Profile_Pannel); }},
      {&MianMenu::Main_Pannel, "RateUs", [&] { return logged(store) && menu().clicks() == 0; }},
      {&MianMenu::Main_Pannel, "Privacy", [&] { return logged(privacy) && menu().clicks() == 0; }},
      {&MianMenu::Main_Pannel, "MoreGames",
       [&] {
         // This link clicks once, as the privacy link on the settings panel does, while RateUs and
         // Privacy on the main panel open their pages without a click.
         return logged("Open URL https://www.example.com/cargo-truck/more-games") &&
                menu().clicks() == 1;
       }},
      {&MianMenu::Main_Pannel, "Exit",
       [&] { return e().app().quit_requested() && !active(&MianMenu::Main_Pannel); }},
      {&MianMenu::Setting_Pannel, "SoundOff", [&] { return e().audio().volume() == 0.0f; }},
      // A click answers ON.
      {&MianMenu::Setting_Pannel, "SoundOn",
       [&] { return e().audio().volume() == 1.0f && menu().clicks() == 1; }},
      {&MianMenu::Setting_Pannel, "Tilt", [&] { return pref(keys::kControl) == 1; }},
      {&MianMenu::Setting_Pannel, "Buttons", [&] { return pref(keys::kControl) == 2; }},
      {&MianMenu::Setting_Pannel, "RightDrive", [&] { return pref(keys::kDriveSide) == 1; }},
      {&MianMenu::Setting_Pannel, "PrivacyPolicy",
       [&] { return logged(privacy) && menu().clicks() == 1; }},
      {&MianMenu::Setting_Pannel, "StorePage", [&] { return logged(store); }},
      {&MianMenu::Setting_Pannel, "Back",
       [&] { return active(&MianMenu::Main_Pannel) && !active(&MianMenu::Setting_Pannel); }},
      {&MianMenu::Setting_Pannel, "Garage",
       [&] { return active(&MianMenu::Garage_Pannel) && !active(&MianMenu::Setting_Pannel); }},
      {&MianMenu::Setting_Pannel, "Quit",
       [&] { return e().app().quit_requested() && active(&MianMenu::Setting_Pannel); }},
      {&MianMenu::Profile_Pannel, "Face2", [&] { return pref(keys::kFace) == 1; }},
      {&MianMenu::Profile_Pannel, "SavedName", [&] { return menu().DriverName[0]->text == "Ace"; }},
      {&MianMenu::Profile_Pannel, "Back",
       [&] { return active(&MianMenu::Main_Pannel) && !active(&MianMenu::Profile_Pannel); }},
      // An ad break: the loading panel around an interstitial, no coins.
      {&MianMenu::Shop_Pannel, "WatchAd",
       [&] {
         // An unchanged balance of 0 is part of the check: the coins come from the CoinPack row,
         // not from watching.
         return menu().clicks() == 1 && pref(keys::kTotalCoins) == 0 &&
                active(&MianMenu::Loading_Pannel);
       }},
      {&MianMenu::Shop_Pannel, "CoinPack",
       [&] { return pref(keys::kTotalCoins) == 1000 && menu().TotalCoin[0]->text == "1000"; }},
      {&MianMenu::Shop_Pannel, "Back",
       [&] { return active(&MianMenu::Main_Pannel) && !active(&MianMenu::Shop_Pannel); }},
      {&MianMenu::LevelSelection_Pannel, "Level1",
       [&] { return active(&MianMenu::Garage_Pannel) && prefs().has(keys::kLevel); }},
      {&MianMenu::LevelSelection_Pannel, "Back",
       [&] { return active(&MianMenu::Main_Pannel) && menu().clicks() == 1; }},
      {&MianMenu::LevelSelection_Pannel, "Home",
       [&] { return active(&MianMenu::Main_Pannel) && legacy().click->plays() == 1; }},
      {&MianMenu::LevelSelection_Pannel, "Garage",
       [&] { return active(&MianMenu::Garage_Pannel) && !menu().Open4mMain; }},
      {&MianMenu::LevelSelection_Pannel, "Go",
       [&] { return active(&MianMenu::Loading_Pannel) && legacy().click->plays() == 1; }},
      {&MianMenu::Garage_Pannel, "Next", [&] { return menu().R_Num == 1; }},
      {&MianMenu::Garage_Pannel, "PlayButton", [&] { return active(&MianMenu::Loading_Pannel); }},
      {&MianMenu::Garage_Pannel, "Back", [&] { return active(&MianMenu::LevelSelection_Pannel); }},
      {&MianMenu::Garage_Pannel, "Levels",
       [&] { return active(&MianMenu::LevelSelection_Pannel) && menu().clicks() == 1; }},
      {&MianMenu::Garage_Pannel, "Settings", [&] { return active(&MianMenu::Setting_Pannel); }},
  };
  // Starting afresh for each row keeps one press from satisfying the check of another, for
  // instance through a quit request or a saved choice left behind.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.control);
    fresh();
    // Marks the installation as already run once, so start-up takes the path of a later run.
    prefs().set_int(keys::kFirst, 1);
    prefs().set_string(keys::kPlayerName, "Ace");
    open();
    // The order matters for the rows on the main panel: it is hidden here and shown again by the
    // next line. The other way round, those rows would press controls on a hidden panel.
    menu().Main_Pannel->set_active(false);
    (menu().*row.panel)->set_active(true);
    // The search stays inside the row's panel, because names such as Back, Garage and Settings
    // occur on more than one.
    engine::GameObject* control = (menu().*row.panel)->find(row.control);
    // An ASSERT leaves the whole test, so a missing control or a refused press also stops the rows
    // after it, whereas a failed check lets them run.
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(button_of(control).press());
    EXPECT_TRUE(row.done());
  }
}

TEST_F(MenuScene, TheSliderAndTheNameFieldFeedTheirOperations) {
  open();
  // Goes through the widget instead of calling SoundSet, so the wiring from the slider to the
  // stored value and the volume is what gets tested.
  menu().SoundBar->slide(0.3f);
  EXPECT_FLOAT_EQ(prefs().get_float(keys::kSound), 0.3f);
  EXPECT_FLOAT_EQ(e().audio().volume(), 0.3f);
  menu().PlayerName->type("Big Rig");
  EXPECT_EQ(prefs().get_string(keys::kPlayerName), "Big Rig");
  // The typed name has to reach each of the driver labels, not just the stored preference.
  for (engine::Text* label : menu().DriverName) EXPECT_EQ(label->text, "Big Rig");
}

}  // namespace
}  // namespace menu_test
