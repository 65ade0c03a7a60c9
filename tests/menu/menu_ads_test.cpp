// What the menu asks of the ad layer and when: the banners of start-up and of every panel move,
// and the fixed timing of the launches and the interstitial break, observed through the recorder
// of the game's calls into the ad layer.
#include <string>
#include <vector>

#include "ads/admob_ads_manager.h"
#include "menu_fixture.h"
#include "state/keys.h"

namespace menu_test {
namespace {

using Strings = std::vector<std::string>;
// Checks which ad requests the menu makes, in which order and, for the delayed ones, at which game
// time. Most tests open the menu, clear the recorder so that the start-up banners do not count,
// act, and compare the recorded calls with an exact list. Delays are stepped to one frame before
// the expected moment and then over it, at 60 frames to the second. The last test removes the
// recorder and lets the calls go through the game's own code.
const std::string& kSmall = testing_support::kShowSmallBanner;
const std::string& kLarge = testing_support::kShowLargeBanner;
const std::string& kHide = testing_support::kHideLargeBanner;
const std::string& kInterstitial = testing_support::kShowInterstitial;

TEST_F(MenuScene, StartUpShowsTheSmallBannerThenTheLargeOne) {
  open();
  EXPECT_EQ(ads().whats(), (Strings{kSmall, kLarge}));
}

struct MoveCase {
  const char* name;
  // Pointers to members instead of to objects, so the table can be built before open() has created
  // a menu.
  void (MianMenu::*op)();
  engine::GameObject* MianMenu::*off;
  engine::GameObject* MianMenu::*on;
  Strings ads;
};

TEST_F(MenuScene, EachPanelMoveSwitchesItsPanelsClicksOnceAndCallsItsBanners) {
  const MoveCase cases[] = {
      {"OpenProfile_4m_Main",
       &MianMenu::OpenProfile_4m_Main,
       &MianMenu::Main_Pannel,
       &MianMenu::Profile_Pannel,
       {kLarge}},
      {"BackMain_4m_Profile",
       &MianMenu::BackMain_4m_Profile,
       &MianMenu::Profile_Pannel,
       &MianMenu::Main_Pannel,
       {kHide}},
      {"OpenShopPannel_4m_Main",
       &MianMenu::OpenShopPannel_4m_Main,
       &MianMenu::Main_Pannel,
       &MianMenu::Shop_Pannel,
       {kLarge}},
      {"BackMain_4m_Shop",
       &MianMenu::BackMain_4m_Shop,
       &MianMenu::Shop_Pannel,
       &MianMenu::Main_Pannel,
       {kHide}},
      {"OpenSetting_4m_Main",
       &MianMenu::OpenSetting_4m_Main,
       &MianMenu::Main_Pannel,
       &MianMenu::Setting_Pannel,
       {kLarge}},
      {"BackMain_4m_Setting",
       &MianMenu::BackMain_4m_Setting,
       &MianMenu::Setting_Pannel,
       &MianMenu::Main_Pannel,
       {}},
      {"OpenLevel_4m_Main",
       &MianMenu::OpenLevel_4m_Main,
       &MianMenu::Main_Pannel,
       &MianMenu::LevelSelection_Pannel,
       {kSmall, kLarge}},
      {"BackMain_4m_Level",
       &MianMenu::BackMain_4m_Level,
       &MianMenu::LevelSelection_Pannel,
       &MianMenu::Main_Pannel,
       {}},
  };
  open();
  // The rows depend on their order: each one starts on the panel the previous one switched to, and
  // each move away from the main panel is followed by its way back. A new row has to keep that
  // chain.
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    ads().calls.clear();
    const int clicks = menu().clicks();
    (menu().*c.op)();
    EXPECT_FALSE((menu().*c.off)->active_self());
    EXPECT_TRUE((menu().*c.on)->active_self());
    EXPECT_EQ(menu().clicks(), clicks + 1);
    EXPECT_EQ(ads().whats(), c.ads);
  }
}

TEST_F(MenuScene, BothExitsClickAndQuitAndOnlyTheMainPanelsOneHidesIt) {
  open();
  ads().calls.clear();
  // Exit() has to come first, while the main panel is still visible; after OpenExit_4m_Main() its
  // effect on the panel could not be told apart.
  menu().Exit();
  EXPECT_TRUE(e().app().quit_requested());
  EXPECT_TRUE(menu().Main_Pannel->active_self());
  menu().OpenExit_4m_Main();
  EXPECT_FALSE(menu().Main_Pannel->active_self());
  EXPECT_EQ(menu().clicks(), 2);
  EXPECT_TRUE(ads().calls.empty());
}

TEST_F(MenuScene, PlayLoadsTheGameplaySceneThreeSecondsLaterWithOneInterstitialAtOne) {
  open();
  menu().Select_Level(4);
  // Cleared after the level is chosen, so that the list below holds only what the launch itself
  // requests.
  ads().calls.clear();
  const engine::Ticks t0 = e().time().game_now();
  button_of(menu().PlayButton).press();
  EXPECT_TRUE(menu().Loading_Pannel->active_self());
  // 179 frames are one short of 3 s, which pins the load to frame 180 exactly.
  frames(179);
  EXPECT_EQ(e().active_scene_index(), scene_ids::kMenu);
  frames(1);
  EXPECT_EQ(e().active_scene_index(), scene_ids::kGameplay);
  // Comparing whole AdCall values checks the times too: the large banner at the press, the
  // interstitial 60 frames later, and the hide in the frame that loads the scene.
  EXPECT_EQ(ads().calls,
            (std::vector<AdCall>{
                {kLarge, t0}, {kInterstitial, t0 + kSecond}, {kHide, t0 + 3 * kSecond}}));
  EXPECT_EQ(prefs().get_int(keys::kLevelNumber), 4);
}

TEST_F(MenuScene, TheInterstitialBreakShowsTheLoadingPanelForThreeSecondsAroundOneRequest) {
  open();
  ads().calls.clear();
  const engine::Ticks t0 = e().time().game_now();
  menu().Show_Interstitial_Ad();
  EXPECT_TRUE(menu().Loading_Pannel->active_self());
  frames(179);
  EXPECT_TRUE(menu().Loading_Pannel->active_self());
  frames(1);
  EXPECT_FALSE(menu().Loading_Pannel->active_self());
  // A single request, recorded as a level pause and not as the interstitial that a launch asks
  // for, one second into the three.
  EXPECT_EQ(ads().calls, (std::vector<AdCall>{{testing_support::kLevelPause, t0 + kSecond}}));
  EXPECT_EQ(menu().clicks(), 0);
}

TEST_F(MenuScene, TwoPressesOfPlayRunTwoLaunchesAndTheFirstLoadEndsBoth) {
  open();
  ads().calls.clear();
  menu().PlayGame();
  frames(30);
  // The second launch starts half a second after the first, so its interstitial falls at frame 90
  // against the first one's 60, and its load would fall at frame 210.
  menu().PlayGame();
  frames(150);
  EXPECT_EQ(e().active_scene_index(), scene_ids::kGameplay);
  // Runs on to frame 300, well past 210. A second launch still alive would have added another hide
  // request to the list below.
  frames(120);
  // The second launch ended with the menu scene: one load, two interstitial requests at most.
  EXPECT_EQ(e().active_scene_index(), scene_ids::kGameplay);
  EXPECT_EQ(ads().whats(), (Strings{kLarge, kLarge, kInterstitial, kInterstitial, kHide}));
}

TEST_F(MenuScene, LegacySelectLoadsGameplayTwoSecondsLaterWithOneInterstitialAtOne) {
  // A furthest level of 5 makes legacy buttons 0 to 5 interactable; without it only button 0 would
  // be, and the press on button 3 would fail.
  prefs().set_int(keys::kLevelCount, 5);
  open();
  legacy().play();
  ads().calls.clear();
  const engine::Ticks t0 = e().time().game_now();
  ASSERT_TRUE(legacy().Levelbtn[3]->press());
  EXPECT_EQ(prefs().get_int(keys::kLevelNumber), 3);
  EXPECT_TRUE(legacy().lodingpanel->active_self());
  // This launch takes 2 s, so the load falls on frame 120, and unlike PlayGame it asks for no
  // banner at all.
  frames(119);
  EXPECT_EQ(e().active_scene_index(), scene_ids::kMenu);
  frames(1);
  EXPECT_EQ(e().active_scene_name(), scene_ids::kGameplayName);
  EXPECT_EQ(ads().calls, (std::vector<AdCall>{{kInterstitial, t0 + kSecond}}));
}

TEST_F(MenuScene, WithoutAnAdManagerEveryAdStepIsSkipped) {
  // The calls reach the game's own seam, which finds no manager.
  stop_recording_ads();
  ASSERT_EQ(AdmobAdsManager::instance, nullptr);
  open();
  menu().OpenLevel_4m_Main();
  menu().Select_Level(0);
  menu().PlayGame();
  frames(180);
  EXPECT_EQ(e().active_scene_index(), scene_ids::kGameplay);
}

}  // namespace
}  // namespace menu_test
