// What the simulator counts per format and unit (the inspector's numbers), and the user's acts it
// tells its listener of (a recorder's inputs). Each case runs with main-thread and worker-thread
// completions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adsdk/mobile_ads.h"
#include "fake_host.h"

namespace adsdk {
namespace {

using testing::Harness;

class UnitStatsTest : public ::testing::TestWithParam<ThreadMode> {
 protected:
  UnitStatsTest() : h_(GetParam()) {
    h_.sim.set_user_listener([this](const UserAction& a) {
      heard_.push_back(std::to_string(static_cast<int>(a.kind)) + " " + a.unit);
      banners_heard_.push_back(a.banner);
    });
  }
  void load(const std::string& unit) {
    InterstitialAd::load(h_.sim, unit, {}, [this](std::shared_ptr<InterstitialAd> ad, auto) {
      if (ad) last_ = std::move(ad);
    });
  }
  Harness h_;
  std::shared_ptr<InterstitialAd> last_;
  std::vector<std::string> heard_;
  std::vector<std::uint64_t> banners_heard_;
};

TEST_P(UnitStatsTest, AnswersCountWhenTheyAreDeliveredByWhatTheyWere) {
  ASSERT_TRUE(h_.sim.set_fill("u", "FNED"));
  for (int i = 0; i < 4; ++i) load("u");
  load("other");
  // In flight: asked, not answered.
  UnitStats s = h_.sim.unit_stats(AdFormat::kInterstitial, "u");
  EXPECT_EQ(s.requests, 4);
  EXPECT_EQ(s.fills + s.no_fills + s.empties, 0);
  h_.run_for(h_.sim.latency());
  s = h_.sim.unit_stats(AdFormat::kInterstitial, "u");
  EXPECT_EQ(s.requests, 4);
  EXPECT_EQ(s.fills, 2);  // F, and D's two completions as one
  EXPECT_EQ(s.no_fills, 1);
  EXPECT_EQ(s.empties, 1);
  EXPECT_EQ(s.last_error, "Code: 3, Message: No fill.");
  EXPECT_EQ(h_.sim.unit_stats(AdFormat::kInterstitial, "other").fills, 1);
  // The same unit of another format is another key.
  EXPECT_EQ(h_.sim.unit_stats(AdFormat::kRewarded, "u").requests, 0);

  h_.host.set_reachability(Reachability::kNotReachable);
  load("u");
  h_.run_for(h_.sim.latency());
  s = h_.sim.unit_stats(AdFormat::kInterstitial, "u");
  EXPECT_EQ(s.no_fills, 2);
  EXPECT_EQ(s.last_error, "Code: 2, Message: Network error.");
}

TEST_P(UnitStatsTest, TheUsersActsOnTheAdOnScreenAreCountedAndTold) {
  load("u");
  h_.run_for(h_.sim.latency());
  ASSERT_NE(last_, nullptr);
  // Nothing on screen: nothing reached, nothing told.
  EXPECT_FALSE(h_.sim.user_close());
  EXPECT_TRUE(heard_.empty());
  last_->show();
  h_.settle();
  EXPECT_TRUE(h_.sim.user_impression());
  EXPECT_TRUE(h_.sim.user_click());
  EXPECT_FALSE(h_.sim.user_reward());  // an interstitial has none
  EXPECT_TRUE(h_.sim.post_paid({1200, "EUR"}));
  EXPECT_TRUE(h_.sim.user_close());
  h_.settle();
  const UnitStats s = h_.sim.unit_stats(AdFormat::kInterstitial, "u");
  EXPECT_EQ(s.shows, 1);
  EXPECT_EQ(s.impressions, 1);
  EXPECT_EQ(s.clicks, 1);
  EXPECT_EQ(s.rewards, 0);
  EXPECT_EQ(s.paid_micros.at("EUR"), 1200);
  EXPECT_EQ(h_.sim.shows(AdFormat::kInterstitial), 1);
  EXPECT_EQ(h_.sim.shows(AdFormat::kRewarded), 0);
  using K = UserActionKind;
  auto told = [](K k) { return std::to_string(static_cast<int>(k)) + " "; };
  EXPECT_EQ(heard_, (std::vector<std::string>{told(K::kImpression), told(K::kClick), told(K::kPaid),
                                              told(K::kClose)}));
  // A failed show is counted as one, not as a show.
  load("u");
  h_.run_for(h_.sim.latency());
  h_.sim.set_show_fail(true);
  last_->show();
  h_.settle();
  EXPECT_EQ(h_.sim.unit_stats(AdFormat::kInterstitial, "u").show_failures, 1);
  EXPECT_EQ(h_.sim.shows(AdFormat::kInterstitial), 1);
}

TEST_P(UnitStatsTest, BannerActsReachEveryBannerOfTheUnitOnScreen) {
  auto a = BannerView::create(h_.sim, "b", AdSize::banner(), AdPosition::kTop);
  auto b = BannerView::create(h_.sim, "b", AdSize::banner(), AdPosition::kBottom);
  a->load_ad({});
  b->load_ad({});
  h_.run_for(h_.sim.latency());
  a->show();
  b->hide();
  EXPECT_EQ(h_.sim.banner_impression("b"), 1);  // only one is on screen
  b->show();
  EXPECT_EQ(h_.sim.user_click_banner("b"), 2);
  EXPECT_EQ(h_.sim.post_banner_paid("b", {100, "USD"}), 2);
  EXPECT_EQ(h_.sim.user_click_banner("none"), 0);
  // One view by its id, as the window reports each banner it draws.
  EXPECT_TRUE(h_.sim.banner_impression(b->id()));
  EXPECT_FALSE(h_.sim.banner_impression(std::uint64_t{99}));
  const UnitStats s = h_.sim.unit_stats(AdFormat::kBanner, "b");
  EXPECT_EQ(s.requests, 2);
  EXPECT_EQ(s.fills, 2);
  EXPECT_EQ(s.impressions, 2);
  EXPECT_EQ(s.clicks, 2);
  EXPECT_EQ(s.paid_micros.at("USD"), 200);
  // One act told once, whatever it reached; an act that reached nothing is not told.
  using K = UserActionKind;
  auto told = [](K k) { return std::to_string(static_cast<int>(k)) + " b"; };
  EXPECT_EQ(heard_,
            (std::vector<std::string>{told(K::kBannerImpression), told(K::kBannerClick),
                                      told(K::kBannerPaid), told(K::kBannerViewImpression)}));
  EXPECT_EQ(banners_heard_.back(), b->id());
}

INSTANTIATE_TEST_SUITE_P(Threads, UnitStatsTest,
                         ::testing::Values(ThreadMode::kMain, ThreadMode::kWorker),
                         [](const auto& info) { return std::string(to_string(info.param)); });

TEST(ConsentReset, TheModuleForgetsTheChoiceUntilTheNextUpdate) {
  Harness h;
  h.sim.set_consent_required(true);
  ConsentInformation::update(h.sim, {}, [](auto) {});
  h.run_for(h.sim.latency());
  ASSERT_EQ(h.sim.consent_status(), ConsentStatus::kRequired);
  ASSERT_TRUE(h.sim.consent_form_available());
  std::shared_ptr<ConsentForm> form;
  ConsentForm::load(h.sim, [&form](std::shared_ptr<ConsentForm> f, auto) { form = std::move(f); });
  h.run_for(h.sim.latency());
  ASSERT_NE(form, nullptr);
  form->show([](auto) {});
  bool told = false;
  h.sim.set_user_listener(
      [&told](const UserAction& a) { told = a.kind == UserActionKind::kConsentAccept; });
  ASSERT_TRUE(h.sim.user_accept_consent());
  EXPECT_TRUE(told);
  EXPECT_EQ(h.sim.consent_status(), ConsentStatus::kObtained);
  h.sim.reset_consent();
  EXPECT_EQ(h.sim.consent_status(), ConsentStatus::kUnknown);
  EXPECT_FALSE(h.sim.consent_form_available());
  // An update asks again, now that nothing is obtained.
  ConsentInformation::update(h.sim, {}, [](auto) {});
  h.run_for(h.sim.latency());
  EXPECT_EQ(h.sim.consent_status(), ConsentStatus::kRequired);
}

}  // namespace
}  // namespace adsdk
