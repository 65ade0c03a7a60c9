// Lifetimes across the SDK boundary: the ad layer dropping objects mid-flight, the simulator going
// before its objects or its host's queue. Meant to be run under the address and leak sanitizers.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "adsdk/consent.h"
#include "adsdk/mobile_ads.h"
#include "fake_host.h"

namespace adsdk {
namespace {

using testing::FakeHost;
using testing::Harness;

// Stands for an ad-layer object that hands out weak references to itself in its callbacks.
struct Listener {
  int loads = 0;
};

TEST(LifetimeTest, ACompletionWhoseListenerIsGoneIsHarmless) {
  Harness h;
  auto listener = std::make_shared<Listener>();
  std::weak_ptr<Listener> weak = listener;
  InterstitialAd::load(h.sim, "u", {}, [weak](std::shared_ptr<InterstitialAd>, auto) {
    if (auto l = weak.lock()) ++l->loads;
  });
  listener.reset();
  h.run_for(0.5);
  EXPECT_EQ(h.sim.pending(), 0u);
}

TEST(LifetimeTest, AnAdDroppedWhileOnScreenStillReportsItsClose) {
  Harness h;
  std::shared_ptr<RewardedAd> ad;
  RewardedAd::load(h.sim, "r", {}, [&](auto a, auto) { ad = a; });
  h.run_for(0.5);
  ASSERT_NE(ad, nullptr);
  bool closed = false;
  bool rewarded = false;
  ad->on_closed = [&] { closed = true; };
  ad->show([&](const Reward&) { rewarded = true; });
  std::weak_ptr<RewardedAd> weak = ad;
  ad.reset();  // e.g. a newer load replaced it in its slot while it was showing
  EXPECT_FALSE(weak.expired());
  h.sim.user_reward();
  h.sim.user_close();
  h.settle();
  EXPECT_TRUE(rewarded);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(weak.expired());  // released once its last callback ran
}

TEST(LifetimeTest, ObjectsThatOutliveTheSimulatorAreInert) {
  FakeHost host;
  std::shared_ptr<InterstitialAd> ad;
  std::shared_ptr<BannerView> banner;
  std::shared_ptr<ConsentForm> form;
  {
    Simulator sim(host, testing::settings_for(ThreadMode::kMain));
    InterstitialAd::load(sim, "i", {}, [&](auto a, auto) { ad = a; });
    ConsentInformation::update(sim, {}, nullptr);
    host.advance(0.5);
    sim.pump();
    host.run_posted();
    ConsentForm::load(sim, [&](auto f, auto) { form = f; });
    host.advance(0.5);
    sim.pump();
    host.run_posted();
    banner = BannerView::create(sim, "b", AdSize::banner(), AdPosition::kTop);
    ASSERT_NE(ad, nullptr);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(ad->can_show());
  }
  EXPECT_FALSE(ad->can_show());
  ad->show();
  banner->load_ad({});
  banner->show();
  banner->set_position(AdPosition::kBottom);
  banner->destroy();
  form->show([](std::optional<FormError>) { FAIL() << "no simulator to show it"; });
  EXPECT_EQ(host.queued(), 0u);
}

TEST(LifetimeTest, CallbacksQueuedWhenTheSimulatorGoesAreDropped) {
  FakeHost host;
  int delivered = 0;
  {
    Simulator sim(host, testing::settings_for(ThreadMode::kWorker));
    auto banner = BannerView::create(sim, "b", AdSize::banner(), AdPosition::kTop);
    banner->on_loaded = [&] { ++delivered; };
    banner->load_ad({});
    InterstitialAd::load(sim, "i", {}, [&](auto, auto) { ++delivered; });
    MobileAds::initialize(sim, [&](const InitializationStatus&) { ++delivered; });
    ConsentInformation::update(sim, {}, [&](auto) { ++delivered; });
    host.advance(0.5);
    EXPECT_EQ(sim.pump(), 4u);  // posted from the worker, not yet run
  }
  EXPECT_EQ(host.run_posted(), 4u);
  EXPECT_EQ(delivered, 0);
}

TEST(LifetimeTest, PendingRequestsDieWithTheSimulator) {
  FakeHost host;
  auto listener = std::make_shared<Listener>();
  {
    Simulator sim(host, testing::settings_for(ThreadMode::kWorker));
    InterstitialAd::load(sim, "i", {}, [listener](auto, auto) { ++listener->loads; });
    auto banner = BannerView::create(sim, "b", AdSize::banner(), AdPosition::kTop);
    banner->load_ad({});
    EXPECT_EQ(sim.pending(), 2u);
  }
  EXPECT_EQ(listener.use_count(), 1);  // the completion that held it is gone
  EXPECT_EQ(host.queued(), 0u);
}

}  // namespace
}  // namespace adsdk
