// What the player can do to the ads on screen: close a full-screen ad (a rewarded one only after
// its countdown and its reward), click it, click a banner, and answer the consent form.
#include "render/ad_layer.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

#include "adsdk/banner_view.h"
#include "adsdk/consent.h"
#include "adsdk/fake_host.h"
#include "adsdk/full_screen_ad.h"
#include "render/ad_layout.h"
#include "render/fonts.h"

namespace {

using adsdk::testing::Harness;
using Journal = std::vector<std::string>;
constexpr int kW = 1280, kH = 720;

class AdLayerTest : public ::testing::Test {
 protected:
  template <class Ad>
  std::shared_ptr<Ad> loaded(const std::string& tag) {
    auto slot = std::make_shared<std::shared_ptr<Ad>>();
    Ad::load(h_.sim, tag + "-unit", {},
             [slot](std::shared_ptr<Ad> ad, auto) { *slot = std::move(ad); });
    h_.run_for(h_.sim.latency());
    std::shared_ptr<Ad> ad = *slot;
    if (!ad) throw std::runtime_error("no ad after the latency");
    auto& host = h_.host;
    ad->on_closed = [&host, tag] { host.note(tag + " closed"); };
    ad->on_clicked = [&host, tag] { host.note(tag + " clicked"); };
    return ad;
  }
  adsdk::FullScreenAd::RewardCallback reward_note() {
    return [&host = h_.host](const adsdk::Reward&) { host.note("reward"); };
  }
  // A tap: the layer sees the click, then the callbacks it posted run.
  bool tap(const render::PixelRect& r) {
    const bool taken = layer_.click(r.x + r.w / 2, r.y + r.h / 2, kW, kH);
    h_.settle();
    return taken;
  }
  // Real time on the ad, in frames, as the window passes it.
  void watch(double seconds) {
    for (long i = std::lround(seconds * 60); i > 0; --i) {
      layer_.advance(1.0f / 60);
      h_.frame();
    }
  }
  render::PixelRect close_button(adsdk::Onscreen what) const {
    return render::full_screen_layout(what, kW, kH).close;
  }

