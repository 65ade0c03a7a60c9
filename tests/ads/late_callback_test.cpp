// SDK callbacks that arrive after their ad controller died: the SDK outlives both controllers here,
// so every load result, ad event, reward, banner event and consent answer that was still on its way
// reaches a dead controller's handler. Each must do nothing: no line, no status change, and (under
// the address sanitizer) no read of the freed controller.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/admob_ads_manager.h"
#include "ads_direct/ads_script.h"
#include "adsdk/fake_host.h"
#include "engine/log.h"
#include "support/test_engine.h"

namespace ads_test {
namespace {

constexpr const char* kUnits[] = {
    "ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/6300978111",
    "ca-app-pub-3940256099942544/9257395921", "ca-app-pub-3940256099942544/5224354917",
    "ca-app-pub-3940256099942544/5354046379"};

// Everything a user and the SDK can still do: act on the ad on screen, on every banner and on the
// consent form, then let every load that was out complete (twice over, for double deliveries).
void act_on_everything(adsdk::testing::Harness& sdk) {
  for (int round = 0; round < 2; ++round) {
    sdk.sim.user_impression();
    sdk.sim.user_click();
    sdk.sim.user_reward();
    sdk.sim.post_paid(adsdk::AdValue{1000, "USD"});
    for (const char* unit : kUnits) {
      sdk.sim.user_click_banner(unit);
      sdk.sim.user_close_banner_content(unit);
      sdk.sim.banner_impression(unit);
      sdk.sim.fail_refresh(unit);
    }
    sdk.sim.user_close();
    sdk.sim.user_accept_consent();
    sdk.run_for(2.0);
  }
}

using Onscreen = adsdk::Onscreen;

using Sdk = adsdk::testing::Harness;
using Onscreen = adsdk::Onscreen;

template <class Controller>
struct Case {
  const char* name;
  const char* fill;
  double latency;
  // Run while the controller lives, after its start-up; leaves something on screen or on its way.
  std::function<void(Controller&, Sdk&)> before_death = [](Controller&, Sdk&) {};
  Onscreen onscreen = Onscreen::kNone;  // what it left on screen
  std::size_t banners = 0;              // banners it left on screen
  bool consent = false;                 // consent is required: the form shows at start-up
};

// A step that asks the controller for something and lets the SDK deliver what it answers.
template <class Controller>
std::function<void(Controller&, Sdk&)> asking(void (*ask)(Controller&)) {
  return [ask](Controller& c, Sdk& sdk) {
    ask(c);
    sdk.settle();
  };
}

class LateCallbacks : public ::testing::Test {
 protected:
  void SetUp() override {
    restore();
    log_ = std::make_shared<engine::CaptureSink>();
    sink_ = engine::Log::add_sink(log_);
  }
  void TearDown() override {
    engine::Log::remove_sink(sink_);
    restore();
  }
  static void restore() {
    AdmobAdsManager::restore_statics();
    AdsScript::restore_statics();
  }

  static std::array<AdLoadingStatus, 6> statuses() {
    using M = AdmobAdsManager;
    return {M::iAdStatus,  M::rAdStatus,         M::riAdStatus,
            M::aoAdStatus, M::smallBannerStatus, M::mediumBannerStatus};
  }

  // Starts `Controller` with the SDK, runs the case up to its death, then lets everything late
  // arrive: nothing may be written and no status may move.
  template <class Controller>
  void expect_nothing_late(const Case<Controller>& c,
                           const std::function<void(Controller&)>& configure) {
    SCOPED_TRACE(c.name);
    restore();
    Sdk sdk;
    sdk.sim.set_consent_required(c.consent);
    ASSERT_TRUE(sdk.sim.set_fill("*", c.fill));
    ASSERT_TRUE(sdk.sim.set_latency(c.latency));
    {
      testing_support::TestEngine engine([&](engine::Engine& e) {
        auto& controller = e.create_object("ads").add_component<Controller>();
        controller.set_sdk(&sdk.sim);
        configure(controller);
      });
      engine.load();
      // A long latency keeps the start-up's answers on their way; a short one lets the SDK's
      // initialisation and then the first loads complete.
      sdk.run_for(c.latency >= 1.0 ? 0.15 : 2 * c.latency + 0.15);
      ASSERT_NE(Controller::instance, nullptr);
      c.before_death(*Controller::instance, sdk);
      ASSERT_EQ(sdk.sim.onscreen(), c.onscreen);
      ASSERT_EQ(sdk.sim.visible_banners().size(), c.banners);
    }
    ASSERT_EQ(Controller::instance, nullptr);
    const std::size_t seen = log_->size();
    const auto before = statuses();
    act_on_everything(sdk);
    std::vector<std::string> late;
    const auto all = log_->lines();
    for (std::size_t i = seen; i < all.size(); ++i) late.push_back(all[i].text);
    EXPECT_EQ(late, std::vector<std::string>{});
    EXPECT_EQ(statuses(), before);
  }

