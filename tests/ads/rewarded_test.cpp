// The rewarded formats' reward callback where a scenario cannot reach it: an empty callback, a
// callback that starts another show while it runs, which callback a show keeps, and the ads'
// lifetimes (their handlers hold no reference to them).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads_program_fixture.h"
#include "adsdk/simulator.h"

namespace ads_test {
namespace {

class Rewarded : public AdsProgram {
 protected:
  // Booted with the start-up's High rewarded video loaded.
  void boot_with_video() {
    boot();
    run(1.1);
    ASSERT_EQ(AdmobAdsManager::rAdStatus, AdLoadingStatus::Loaded);
    ASSERT_TRUE(manager().IsRewardedAdReady());
  }
};

TEST_F(Rewarded, AnEmptyCallbackIsSkippedAndTheRestOfTheRewardRuns) {
  boot_with_video();
  AdmobAdsManager::RewardVideoMediumECPM.add(&manager(), AdmobAdsManager::kOpLoadRewardedVideo,
                                             [] {});
  manager().ShowRewardedVideo(nullptr);
  ASSERT_TRUE(sdk().user_reward());
  run(0.1);
  EXPECT_EQ(count("GG >> give reward to user after watching rAd_H_Ecpm"), 1);
  EXPECT_EQ(count("Admob_rAd_Reward_H_Ecpm"), 1);
  EXPECT_EQ(AdmobAdsManager::RewardVideoMediumECPM.size(), 0u);
  EXPECT_TRUE(AdmobAdsManager::RewardVideo_High_ECPM);
}

TEST_F(Rewarded, ACallbackThatStartsAnotherShowRunsToItsEnd) {
  boot_with_video();
  int outer = 0;
  int inner = 0;
  // Captures that live in the callback object, so a callback destroyed mid-call is caught.
  const std::string payload(64, 'p');
  manager().ShowRewardedVideo([this, &outer, &inner, payload] {
    manager().ShowRewardedVideo([&inner] { ++inner; });
    outer += static_cast<int>(payload.size());
  });
  ASSERT_TRUE(sdk().user_reward());
  run(0.1);
  EXPECT_EQ(outer, 64);
  EXPECT_EQ(inner, 0);
  // The show started inside the callback is the one kept.
  ASSERT_TRUE(AdmobAdsManager::NotifyReward);
  AdmobAdsManager::NotifyReward();
  EXPECT_EQ(inner, 1);
}

TEST_F(Rewarded, AShowKeepsItsCallbackEvenWithNothingToShowButTheCombinedLoadDoesNot) {
  boot();
  run(0.2);
  int first = 0;
  int second = 0;
  // Before the SDK is ready the rewarded video's show returns before keeping anything; the
  // rewarded interstitial's does not test it.
  manager().ShowRewardedVideo([&second] { ++second; });
  EXPECT_FALSE(AdmobAdsManager::NotifyReward);
  manager().ShowRewardedInterstitialAd([&first] { ++first; });
  EXPECT_EQ(sdk().onscreen(), adsdk::Onscreen::kNone);
  run(0.9);
  ASSERT_EQ(AdmobAdsManager::rAdStatus, AdLoadingStatus::Loaded);
  manager().ShowRewardedVideo(nullptr);
  ASSERT_TRUE(sdk().user_close());
  run(0.1);
  ASSERT_FALSE(manager().IsRewardedAdReady());
  ASSERT_FALSE(manager().IsRewardedInterstitialAdReady());

  manager().ShowRewardedInterstitialAd([&first] { ++first; });
  manager().showRewardedVideoAd([&second] { ++second; });
  ASSERT_TRUE(AdmobAdsManager::NotifyReward);
  AdmobAdsManager::NotifyReward();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(Rewarded, AdsAreFreedWithTheProgramOnceShownOrNot) {
  boot_with_video();
  manager().LoadRewardedInterstitial();
  run(0.6);
  ASSERT_EQ(AdmobAdsManager::riAdStatus, AdLoadingStatus::Loaded);
  std::weak_ptr<adsdk::RewardedAd> video = manager().rewardBasedVideoHighEcpm;
  std::weak_ptr<adsdk::RewardedInterstitialAd> inter = manager().rewardedInterstitialAdHighECPM;
  ASSERT_FALSE(video.expired());
  ASSERT_FALSE(inter.expired());
  // The video on screen with its reward handler, the interstitial wired but never shown.
  manager().ShowRewardedVideo([] {});
  ASSERT_EQ(sdk().onscreen(), adsdk::Onscreen::kRewarded);
  program_.reset();
  EXPECT_TRUE(video.expired());
  EXPECT_TRUE(inter.expired());
}

}  // namespace
}  // namespace ads_test
