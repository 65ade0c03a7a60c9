// Banner views: loading, the on-screen record, user events, refresh failures and injected faults.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adsdk/mobile_ads.h"
#include "fake_host.h"

namespace adsdk {
namespace {

using testing::Harness;
using Journal = std::vector<std::string>;

// Drives banner views through the simulated SDK and checks two results: the journal of callbacks
// and the simulator's record of what is on screen. The fixture creates views whose callbacks write
// tagged notes to the fake host, and can load them by running the clock for the simulator's
// latency. Tests then act on the view or play the user through the simulator. User events are
// posted, not delivered at once, so a test must settle before it reads their notes.
class BannerTest : public ::testing::Test {
 protected:
  // Notes carry the unit and the id, so the first view of unit small writes "small#1 loaded". Ids
  // count across units. The callbacks capture the host and the tag but not the view: a captured
  // shared_ptr would make the view own itself, and the test that expects a weak pointer to expire
  // would fail.
  std::shared_ptr<BannerView> banner(const std::string& unit, AdPosition at = AdPosition::kTop,
                                     AdSize size = AdSize::banner()) {
    auto b = BannerView::create(h_.sim, unit, size, at);
    const std::string tag = unit + "#" + std::to_string(b->id());
    auto& host = h_.host;
    b->on_loaded = [&host, tag] { host.note(tag + " loaded"); };
    b->on_load_failed = [&host, tag](const LoadAdError& e) {
      host.note(tag + " failed " + e.to_string());
    };
    b->on_clicked = [&host, tag] { host.note(tag + " clicked"); };
    b->on_full_screen_closed = [&host, tag] { host.note(tag + " content closed"); };
    b->on_impression = [&host, tag] { host.note(tag + " impression"); };
    b->on_paid = [&host, tag](const AdValue& v) {
      host.note(tag + " paid " + std::to_string(v.value_micros) + " " + v.currency_code);
    };
    return b;
  }
  // Leaves a loaded note in the journal, so a test about later events must clear it first or
  // expect it.
  std::shared_ptr<BannerView> loaded_banner(const std::string& unit,
                                            AdPosition at = AdPosition::kTop) {
    auto b = banner(unit, at);
    b->load_ad({});
    h_.run_for(h_.sim.latency());
    return b;
  }