  std::shared_ptr<engine::CaptureSink> log_;
  int sink_ = 0;
};

TEST_F(LateCallbacks, OfTheAdManagerDoNothing) {
  using M = AdmobAdsManager;
  const Case<M> cases[] = {
      {.name = "loads on their way", .fill = "F", .latency = 2.0, .consent = true},
      {.name = "failures on their way", .fill = "N", .latency = 2.0, .consent = true},
      {.name = "double deliveries on their way", .fill = "D", .latency = 2.0, .consent = true},
      {.name = "neither ad nor error on its way", .fill = "E", .latency = 2.0, .consent = true},
      {.name = "interstitial on screen",
       .fill = "F",
       .latency = 0.5,
       .before_death = asking<M>([](M& m) { m.ShowInterstitial(); }),
       .onscreen = Onscreen::kInterstitial},
      {.name = "rewarded video on screen",
       .fill = "F",
       .latency = 0.5,
       .before_death = asking<M>([](M& m) { m.ShowRewardedVideo([] {}); }),
       .onscreen = Onscreen::kRewarded},
      {.name = "rewarded interstitial on screen",
       .fill = "F",
       .latency = 0.5,
       .before_death =
           [](M& m, Sdk& sdk) {
             m.LoadRewardedInterstitial();
             sdk.run_for(0.6);
             m.ShowRewardedInterstitialAd([] {});
             sdk.settle();
           },
       .onscreen = Onscreen::kRewardedInterstitial},
      {.name = "app-open ad on screen",
       .fill = "F",
       .latency = 0.5,
       .before_death = asking<M>([](M& m) { m.ShowAppOpenAd(); }),
       .onscreen = Onscreen::kAppOpen},
      {.name = "banners on screen",
       .fill = "F",
       .latency = 0.5,
       .before_death =
           [](M& m, Sdk& sdk) {
             m.LoadSmallAdaptiveBanner();
             sdk.run_for(0.6);
             m.ShowSmallBanner(adsdk::AdPosition::kTop);
             m.ShowSmallAdaptiveBanner(adsdk::AdPosition::kTop);
             m.ShowMediumBanner(adsdk::AdPosition::kBottomLeft);
             sdk.settle();
           },
       .banners = 3},
      {.name = "consent form on screen",
       .fill = "F",
       .latency = 0.5,
       .onscreen = Onscreen::kConsent,
       .consent = true},
      {.name = "failed tiers handing over",
       .fill = "NNF",
       .latency = 0.5,
       .before_death = [](M&, Sdk& sdk) { sdk.run_for(0.6); }},
  };
  for (const Case<M>& c : cases) {
    expect_nothing_late<M>(c, [](M& m) {
      m.enableTestAds = true;
      m.sdk_entry_name = "MobileAds";
    });
  }
}

TEST_F(LateCallbacks, OfTheDirectControllerDoNothing) {
  const Case<AdsScript> cases[] = {
      {.name = "loads on their way", .fill = "F", .latency = 2.0},
      {.name = "failures on their way", .fill = "N", .latency = 2.0},
      {.name = "neither ad nor error on its way", .fill = "E", .latency = 2.0},
      {.name = "interstitial on screen",
       .fill = "F",
       .latency = 0.5,
       .before_death = asking<AdsScript>([](AdsScript& a) { a.ShowInterstitial(); }),
       .onscreen = Onscreen::kInterstitial},
      {.name = "rewarded video on screen",
       .fill = "F",
       .latency = 0.5,
       .before_death = asking<AdsScript>([](AdsScript& a) { a.ShowRewardedVideo(2); }),
       .onscreen = Onscreen::kRewarded},
      {.name = "rewarded interstitial on screen",
       .fill = "F",
       .latency = 0.5,
       .before_death = asking<AdsScript>([](AdsScript& a) { a.ShowRewardedInterstitial(); }),
       .onscreen = Onscreen::kRewardedInterstitial},
  };
  for (const Case<AdsScript>& c : cases) {
    expect_nothing_late<AdsScript>(c, [](AdsScript& a) {
      a.isTest = true;
      a.EnableADs = true;
      a.Req_TopLeftBanner = true;
      a.Req_BottomRightLargeBanner = true;
      a.Req_RewardedVideo = true;
      a.Req_RewardedInterstitial = true;
    });
  }
}

}  // namespace
}  // namespace ads_test
