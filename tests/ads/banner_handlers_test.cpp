// The banner kinds' clicked and closed handlers per tier (flags and lines), the views' creation,
// the show of a view without an ad, and callbacks that arrive after the manager is gone.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/manager_sdk_fixture.h"

namespace {

using M = AdmobAdsManager;
using ads_test::kBannerUnits;
using ads_test::kMediumUnits;
using adsdk::AdPosition;
using BannerFixture = ads_test::ManagerWithSdk;

// What differs between the banner kinds, so that one test body can run for each of them. flags
// points to a static function and is called directly; load and show are member pointers and need a
// manager.
struct KindOps {
  const char* name;
  TierFlags (*flags)();
  void (M::*load)();
  void (M::*show)(AdPosition);
  // Indexed by the Tier value cast to int, so the order of the units has to match the enumerators.
  const char* const* units;
};

const KindOps kSmall{"small", &M::small_banner_tiers, &M::LoadSmallBanner, &M::ShowSmallBanner,
                     kBannerUnits};
const KindOps kAdaptive{"adaptive", &M::adaptive_banner_tiers, &M::LoadSmallAdaptiveBanner,
                        &M::ShowSmallAdaptiveBanner, kBannerUnits};
const KindOps kMedium{"medium", &M::medium_banner_tiers, &M::LoadMediumBanner, &M::ShowMediumBanner,
                      kMediumUnits};

// Gives text for the checks, so a failed comparison prints High or Low instead of a raw
// enumerator; a value other than High and Medium comes out as Low.
const char* tier_name(Tier t) {
  return t == Tier::High ? "High" : t == Tier::Medium ? "Medium" : "Low";
}

// --- Clicked and closed handlers
// -------------------------------------------------------------------

struct HandlerCase {
  const KindOps* kind;
  Tier tier;
  Tier start;  // the banner group's starting tier, from the settings
  // The tiers expected once each handler has run; the test puts the tier under test back between
  // the two, so after_close doesn't build on after_click.
  Tier after_click, after_close;
  std::vector<std::string> click_lines, close_lines;
};

// Each row starts the group at a tier other than the one tested, so that staying put and going
// back to the start give different results. For adaptive and medium banners the rows expect a
// click to keep High and Medium but send Low to the start, and a close to keep High but send the
// other two to the start. Adaptive Low with start High is thus High after both, while adaptive
// Medium with start Low is Medium after the click and Low after the close.
const HandlerCase kHandlerCases[] = {
    // The small banner ignores the group's start: a close always goes back to High.
    {&kSmall,
     Tier::High,
     Tier::Low,
     Tier::High,
     Tier::High,
     {"SmallBanner_High_Ecpm view was clicked.", "GG >> Admob:smallBanner:Displayed_H_Ecpm",
      "Admob_SB_Displayed_H_Ecpm"},
     {"GG >> Admob:smallBanner:Closed_H_Ecpm"}},
    {&kSmall,
     Tier::Medium,
     Tier::Low,
     Tier::Medium,
     Tier::High,
     {"SmallBanner_Medium_Ecpm view was clicked.", "GG >> Admob:smallBanner:Displayed_M_Ecpm",
      "Admob_SB_Displayed_M_Ecpm"},
     {"SmallBanner_Medium_Ecpm view full screen content closed.",
      "GG >> Admob:smallBanner:Closed_M_Ecpm"}},
    {&kSmall,
     Tier::Low,
     Tier::Medium,
     Tier::Low,
     Tier::High,
     {"SmallBanner_Low_ECPM view was clicked.", "GG >> Admob:smallBanner:Displayed_L_Ecpm",
      "Admob_SB_Displayed_L_Ecpm"},
     {"GG >> Admob:smallBanner:Closed_L_Ecpm"}},
    {&kAdaptive,
     Tier::High,
     Tier::Low,
     Tier::High,
     Tier::High,
     {"GG >> Admob:smallAdaptiveBanner:Displayed_H_Ecpm", "Admob_AB_Displayed_H_Ecpm"},
     {"GG >> Admob:smallAdaptiveBanner:Closed"}},
    // The adaptive Medium click writes its event only.
    {&kAdaptive,
     Tier::Medium,
     Tier::Low,
     Tier::Medium,
     Tier::Low,
     {"Admob_AB_Displayed_M_Ecpm"},
     {"GG >> Admob:smallAdaptiveBanner:Closed"}},
    {&kAdaptive,
     Tier::Low,
     Tier::High,
     Tier::High,
     Tier::High,
     {"GG >> Admob:smallAdaptiveBanner:Displayed_L_Ecpm", "Admob_AB_Displayed_L_Ecpm"},
     {"GG >> Admob:smallAdaptiveBanner:Closed"}},
    {&kMedium,
     Tier::High,
     Tier::Low,
     Tier::High,
     Tier::High,
     {"GG >> Admob:mediumBanner:Displayed_H_Ecpm", "Admob_MB_Displayed_H_Ecpm"},
     {"GG >> Admob:mediumBanner:Closed"}},
    {&kMedium,
     Tier::Medium,
     Tier::High,
     Tier::Medium,
     Tier::High,
     {"GG >> Admob:mediumBanner:Displayed_M_Ecpm", "Admob_MB_Displayed_M_Ecpm"},
     {"GG >> Admob:mediumBanner:Closed"}},
    {&kMedium,
     Tier::Low,
     Tier::Medium,
     Tier::Medium,
     Tier::Medium,
     {"GG >> Admob:mediumBanner:Displayed_L_Ecpm", "Admob_MB_Displayed_L_Ecpm"},
     {"GG >> Admob:mediumBanner:Closed"}},
};

TEST_F(BannerFixture, ClickedAndClosedHandlersPerKindAndTier) {
  for (const HandlerCase& c : kHandlerCases) {
    SCOPED_TRACE(std::string(c.kind->name) + " " + tier_name(c.tier));
    restart();
    configure_ = [&c](M& m) {
      m.enableTestAds = false;
      // At most one of the two is set; a start of High leaves both false.
      m.OneIdsBanner_Setting = c.start == Tier::Low;
      m.TwoIdsBanner_Setting = c.start == Tier::Medium;
    };
    M& m = boot();
    const TierFlags flags = c.kind->flags();
    const std::string unit = c.kind->units[static_cast<int>(c.tier)];
    // Puts the waterfall straight at the tier under test, so its unit loads without the higher
    // tiers having to fail first.
    flags.enable(c.tier);
    (m.*c.kind->load)();
    sdk_->run_for(0.6);
    ASSERT_EQ(flags.current(), c.tier);
    (m.*c.kind->show)(AdPosition::kTopRight);
    ASSERT_TRUE(sdk_->sim.is_banner_visible(unit, AdPosition::kTopRight));

    // Discards what the boot, load and show wrote, so the next read holds only the click's lines.
    new_lines();
    ASSERT_EQ(sdk_->sim.user_click_banner(unit), 1);
    sdk_->settle();
    EXPECT_EQ(new_lines(), c.click_lines);
    EXPECT_STREQ(tier_name(flags.current()), tier_name(c.after_click)) << "after the click";

    // The click may have moved the waterfall, as from adaptive Low to High, and a close from a
    // tier no longer current would change nothing.
    flags.enable(c.tier);
    ASSERT_EQ(sdk_->sim.user_close_banner_content(unit), 1);
    sdk_->settle();
    EXPECT_EQ(new_lines(), c.close_lines);
    EXPECT_STREQ(tier_name(flags.current()), tier_name(c.after_close)) << "after the close";
  }
}

// A handler of a tier the waterfall has left changes nothing; the small banner's direct line is
// written all the same.
TEST_F(BannerFixture, HandlersOfALeftTierChangeNothing) {
  configure_ = [](M& m) { m.enableTestAds = false; };
  M& m = boot();
  m.LoadSmallBanner();
  sdk_->run_for(0.6);
  m.ShowSmallBanner(AdPosition::kTop);
  // The High view is still on screen with its callbacks attached; only the flags move on.
  M::small_banner_tiers().enable(Tier::Low);
  new_lines();
  sdk_->sim.user_click_banner("banner-h");
  sdk_->sim.user_close_banner_content("banner-h");
  // The failed refresh belongs to High as well, so it must not mark the banner as unloaded.
  sdk_->sim.fail_refresh("banner-h");
  sdk_->settle();
  EXPECT_EQ(new_lines(), std::vector<std::string>{"SmallBanner_High_Ecpm view was clicked."});
  EXPECT_TRUE(M::SmallBanner_LowEcpm);
  EXPECT_TRUE(M::isSmallBannerLoaded);
  EXPECT_EQ(M::smallBannerStatus, AdLoadingStatus::Loaded);
}

// --- Views ---------------------------------------------------------------------------------------

struct ViewCase {
  const KindOps* kind;
  const char* unit;
  adsdk::AdSizeKind size;
  AdPosition created_at;
};

TEST_F(BannerFixture, ViewsAreCreatedHiddenWithTheKindsSizeAndPosition) {
  const ViewCase cases[] = {
      {&kSmall, "banner-h", adsdk::AdSizeKind::kBanner, AdPosition::kTop},
      {&kAdaptive, "banner-h", adsdk::AdSizeKind::kAnchoredAdaptive, AdPosition::kTop},
      {&kMedium, "medium-h", adsdk::AdSizeKind::kMediumRectangle, AdPosition::kBottomLeft},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.kind->name);
    restart();
    configure_ = [](M& m) { m.enableTestAds = false; };
    M& m = boot();
    (m.*c.kind->load)();
    // Looked up before a frame has run, so this sees the view as the load call left it, with the
    // ad still to come.
    const adsdk::BannerRecord* r = record(c.unit);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->size.kind, c.size);
    EXPECT_EQ(r->position, c.created_at);
    EXPECT_FALSE(r->visible);
    sdk_->run_for(0.6);
    r = record(c.unit);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->loaded);
    EXPECT_FALSE(r->visible) << "a loaded view waits for a show";
  }
}

