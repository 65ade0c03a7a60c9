// App-open load results: the ad is kept at once and the tier bookkeeping waits for the next
// frame; a completion without an ad or error is a failure with an empty reason; neither a late
// completion nor a posted step may reach a manager that is gone.
#include "ads/manager_sdk_fixture.h"

namespace {

using M = AdmobAdsManager;
using AppOpen = ads_test::ManagerWithSdk;

// Frames until the SDK's completion has run; the step it posted is then still queued.
void run_until_completed(adsdk::testing::Harness& sdk, const std::function<bool()>& done) {
  for (int i = 0; i < 120 && !done(); ++i) sdk.frame();
}

TEST_F(AppOpen, LoadedBookkeepingRunsOneFrameAfterTheAdIsKept) {
  configure_ = [](M& m) { m.enableTestAds = false; };
  M& m = boot();
  m.LoadAppOpenAd();
  ASSERT_EQ(M::aoAdStatus, AdLoadingStatus::Loading);
  run_until_completed(*sdk_, [&] { return m.appOpenAdHigh != nullptr; });
  ASSERT_NE(m.appOpenAdHigh, nullptr);
  EXPECT_EQ(M::aoAdStatus, AdLoadingStatus::Loading);
  EXPECT_FALSE(m.appopenHighECPMLoaded);
  EXPECT_EQ(M::appOpenMediumECPM.size(), 1u);
  new_lines();
  sdk_->settle();
  EXPECT_EQ(new_lines(), std::vector<std::string>{"GG >> Admob:aoad:Loaded_H_Ecpm"});
  EXPECT_EQ(M::aoAdStatus, AdLoadingStatus::Loaded);
  EXPECT_TRUE(m.appopenHighECPMLoaded);
  EXPECT_EQ(M::appOpenMediumECPM.size(), 0u);
}

TEST_F(AppOpen, AnEmptyCompletionIsAFailureWithoutReason) {
  configure_ = [](M& m) { m.enableTestAds = false; };
  M& m = boot();
  sdk_->sim.set_fill("appopen-h", "E");
  sdk_->sim.set_fill("appopen-m", "N");
  m.LoadAppOpenAd();
  new_lines();
  run_until_completed(*sdk_, [&] { return log_->size() > seen_; });
  EXPECT_EQ(new_lines(), std::vector<std::string>{"Failed to load the appOpen_High. (reason: )"});
  EXPECT_EQ(m.appOpenAdHigh, nullptr);
  sdk_->settle();
  EXPECT_EQ(new_lines(), (std::vector<std::string>{"GG >> Admob:aoad:NoInventory_H_Ecpm :: ",
                                                   "GG >> Admob:aoad:LoadRequest_M_Ecpm"}));
  EXPECT_TRUE(M::appOpen_Medium);
}

TEST_F(AppOpen, ACompletionAfterTheManagerIsGoneDoesNothing) {
  configure_ = [](M& m) { m.enableTestAds = false; };
  boot().LoadAppOpenAd();
  engine_.reset();
  new_lines();
  sdk_->run_for(1.0);
  EXPECT_EQ(new_lines(), std::vector<std::string>{});
}

TEST_F(AppOpen, AStepPostedBeforeTheManagerWentDoesNothing) {
  configure_ = [](M& m) { m.enableTestAds = false; };
  M& m = boot();
  sdk_->sim.set_fill("appopen-h", "N");
  m.LoadAppOpenAd();
  new_lines();
  run_until_completed(*sdk_, [&] { return log_->size() > seen_; });
  ASSERT_EQ(new_lines(),
            std::vector<std::string>{
                "Failed to load the appOpen_High. (reason: Code: 3, Message: No fill.)"});
  engine_.reset();
  sdk_->run_for(1.0);
  EXPECT_EQ(new_lines(), std::vector<std::string>{});
  EXPECT_EQ(M::aoAdStatus, AdLoadingStatus::Loading);
  EXPECT_TRUE(M::appOpen_High);
}

}  // namespace