  Harness h_;
};

TEST_F(BannerTest, ANewViewIsShownAndAppearsOnceItHoldsAnAd) {
  auto b = banner("small", AdPosition::kBottomLeft);
  EXPECT_TRUE(b->visible());
  EXPECT_FALSE(b->response_info());
  b->load_ad({});
  EXPECT_FALSE(h_.sim.is_banner_visible("small"));  // nothing to see before the ad arrives
  h_.run_for(0.5);
  EXPECT_EQ(h_.host.journal(), (Journal{"small#1 loaded"}));
  EXPECT_TRUE(b->loaded());
  ASSERT_TRUE(b->response_info());
  EXPECT_EQ(b->response_info()->to_string(), "ResponseId: sim-1, Adapter: adsdk.MobileAds");
  EXPECT_TRUE(h_.sim.is_banner_visible("small"));
  EXPECT_TRUE(h_.sim.is_banner_visible("small", AdPosition::kBottomLeft));
  EXPECT_FALSE(h_.sim.is_banner_visible("small", AdPosition::kTop));
  EXPECT_FALSE(h_.sim.is_banner_visible("medium"));
}

TEST_F(BannerTest, ShowHideAndPositionUpdateTheRecord) {
  auto small = loaded_banner("small");
  auto medium = banner("medium", AdPosition::kBottomLeft, AdSize::medium_rectangle());
  medium->load_ad({});
  medium->hide();  // the ad layer hides each new banner at once
  h_.run_for(0.5);
  // The ad has arrived by now, but its arrival must not undo a hide made while the load was under
  // way.
  EXPECT_FALSE(h_.sim.is_banner_visible("medium"));

  small->hide();
  small->show();
  small->set_position(AdPosition::kTopRight);
  medium->show();
  medium->set_position(AdPosition::kBottomRight);
  const auto visible = h_.sim.visible_banners();
  // Small was created first and stays first in the list, even after its hide and show; the index
  // checks below depend on that order.
  ASSERT_EQ(visible.size(), 2u);
  EXPECT_EQ(visible[0].unit, "small");
  EXPECT_EQ(visible[0].position, AdPosition::kTopRight);
  EXPECT_EQ(visible[0].size, AdSize::banner());
  EXPECT_EQ(visible[1].unit, "medium");
  EXPECT_EQ(visible[1].position, AdPosition::kBottomRight);
  EXPECT_EQ(visible[1].size, AdSize::medium_rectangle());

  small->hide();
  EXPECT_FALSE(h_.sim.is_banner_visible("small"));
  EXPECT_EQ(h_.sim.visible_banners().size(), 1u);
  EXPECT_EQ(h_.sim.banners().size(), 2u);  // hidden is not gone
}

TEST_F(BannerTest, FillScriptAndNetworkDecideTheLoadEvents) {
  // Each load uses up one letter, in order. The loop waits after each request so that the answers
  // do not overlap in the journal.
  h_.sim.set_fill("b", "NEDF");
  auto b = banner("b");
  for (int i = 0; i < 4; ++i) {
    b->load_ad({});
    h_.run_for(0.5);
  }
  h_.host.set_reachability(Reachability::kNotReachable);
  b->load_ad({});
  h_.run_for(0.5);
  EXPECT_EQ(h_.host.journal(),
            (Journal{"b#1 failed Code: 3, Message: No fill.",  // N
                                                               // E: no callback at all
                     "b#1 loaded", "b#1 loaded",               // D
                     "b#1 loaded",                             // F
                     "b#1 failed Code: 2, Message: Network error."}));
  // Four scripted loads and one offline load make 5: a request counts even when no callback
  // follows or the network is down.
  EXPECT_EQ(h_.sim.requests("b"), 5);
  EXPECT_TRUE(b->loaded());  // a failure later keeps the ad it has
}

TEST_F(BannerTest, UserEventsReachOnlyBannersOnScreen) {
  auto shown = loaded_banner("u", AdPosition::kTop);
  auto hidden = loaded_banner("u", AdPosition::kBottom);
  hidden->hide();
  auto empty = banner("u");  // shown, but never loaded
  auto other = loaded_banner("v");
  h_.host.clear_journal();
  // The hidden view, the one with no ad and the one of unit v are passed over, so the count of
  // views reached is 1.
  EXPECT_EQ(h_.sim.user_click_banner("u"), 1);
  EXPECT_EQ(h_.sim.user_close_banner_content("u"), 1);
  EXPECT_EQ(h_.sim.banner_impression("u"), 1);
  EXPECT_EQ(h_.sim.post_banner_paid("u", {42, "EUR"}), 1);
  EXPECT_EQ(h_.sim.user_click_banner("nobody"), 0);
  h_.settle();
  EXPECT_EQ(h_.host.journal(),
            (Journal{"u#1 clicked", "u#1 content closed", "u#1 impression", "u#1 paid 42 EUR"}));
}

TEST_F(BannerTest, FailedRefreshReachesEveryLoadedBannerOfTheUnit) {
  auto a = loaded_banner("u");
  auto b = loaded_banner("u");
  b->hide();
  auto never = banner("u");
  auto other = loaded_banner("v");
  h_.host.clear_journal();
  // Unlike user events, a failed refresh does not need the view to be on screen: hidden b counts,
  // the view that never loaded does not, which gives 2.
  EXPECT_EQ(h_.sim.fail_refresh("u"), 2);
  h_.settle();
  EXPECT_EQ(h_.host.journal(), (Journal{"u#1 failed Code: 3, Message: No fill.",
                                        "u#2 failed Code: 3, Message: No fill."}));
  EXPECT_TRUE(h_.sim.is_banner_visible("u"));  // it keeps showing its last ad
}

TEST_F(BannerTest, InjectedFaultThrowsFromShowAndSetPositionOnly) {
  auto b = loaded_banner("u", AdPosition::kTop);
  // Starting hidden and at the top exposes a half-done call: had show or set_position changed the
  // record before throwing, the checks on visible and position below would fail.
  b->hide();
  h_.sim.set_banner_fault(true, "view detached");
  try {
    b->show();
    FAIL() << "show did not throw";
  } catch (const SdkError& e) {
    EXPECT_STREQ(e.what(), "view detached");
  }
  EXPECT_THROW(b->set_position(AdPosition::kBottom), SdkError);
  EXPECT_FALSE(b->visible());
  EXPECT_EQ(b->position(), AdPosition::kTop);
  EXPECT_NO_THROW(b->hide());
  EXPECT_NO_THROW(b->load_ad({}));
  EXPECT_NO_THROW(BannerView::create(h_.sim, "w", AdSize::banner(), AdPosition::kTop));

  h_.sim.set_banner_fault(false);
  EXPECT_NO_THROW(b->show());
  EXPECT_NO_THROW(b->set_position(AdPosition::kBottom));
  EXPECT_TRUE(h_.sim.is_banner_visible("u", AdPosition::kBottom));
}

TEST_F(BannerTest, DefaultFaultTextIsReadable) {
  auto b = banner("u");
  h_.sim.set_banner_fault(true);
  try {
    b->show();
    FAIL() << "show did not throw";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), kDefaultBannerFaultText);
  }
}

