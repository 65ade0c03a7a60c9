// Lifetimes around the interstitial: an ad dropped by the manager is freed (its handlers hold no
// reference to it), SDK callbacks that arrive after the manager died do nothing, and the video
// slot's load reports that it is not implemented.
#include <gtest/gtest.h>

#include <memory>

#include "ads/not_implemented_error.h"
#include "ads_program_fixture.h"
#include "adsdk/fake_host.h"
#include "support/test_engine.h"

namespace ads_test {
namespace {

constexpr const char* kTestUnit = "ca-app-pub-3940256099942544/1033173712";

class InterstitialLifetime : public AdsProgram {};

TEST_F(InterstitialLifetime, AReplacedAdIsFreed) {
  boot();
  run(1.1);
  ASSERT_EQ(AdmobAdsManager::iAdStatus, AdLoadingStatus::Loaded);
  std::weak_ptr<adsdk::InterstitialAd> first = manager().interstitial;
  ASSERT_FALSE(first.expired());

  manager().ShowInterstitial();
  run(0.1);
  ASSERT_TRUE(sdk().user_impression());
  ASSERT_TRUE(sdk().user_close());
  run(0.1);
  // The close destroyed it but left it in its field until the next High ad arrives.
  ASSERT_FALSE(first.expired());
  EXPECT_TRUE(first.lock()->destroyed());
  run(0.6);
  ASSERT_EQ(AdmobAdsManager::iAdStatus, AdLoadingStatus::Loaded);
  ASSERT_NE(manager().interstitial, first.lock());
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(sdk().requests(kTestUnit), 2);
}

TEST_F(InterstitialLifetime, ADestroyedAdIsNeverShownAgain) {
  boot();
  run(1.1);
  manager().ShowInterstitial();
  run(0.1);
  ASSERT_TRUE(sdk().user_close());
  run(0.1);
  // The next request is out; the old ad stays in its field, destroyed.
  ASSERT_EQ(AdmobAdsManager::iAdStatus, AdLoadingStatus::Loading);
  EXPECT_FALSE(manager().IsInterstitialAdReady());
  manager().ShowInterstitial();
  run(0.1);
  EXPECT_EQ(sdk().onscreen(), adsdk::Onscreen::kNone);
  EXPECT_EQ(count("GG >> Admob:iad:WillDisplay"), 1);
}

TEST_F(InterstitialLifetime, LoadVideoReportsNotImplementedAndRequestsNothing) {
  boot();
  run(1.1);
  const std::size_t before = sdk().requests().size();
  EXPECT_THROW(manager().LoadVideo(), NotImplementedError);
  run(0.6);
  EXPECT_EQ(sdk().requests().size(), before);
  EXPECT_EQ(AdmobAdsManager::vAdStatus, AdLoadingStatus::NotLoaded);
  EXPECT_FALSE(manager().IsVideoAdReady());
}

// The SDK outlives the manager here: its completions reach a dead manager's handlers.
TEST(InterstitialAfterManagerDied, LateCallbacksDoNothing) {
  AdmobAdsManager::restore_statics();
  auto log = std::make_shared<engine::CaptureSink>();
  const int sink = engine::Log::add_sink(log);
  adsdk::testing::Harness sdk;
  sdk.sim.set_consent_required(true);
  {
    testing_support::TestEngine engine([&](engine::Engine& e) {
      auto& m = e.create_object("ads").add_component<AdmobAdsManager>();
      m.set_sdk(&sdk.sim);
      m.enableTestAds = true;
      m.sdk_entry_name = "MobileAds";
    });
    engine.load();
    sdk.run_for(0.55);
    ASSERT_TRUE(AdmobAdsManager::instance && AdmobAdsManager::instance->isAdmobInitialized);
    ASSERT_EQ(AdmobAdsManager::iAdStatus, AdLoadingStatus::Loading);
  }
  EXPECT_EQ(AdmobAdsManager::instance, nullptr);
  const std::size_t lines = log->size();
  // The interstitial's completion and the consent form's load arrive now.
  sdk.run_for(1.0);
  EXPECT_EQ(log->size(), lines);
  EXPECT_EQ(AdmobAdsManager::iAdStatus, AdLoadingStatus::Loading);
  EXPECT_EQ(sdk.sim.onscreen(), adsdk::Onscreen::kNone);
  engine::Log::remove_sink(sink);
  AdmobAdsManager::restore_statics();
}

}  // namespace
}  // namespace ads_test