  Harness h_;
  render::AdLayer layer_{h_.sim};
};

TEST_F(AdLayerTest, InterstitialClosesAtOnceAndElsewhereIsAClick) {
  auto ad = loaded<adsdk::InterstitialAd>("i");
  ad->show();
  h_.host.clear_journal();
  EXPECT_TRUE(layer_.covering());
  EXPECT_TRUE(tap({640, 600, 2, 2}));
  EXPECT_EQ(h_.host.journal(), (Journal{"i clicked"}));
  EXPECT_TRUE(tap(close_button(adsdk::Onscreen::kInterstitial)));
  EXPECT_EQ(h_.host.journal(), (Journal{"i clicked", "i closed", "resume"}));
  EXPECT_FALSE(layer_.covering());
  EXPECT_FALSE(tap({640, 600, 2, 2}));  // nothing on screen: the game gets the click
}

// The table: each rewarded kind counts down, rewards once, and only then may be closed.
TEST_F(AdLayerTest, RewardedKindsCountDownRewardOnceThenClose) {
  for (const bool interstitial_kind : {false, true}) {
    h_.host.clear_journal();
    const adsdk::Onscreen kind =
        interstitial_kind ? adsdk::Onscreen::kRewardedInterstitial : adsdk::Onscreen::kRewarded;
    if (interstitial_kind)
      loaded<adsdk::RewardedInterstitialAd>("r")->show(reward_note());
    else
      loaded<adsdk::RewardedAd>("r")->show(reward_note());
    h_.host.clear_journal();
    watch(1);
    EXPECT_NEAR(layer_.reward_seconds_left(), render::kRewardSeconds - 1, 0.05);
    EXPECT_TRUE(tap(close_button(kind)));  // taken, but too early to close
    EXPECT_EQ(h_.sim.onscreen(), kind);
    watch(render::kRewardSeconds);
    EXPECT_EQ(layer_.reward_seconds_left(), 0);
    watch(2);
    EXPECT_EQ(h_.host.journal(), (Journal{"reward"}));
    EXPECT_TRUE(tap(close_button(kind)));
    EXPECT_EQ(h_.host.journal(), (Journal{"reward", "r closed", "resume"}));
  }
}

// A second ad in the same place starts its own countdown.
TEST_F(AdLayerTest, EachAdGetsItsOwnCountdown) {
  loaded<adsdk::RewardedAd>("a")->show(reward_note());
  watch(render::kRewardSeconds + 0.5);
  ASSERT_TRUE(tap(close_button(adsdk::Onscreen::kRewarded)));
  loaded<adsdk::RewardedAd>("b")->show(reward_note());
  layer_.advance(0);
  EXPECT_NEAR(layer_.reward_seconds_left(), render::kRewardSeconds, 1e-4);
}

// Escape and Enter (a gamepad's B arrives as Escape) close what may be closed now, and only that;
// the close button is large and labelled.
TEST_F(AdLayerTest, KeysCloseAnAdOnceItMayBeClosed) {
  for (const auto key : {render::AdLayer::Key::kClose, render::AdLayer::Key::kConfirm}) {
    h_.host.clear_journal();
    loaded<adsdk::InterstitialAd>("i")->show();
    h_.host.clear_journal();
    EXPECT_TRUE(layer_.key(key));
    h_.settle();
    EXPECT_EQ(h_.host.journal(), (Journal{"i closed", "resume"}));

    loaded<adsdk::RewardedAd>("r")->show(reward_note());
    h_.host.clear_journal();
    watch(1);
    EXPECT_TRUE(layer_.key(key));  // taken, but the countdown still runs
    h_.settle();
    EXPECT_EQ(h_.sim.onscreen(), adsdk::Onscreen::kRewarded);
    watch(render::kRewardSeconds);
    EXPECT_TRUE(layer_.key(key));
    h_.settle();
    EXPECT_EQ(h_.host.journal(), (Journal{"reward", "r closed", "resume"}));
  }
  EXPECT_FALSE(layer_.key(render::AdLayer::Key::kClose));  // nothing on screen: the game's key
  const render::PixelRect close = close_button(adsdk::Onscreen::kInterstitial);
  EXPECT_GE(close.w, 200);
  EXPECT_GE(close.h, 72);
}

TEST_F(AdLayerTest, BannerTapsReachTheirUnit) {
  auto small = adsdk::BannerView::create(h_.sim, "small", adsdk::AdSize::banner(),
                                         adsdk::AdPosition::kTopRight);
  small->on_clicked = [&host = h_.host] { host.note("banner clicked"); };
  small->load_ad({});
  h_.run_for(h_.sim.latency());
  EXPECT_TRUE(tap(render::banner_rect(adsdk::AdSize::banner(), adsdk::AdPosition::kTopRight,
                                      h_.sim.screen(), kW, kH)));
  EXPECT_EQ(h_.host.journal(), (Journal{"banner clicked"}));
  EXPECT_FALSE(tap({10, 700, 2, 2}));
  small->hide();
  EXPECT_FALSE(tap(render::banner_rect(adsdk::AdSize::banner(), adsdk::AdPosition::kTopRight,
                                       h_.sim.screen(), kW, kH)));
}

// Banners of different kinds may share one unit (the shipped test ads do): a second view of the
// unit coming on screen is an impression of that view alone, not another one of the first.
TEST_F(AdLayerTest, EachBannerViewOnScreenCountsOneImpression) {
  ImGui::CreateContext();
  ImGui::GetIO().Fonts->AddFontDefault();
  ImGui::GetIO().Fonts->Build();
  render::Fonts fonts;
  fonts.small = ImGui::GetIO().Fonts->Fonts[0];
  ImDrawList dl(ImGui::GetDrawListSharedData());
  auto draw = [&] {
    dl._ResetForNewFrame();
    dl.PushClipRectFullScreen();
    layer_.draw_banners(dl, fonts, kW, kH);
    h_.settle();
  };
  int small_seen = 0, medium_seen = 0;
  auto small = adsdk::BannerView::create(h_.sim, "shared", adsdk::AdSize::banner(),
                                         adsdk::AdPosition::kTopRight);
  small->on_impression = [&] { ++small_seen; };
  small->load_ad({});
  h_.run_for(h_.sim.latency());
  draw();
  draw();
  auto medium = adsdk::BannerView::create(h_.sim, "shared", adsdk::AdSize::medium_rectangle(),
                                          adsdk::AdPosition::kBottomRight);
  medium->on_impression = [&] { ++medium_seen; };
  medium->load_ad({});
  h_.run_for(h_.sim.latency());
  draw();
  draw();
  EXPECT_EQ(small_seen, 1);
  EXPECT_EQ(medium_seen, 1);
  ImGui::DestroyContext();
}

TEST_F(AdLayerTest, ConsentFormAnswers) {
  // Closing the card answers nothing, so the form will come back; either answer is final.
  struct Case {
    render::PixelRect render::FullScreenLayout::*button;
    adsdk::ConsentStatus after;
    adsdk::Simulator::ConsentChoice choice;
  };
  using Choice = adsdk::Simulator::ConsentChoice;
  for (const Case c :
       {Case{&render::FullScreenLayout::dismiss, adsdk::ConsentStatus::kRequired, Choice::kNone},
        Case{&render::FullScreenLayout::accept, adsdk::ConsentStatus::kObtained, Choice::kAccepted},
        Case{&render::FullScreenLayout::decline, adsdk::ConsentStatus::kObtained,
             Choice::kDeclined}}) {
    h_.sim.reset_consent();
    h_.sim.set_consent_required(true);
    adsdk::ConsentInformation::update(h_.sim, {}, [](std::optional<adsdk::FormError>) {});
    h_.run_for(h_.sim.latency());
    auto form = std::make_shared<std::shared_ptr<adsdk::ConsentForm>>();
    adsdk::ConsentForm::load(
        h_.sim, [form](std::shared_ptr<adsdk::ConsentForm> f, auto) { *form = std::move(f); });
    h_.run_for(h_.sim.latency());
    ASSERT_NE(*form, nullptr);
    (*form)->show([](std::optional<adsdk::FormError>) {});
    ASSERT_EQ(h_.sim.onscreen(), adsdk::Onscreen::kConsent);
    const auto l = render::full_screen_layout(adsdk::Onscreen::kConsent, kW, kH);
    EXPECT_TRUE(tap({l.card.x + 4, l.card.y + 4, 2, 2}));  // the card itself does nothing
    EXPECT_EQ(h_.sim.onscreen(), adsdk::Onscreen::kConsent);
    EXPECT_TRUE(tap(l.*c.button));
    EXPECT_EQ(h_.sim.onscreen(), adsdk::Onscreen::kNone);
    EXPECT_EQ(adsdk::ConsentInformation::consent_status(h_.sim), c.after);
    EXPECT_EQ(h_.sim.consent_choice(), c.choice);
  }
}

// On the keyboard: Enter accepts, Escape dismisses.
TEST_F(AdLayerTest, ConsentFormAnswersKeys) {
  using K = render::AdLayer::Key;
  struct Case {
    K key;
    adsdk::ConsentStatus after;
  };
  for (const Case c : {Case{K::kClose, adsdk::ConsentStatus::kRequired},
                       Case{K::kConfirm, adsdk::ConsentStatus::kObtained},
                       Case{K::kDecline, adsdk::ConsentStatus::kObtained}}) {
    h_.sim.reset_consent();
    h_.sim.set_consent_required(true);
    adsdk::ConsentInformation::update(h_.sim, {}, [](std::optional<adsdk::FormError>) {});
    h_.run_for(h_.sim.latency());
    auto form = std::make_shared<std::shared_ptr<adsdk::ConsentForm>>();
    adsdk::ConsentForm::load(
        h_.sim, [form](std::shared_ptr<adsdk::ConsentForm> f, auto) { *form = std::move(f); });
    h_.run_for(h_.sim.latency());
    ASSERT_NE(*form, nullptr);
    (*form)->show([](std::optional<adsdk::FormError>) {});
    EXPECT_TRUE(layer_.key(c.key));
    h_.settle();
    EXPECT_EQ(h_.sim.onscreen(), adsdk::Onscreen::kNone);
    EXPECT_EQ(adsdk::ConsentInformation::consent_status(h_.sim), c.after);
  }
}

}  // namespace