TEST_F(BannerTest, DestroyedBannersLeaveTheScreenAndGetNoCallbacks) {
  auto b = banner("u");
  b->load_ad({});
  b->destroy();
  h_.run_for(1);
  EXPECT_TRUE(h_.host.journal().empty());
  EXPECT_TRUE(h_.sim.banners().empty());
  // After destroy these calls do nothing: the view stays invisible and the request count stays at
  // the 1 made before it.
  b->show();
  b->load_ad({});
  EXPECT_FALSE(b->visible());
  EXPECT_EQ(h_.sim.requests("u"), 1);

  auto c = loaded_banner("c");
  h_.sim.user_click_banner("c");
  c->destroy();  // between the post and its delivery
  h_.settle();
  EXPECT_EQ(h_.host.journal(), (Journal{"c#2 loaded"}));
}

TEST_F(BannerTest, AForgottenBannerStaysOnScreenUntilDestroyed) {
  std::weak_ptr<BannerView> weak;
  {
    auto b = loaded_banner("slot");
    weak = b;
  }  // the ad layer dropped its reference without destroying
  // The test's own pointer is gone, so the view lives on through a reference held on the SDK side
  // until destroy releases it.
  ASSERT_FALSE(weak.expired());
  EXPECT_TRUE(h_.sim.is_banner_visible("slot"));
  EXPECT_EQ(h_.sim.user_click_banner("slot"), 1);
  weak.lock()->destroy();
  EXPECT_FALSE(h_.sim.is_banner_visible("slot"));
  h_.settle();  // the click posted before destroy is dropped, and with it the last reference
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(h_.host.journal(), (Journal{"slot#1 loaded"}));
}

TEST_F(BannerTest, AdaptiveSizeComesFromTheSimulatedScreen) {
  EXPECT_EQ(MobileAds::current_orientation_anchored_adaptive_banner(h_.sim),
            (AdSize{1280, 90, AdSizeKind::kAnchoredAdaptive}));
  h_.sim.set_screen({360, 640});
  EXPECT_EQ(MobileAds::current_orientation_anchored_adaptive_banner(h_.sim),
            (AdSize{360, 90, AdSizeKind::kAnchoredAdaptive}));
  h_.sim.set_screen({800, 400});
  // An explicit width of 500 wins over the screen's 800, while the height drops to 60 on this
  // lower screen.
  EXPECT_EQ(MobileAds::current_orientation_anchored_adaptive_banner(h_.sim, 500),
            (AdSize{500, 60, AdSizeKind::kAnchoredAdaptive}));
}

}  // namespace
}  // namespace adsdk