// After all three tiers failed, a show still hides, shows and moves the High view, which has
// nothing to show.
TEST_F(BannerFixture, ShowAfterEveryTierFailedPositionsTheEmptyHighView) {
  configure_ = [](M& m) { m.enableTestAds = false; };
  M& m = boot();
  for (const char* unit : kBannerUnits) sdk_->sim.set_fill(unit, "N");
  m.LoadSmallBanner();
  // Long enough for the three tiers to be tried and fail one after another; the waterfall then
  // stands at High again.
  sdk_->run_for(2.0);
  ASSERT_TRUE(m.isSmallBannerFailed);
  ASSERT_TRUE(M::SmallBanner_High_Ecpm);
  m.ShowSmallBanner(AdPosition::kTopRight);
  const adsdk::BannerRecord* r = record("banner-h");
  ASSERT_NE(r, nullptr);
  // visible is the state asked of the view, set even without an ad; is_banner_visible stays false
  // below because nothing is loaded to show.
  EXPECT_TRUE(r->visible);
  EXPECT_FALSE(r->loaded);
  EXPECT_EQ(r->position, AdPosition::kTopRight);
  EXPECT_FALSE(sdk_->sim.is_banner_visible("banner-h"));
}

// --- Lifetime ------------------------------------------------------------------------------------

// A load in flight and an entry on a next-tier event outlive the manager; neither may reach it.
TEST_F(BannerFixture, CallbacksAfterTheManagerIsGoneDoNothing) {
  configure_ = [](M& m) { m.enableTestAds = false; };
  M& m = boot();
  sdk_->sim.set_fill("banner-h", "N");
  m.LoadSmallBanner();
  m.LoadMediumBanner();
  ASSERT_EQ(M::SmallBannerMediumECPM.size(), 1u);
  engine_.reset();
  new_lines();
  sdk_->run_for(0.6);
  // The events are static and outlive the engine, so they can still be raised by hand; the entry
  // counted above must not call into the destroyed manager.
  M::SmallBannerMediumECPM.raise();
  M::MediumbannerMediumEcpm.raise();
  EXPECT_EQ(new_lines(), std::vector<std::string>{});
  EXPECT_EQ(M::smallBannerStatus, AdLoadingStatus::NotLoaded);
  EXPECT_FALSE(M::isMediumBannerLoaded);
}

}  // namespace
