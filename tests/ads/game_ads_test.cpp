// The game's seam into the ad layer: each call reaches the manager's operation it stands for, at
// the position the game always uses; without a manager nothing is asked; a replacement takes
// every call while it lives and gives the seam back when it ends.
#include "ads/game_ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/admob_ads_manager.h"
#include "adsdk/ad_position.h"
#include "support/ad_recorder.h"

namespace {

// The manager's contract operations the seam may reach, as it reaches them.
class ContractCalls : public AdmobAdsManager {
 public:
  // The position goes into the recorded text, so a call at the wrong corner fails the comparison
  // just as a wrong operation does: the small banner must read "ShowSmallBanner top-right".
  void ShowSmallBanner(adsdk::AdPosition p) override {
    calls.push_back("ShowSmallBanner " + std::string(adsdk::to_string(p)));
  }
  void ShowMediumBanner(adsdk::AdPosition p) override {
    calls.push_back("ShowMediumBanner " + std::string(adsdk::to_string(p)));
  }
  void HideMediumBannerEvent() override { calls.push_back("HideMediumBannerEvent"); }
  void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
  void ShowAppOpenAd() override { calls.push_back("ShowAppOpenAd"); }
  std::vector<std::string> calls;
};

// One row per seam function. The lambdas capture nothing, so they convert to plain function
// pointers, and `reaches` must match the recorded text in full.
struct SeamCase {
  const char* name;
  void (*call)();
  const char* reaches;
};

// show_interstitial and level_pause end in the same operation, so these rows cannot tell the two
// apart; the recorder test below does, by their seam names.
const SeamCase kCases[] = {
    {"show_small_banner", [] { game_ads::show_small_banner(); }, "ShowSmallBanner top-right"},
    {"show_large_banner", [] { game_ads::show_large_banner(); }, "ShowMediumBanner bottom-right"},
    {"hide_large_banner", [] { game_ads::hide_large_banner(); }, "HideMediumBannerEvent"},
    {"show_interstitial", [] { game_ads::show_interstitial(); }, "ShowInterstitial"},
    {"level_pause", [] { game_ads::level_pause(); }, "ShowInterstitial"},
    {"show_app_open", [] { game_ads::show_app_open(); }, "ShowAppOpenAd"},
};

class GameAdsSeam : public ::testing::Test {
 protected:
  // The fixture's manager is built before this runs, and the restore leaves `instance` null, so a
  // test that wants a manager behind the seam must register it itself.
  void SetUp() override { AdmobAdsManager::restore_statics(); }
  // Runs before the fixture's members are destroyed, so the static `instance` does not outlive the
  // manager it points to.
  void TearDown() override { AdmobAdsManager::restore_statics(); }
  ContractCalls manager;
};

TEST_F(GameAdsSeam, EachCallReachesItsOperationOfTheManagerOnce) {
  AdmobAdsManager::instance = &manager;
  for (const SeamCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Emptied for each row, so the one-element comparison also catches a call that reaches its
    // operation twice.
    manager.calls.clear();
    c.call();
    EXPECT_EQ(manager.calls, std::vector<std::string>{c.reaches});
  }
  // The table's lambda drops the result, so the true answer with a manager present is checked by a
  // call of its own.
  EXPECT_TRUE(game_ads::show_app_open());
}

TEST_F(GameAdsSeam, WithoutAManagerNothingIsAskedAndTheAppOpenCallSaysSo) {
  for (const SeamCase& c : kCases) c.call();
  EXPECT_FALSE(game_ads::show_app_open());
  // The manager object exists but is not registered; an empty list shows that the seam goes by
  // `instance`.
  EXPECT_TRUE(manager.calls.empty());
}

TEST_F(GameAdsSeam, AReplacementTakesEveryCallWhileItLivesAndNestedOnesGiveBackInOrder) {
  AdmobAdsManager::instance = &manager;
  {
    testing_support::AdRecorder outer({});
    {
      // While both recorders live, the newer one takes the calls. Its list holds seam names, where
      // level_pause stays distinct from show_interstitial.
      testing_support::AdRecorder inner({});
      for (const SeamCase& c : kCases) c.call();
      EXPECT_EQ(inner.whats(), (std::vector<std::string>{"show_small_banner", "show_large_banner",
                                                         "hide_large_banner", "show_interstitial",
                                                         "level_pause", "show_app_open"}));
    }
    game_ads::show_interstitial();
    // A single entry proves two things: the outer recorder is back in place, and none of the calls
    // made during the inner one's life leaked to it.
    EXPECT_EQ(outer.whats(), std::vector<std::string>{"show_interstitial"});
    EXPECT_TRUE(manager.calls.empty());
  }
  // With both recorders gone, the call reaches the manager registered at the start, whose list was
  // still empty until now.
  game_ads::show_interstitial();
  EXPECT_EQ(manager.calls, std::vector<std::string>{"ShowInterstitial"});
}

}  // namespace
