/*
 * Keeps all that sets the small, adaptive and medium banners apart as constants, so that loading,
 * showing, hiding and event handling can be written once. A caller picks a kind through
 * banner_format, then a tier row inside it, and applies the stored pointers to its manager; views,
 * flags and status stay in the manager and nothing here changes at run time. Within a kind, a tier
 * that fails points to the next one until Low, which has none. The smart banner has a much smaller
 * table of its own, which gives only the place of each view.
 */
#include "ads/banner_tiers.h"

#include "adsdk/mobile_ads.h"

namespace {

using M = AdmobAdsManager;
using E = AdmobGAEvents;

// A static member has no pointer-to-member form, so the loaded column takes a function that
// returns a reference. That gives static and per-object marks one common type, and callers can
// read or write through it.
bool& small_loaded(M&) {
  return M::isSmallBannerLoaded;
}
// Goes through the manager it is given, so this column must be called with the manager being
// worked on, even though the small and medium versions would give the same mark for any manager.
bool& adaptive_loaded(M& m) {
  return m.isSmallAdaptiveBannerLoaded;
}
// Ignores its argument, as the small banner's version does; the mark is common to all managers.
bool& medium_loaded(M&) {
  return M::isMediumBannerLoaded;
}

// The small banner goes back to High; the other two to their group's starting tier.
Tier always_high(const M&) {
  // A constant, so the small banner starts again from the top tier whatever start the banner group
  // has. The unused parameter keeps the type the same as banner_group_start.
  return Tier::High;
}
// Evaluated at each call and not stored in the table, which is constant: a change in the manager's
// starting tier therefore takes effect at the next reset. With a start of Low, the adaptive and
// medium banners return to Low and do not try High or Medium first.
Tier banner_group_start(const M& m) {
  return m.banner_start();
}

// The SDK object is not needed for a fixed size, but the size column has one signature for all
// kinds.
adsdk::AdSize standard_size(const adsdk::Simulator&) {
  return adsdk::AdSize::banner();
}
// Has to be a function and not a stored value, because the width available depends on the device
// and its current orientation, which are unknown at compile time. Each call asks the SDK again.
adsdk::AdSize adaptive_size(const adsdk::Simulator& sdk) {
  return adsdk::MobileAds::current_orientation_anchored_adaptive_banner(sdk);
}
// The larger fixed format, which only kMediumBanner uses.
adsdk::AdSize rectangle_size(const adsdk::Simulator&) {
  return adsdk::AdSize::medium_rectangle();
}

// The small banner is the one kind that resets to High and not to the group's start. Its tiers all
// behave alike: a click moves no flags (kNone) and a close resets them (kReset). It is also the
// only kind with direct lines, and not every tier has the same ones: Medium has all four, High has
// loaded and clicked, Low has clicked alone. Columns left out keep their defaults. The latch is
// set here, so a failure of this kind can be remembered in isSmallBannerFailed.
constexpr BannerFormat kSmallBanner{
    .hide_line = "GG >> Admob:smallBanner:Hide",
    .show_error = "Small Banner Error: ",
    .flags = &M::small_banner_tiers,
    .status = &M::smallBannerStatus,
    .failed_status = AdLoadingStatus::NoInventory,
    .loaded = &small_loaded,
    .latch = &M::isSmallBannerFailed,
    .load_needs_sdk = true,
    .op = M::kOpLoadSmallBanner,
    .load = &M::LoadSmallBanner,
    .reset_tier = &always_high,
    .size = &standard_size,
    .created_at = adsdk::AdPosition::kTop,
    .missing_low_line = "",
    .remembers_placement = false,
    .hide_line_per_view = false,
    .tiers = {{
        {
            .tier = Tier::High,
            .ad = &M::SmallBanner_High_ECPM,
            .unit = &AdmobId::ADMOB_BANNER_AD_ID_HIGH__ECPM,
            .next_event = &M::SmallBannerMediumECPM,
            .next = Tier::Medium,
            .request = {"GG >> Admob:smallBanner:LoadRequest_H_Ecpm", E::LoadSmallBanner_H_Ecpm},
            .loaded = {"GG >> Admob:smallBanner:Loaded_H_Ecpm", E::SmallBannerLoaded_H_Ecpm},
            .no_inventory = {"GG >> Admob:smallBanner:NoInventory_H_Ecpm",
                             E::SmallBannerNoInventory_H_Ecpm},
            .show = {"GG >> Admob:smallBanner:ShowCall_H_Ecpm", E::ShowSmallBanner_H_Ecpm},
            // No tier suffix: the system's own text, kept as it is.
            .will_display = {"GG >> Admob:smallBanner:WillDisplay"},
            // A click written as "Displayed": the system's own text, kept as it is.
            .clicked = {"GG >> Admob:smallBanner:Displayed_H_Ecpm", E::SmallBannerDisplayed_H_Ecpm},
            .closed = {"GG >> Admob:smallBanner:Closed_H_Ecpm", E::SmallBannerClosed_H_Ecpm},
            .own = {.direct_loaded = "SmallBanner_High_ECPM view loaded an ad with response : ",
                    .direct_clicked = "SmallBanner_High_Ecpm view was clicked.",
                    .on_click = BannerMove::kNone,
                    .on_close = BannerMove::kReset},
        },
        {
            .tier = Tier::Medium,
            .ad = &M::SmallBanner_Medium_ECPM,
            .unit = &AdmobId::ADMOB_BANNER_AD_ID_MEDIUM__ECPM,
            .next_event = &M::SmallBannerLowEcpm,
            .next = Tier::Low,
            .request = {"GG >> Admob:smallBanner:LoadRequest_M_Ecpm", E::LoadSmallBanner_M_Ecpm},
            .loaded = {"GG >> Admob:smallBanner:Loaded_M_Ecpm", E::SmallBannerLoaded_M_Ecpm},
            .no_inventory = {"GG >> Admob:smallBanner:NoInventory_M_Ecpm",
                             E::SmallBannerNoInventory_M_Ecpm},
            .show = {"GG >> Admob:smallBanner:ShowCall_M_Ecpm", E::ShowSmallBanner_M_Ecpm},
            .will_display = {"GG >> Admob:smallBanner:WillDisplay_M_Ecpm"},
            // A click written as "Displayed": the system's own text, kept as it is.
            .clicked = {"GG >> Admob:smallBanner:Displayed_M_Ecpm", E::SmallBannerDisplayed_M_Ecpm},
            .closed = {"GG >> Admob:smallBanner:Closed_M_Ecpm", E::SmallBannerClosed_M_Ecpm},
            // "Banner view" and the mixed "ECPM"/"Ecpm" of the small banner's direct lines:
            // the system's own text, kept as it is.
            .own = {.direct_loaded = "Banner view loaded an ad with response : ",
                    .direct_failed =
                        "SmallBanner_Medium_Ecpm view failed to load an ad with error : ",
                    .direct_clicked = "SmallBanner_Medium_Ecpm view was clicked.",
                    .direct_closed = "SmallBanner_Medium_Ecpm view full screen content closed.",
                    .on_click = BannerMove::kNone,
                    .on_close = BannerMove::kReset},
        },
        {
            .tier = Tier::Low,
            .ad = &M::SmallBanner_Low_ECPM,
            .unit = &AdmobId::ADMOB_BANNER_AD_ID_LOW__ECPM,
            .next_event = nullptr,
            .next = Tier::Low,
            .request = {"GG >> Admob:smallBanner:LoadRequest_L_Ecpm", E::LoadSmallBanner_L_Ecpm},
            .loaded = {"GG >> Admob:smallBanner:Loaded_L_Ecpm", E::SmallBannerLoaded_L_Ecpm},
            .no_inventory = {"GG >> Admob:smallBanner:NoInventory_L_Ecpm",
                             E::SmallBannerNoInventory_L_Ecpm},
            .show = {"GG >> Admob:smallBanner:ShowCall_L_Ecpm", E::ShowSmallBanner_L_Ecpm},
            .will_display = {"GG >> Admob:smallBanner:WillDisplay_L_Ecpm"},
            // A click written as "Displayed": the system's own text, kept as it is.
            .clicked = {"GG >> Admob:smallBanner:Displayed_L_Ecpm", E::SmallBannerDisplayed_L_Ecpm},
            .closed = {"GG >> Admob:smallBanner:Closed_L_Ecpm", E::SmallBannerClosed_L_Ecpm},
            // "ECPM" here, "Ecpm" on High's clicked line: the system's own text, kept as it is.
            .own = {.direct_clicked = "SmallBanner_Low_ECPM view was clicked.",
                    .on_click = BannerMove::kNone,
                    .on_close = BannerMove::kReset},
        },
    }},
};
// Fails the build when a row stands out of tier order. Code that takes a row by its tier can then
// rely on the layout, with no check at run time.
static_assert(rows_in_tier_order(kSmallBanner.tiers));

// Shares its three ad unit ids with the small banner, so a changed id reaches both. It is the only
// kind with a null latch, so code that reads latch has to test it first, the only one whose load
// does not need the SDK, and the only one that writes its hide line per view. The moves differ by
// tier: on High a click or a close enables High again, on Medium only a close acts and resets, and
// on Low either one resets. A reset goes to the manager's banner_start().
constexpr BannerFormat kAdaptiveBanner{
    .hide_line = "GG >> Admob:smallAdaptiveBanner:Hide",
    .show_error = "Small Adaptive Banner Error: ",
    .flags = &M::adaptive_banner_tiers,
    .status = &M::smallAdaptiveBannerStatus,
    .failed_status = AdLoadingStatus::NoInventory,
    .loaded = &adaptive_loaded,
    .latch = nullptr,
    .load_needs_sdk = false,
    .op = M::kOpLoadSmallAdaptiveBanner,
    .load = &M::LoadSmallAdaptiveBanner,
    .reset_tier = &banner_group_start,
    .size = &adaptive_size,
    .created_at = adsdk::AdPosition::kTop,
    .missing_low_line = "GG >> Admob:smallAdaptiveBanner:AdNotLoaded_L_Ecpm",
    .remembers_placement = false,
    .hide_line_per_view = true,
    .tiers = {{
        {
            .tier = Tier::High,
            .ad = &M::SmallAdaptiveBannerhighEcpm,
            .unit = &AdmobId::ADMOB_BANNER_AD_ID_HIGH__ECPM,
            .next_event = &M::SmallAdaptivebannerMediumEcpm,
            .next = Tier::Medium,
            .request = {"GG >> Admob:smallAdaptiveBanner:LoadRequest_H_Ecpm",
                        E::LoadSmallAdaptiveBanner_H_Ecpm},
            .loaded = {"GG >> Admob:smallAdaptiveBanner:Loaded_H_Ecpm",
                       E::SmallAdaptiveBannerLoaded_H_Ecpm},
            .no_inventory = {"GG >> Admob:smallAdaptiveBanner:NoInventory_H_Ecpm",
                             E::SmallAdaptiveBannerNoInventory_H_Ecpm},
            .show = {"GG >> Admob:smallAdaptiveBanner:ShowCall_H_Ecpm",
                     E::ShowSmallAdaptiveBanner_H_Ecpm},
            .will_display = {"GG >> Admob:smallAdaptiveBanner:WillDisplay_H_Ecpm"},
            // A click written as "Displayed": the system's own text, kept as it is.
            .clicked = {"GG >> Admob:smallAdaptiveBanner:Displayed_H_Ecpm",
                        E::SmallAdaptiveBannerDisplayed_H_Ecpm},
            // No tier suffix: the system's own text, kept as it is.
            .closed = {"GG >> Admob:smallAdaptiveBanner:Closed",
                       E::SmallAdaptiveBannerClosed_H_Ecpm},
            .own = {.on_click = BannerMove::kEnableSelf, .on_close = BannerMove::kEnableSelf},
        },
        {
            .tier = Tier::Medium,
            .ad = &M::SmallAdaptiveBannerMediumEcpm,
            .unit = &AdmobId::ADMOB_BANNER_AD_ID_MEDIUM__ECPM,
            .next_event = &M::SmallAdaptivebannerLowEcpm,
            .next = Tier::Low,
            .request = {"GG >> Admob:smallAdaptiveBanner:LoadRequest_M_Ecpm",
                        E::LoadSmallAdaptiveBanner_M_Ecpm},
            .loaded = {"GG >> Admob:smallAdaptiveBanner:Loaded_M_Ecpm",
                       E::SmallAdaptiveBannerLoaded_M_Ecpm},
            .no_inventory = {"GG >> Admob:smallAdaptiveBanner:NoInventory_M_Ecpm",
                             E::SmallAdaptiveBannerNoInventory_M_Ecpm},
            .show = {"GG >> Admob:smallAdaptiveBanner:ShowCall_M_Ecpm",
                     E::ShowSmallAdaptiveBanner_M_Ecpm},
            .will_display = {"GG >> Admob:smallAdaptiveBanner:WillDisplay_M_Ecpm"},
            // No clicked line on this tier: the system's own, kept as it is.
            .clicked = {.event = E::SmallAdaptiveBannerDisplayed_M_Ecpm},
            // No tier suffix: the system's own text, kept as it is.
            .closed = {"GG >> Admob:smallAdaptiveBanner:Closed",
                       E::SmallAdaptiveBannerClosed_M_Ecpm},
            .own = {.on_click = BannerMove::kNone, .on_close = BannerMove::kReset},
        },
        {
            .tier = Tier::Low,
            .ad = &M::SmallAdaptiveBannerLowEcpm,
            .unit = &AdmobId::ADMOB_BANNER_AD_ID_LOW__ECPM,
            .next_event = nullptr,
            .next = Tier::Low,
            .request = {"GG >> Admob:smallAdaptiveBanner:LoadRequest_L_Ecpm",
                        E::LoadSmallAdaptiveBanner_L_Ecpm},
            .loaded = {"GG >> Admob:smallAdaptiveBanner:Loaded_L_Ecpm",
                       E::SmallAdaptiveBannerLoaded_L_Ecpm},
            .no_inventory = {"GG >> Admob:smallAdaptiveBanner:NoInventory_L_Ecpm",
                             E::SmallAdaptiveBannerNoInventory_L_Ecpm},
            .show = {"GG >> Admob:smallAdaptiveBanner:ShowCall_L_Ecpm",
                     E::ShowSmallAdaptiveBanner_L_Ecpm},
            .will_display = {"GG >> Admob:smallAdaptiveBanner:WillDisplay_L_Ecpm"},
            // A click written as "Displayed": the system's own text, kept as it is.
            .clicked = {"GG >> Admob:smallAdaptiveBanner:Displayed_L_Ecpm",
                        E::SmallAdaptiveBannerDisplayed_L_Ecpm},
            // No tier suffix: the system's own text, kept as it is.
            .closed = {"GG >> Admob:smallAdaptiveBanner:Closed",
                       E::SmallAdaptiveBannerClosed_L_Ecpm},
            .own = {.on_click = BannerMove::kReset, .on_close = BannerMove::kReset},
        },
    }},
};
// Covers the adaptive rows separately, since each kind carries its own table and one kind's check
// says nothing about another's.
static_assert(rows_in_tier_order(kAdaptiveBanner.tiers));

// Uses ad unit ids of its own, apart from those the small and adaptive banners share. A failure
// leaves the status at NotLoaded, where the other kinds get NoInventory, so code that compares
// statuses must not expect one value for all kinds. It is created at the bottom left and is the
// only kind that remembers its placement. Its click and close moves match the adaptive banner tier
// for tier: High enables itself again, Medium resets on a close, Low resets on both. Like the
// small banner, it has a latch and needs the SDK for a load.
constexpr BannerFormat kMediumBanner{
    .hide_line = "GG >> Admob:mediumBanner:Hide",
    .show_error = "Medium Banner Error: ",
    .flags = &M::medium_banner_tiers,
    .status = &M::mediumBannerStatus,
    .failed_status = AdLoadingStatus::NotLoaded,
    .loaded = &medium_loaded,
    .latch = &M::isMediumBannerFailed,
    .load_needs_sdk = true,
    .op = M::kOpLoadMediumBanner,
    .load = &M::LoadMediumBanner,
    .reset_tier = &banner_group_start,
    .size = &rectangle_size,
    .created_at = adsdk::AdPosition::kBottomLeft,
    // No tier suffix: the system's own text, kept as it is.
    .missing_low_line = "GG >> Admob:mediumBanner:AdNotLoaded",
    .remembers_placement = true,
    .hide_line_per_view = false,
    .tiers = {{
        {
            .tier = Tier::High,
            .ad = &M::MediumBannerHighEcpm,
            .unit = &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM,
            .next_event = &M::MediumbannerMediumEcpm,
            .next = Tier::Medium,
            .request = {"GG >> Admob:mediumBanner:LoadRequest_H_Ecpm", E::LoadMediumBanner_H_Ecpm},
            .loaded = {"GG >> Admob:mediumBanner:Loaded_H_Ecpm", E::MediumBannerLoaded_H_Ecpm},
            .no_inventory = {"GG >> Admob:mediumBanner:NoInventory_H_Ecpm",
                             E::MediumBannerNoInventory_H_Ecpm},
            .show = {"GG >> Admob:mediumBanner:ShowCall_H_Ecpm", E::ShowMediumBanner_H_Ecpm},
            .will_display = {"GG >> Admob:mediumBanner:WillDisplay_H_Ecpm"},
            // A click written as "Displayed": the system's own text, kept as it is.
            .clicked = {"GG >> Admob:mediumBanner:Displayed_H_Ecpm",
                        E::MediumBannerDisplayed_H_Ecpm},
            // No tier suffix: the system's own text, kept as it is.
            .closed = {"GG >> Admob:mediumBanner:Closed", E::MediumBannerClosed_H_Ecpm},
            .own = {.on_click = BannerMove::kEnableSelf, .on_close = BannerMove::kEnableSelf},
        },
        {
            .tier = Tier::Medium,
            .ad = &M::MediumBannerMediumEcpm,
            .unit = &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM,
            .next_event = &M::MediumbannerLowEcpm,
            .next = Tier::Low,
            .request = {"GG >> Admob:mediumBanner:LoadRequest_M_Ecpm", E::LoadMediumBanner_M_Ecpm},
            .loaded = {"GG >> Admob:mediumBanner:Loaded_M_Ecpm", E::MediumBannerLoaded_M_Ecpm},
            .no_inventory = {"GG >> Admob:mediumBanner:NoInventory_M_Ecpm",
                             E::MediumBannerNoInventory_M_Ecpm},
            .show = {"GG >> Admob:mediumBanner:ShowCall_M_Ecpm", E::ShowMediumBanner_M_Ecpm},
            .will_display = {"GG >> Admob:mediumBanner:WillDisplay_M_Ecpm"},
            // A click written as "Displayed": the system's own text, kept as it is.
            .clicked = {"GG >> Admob:mediumBanner:Displayed_M_Ecpm",
                        E::MediumBannerDisplayed_M_Ecpm},
            // No tier suffix: the system's own text, kept as it is.
            .closed = {"GG >> Admob:mediumBanner:Closed", E::MediumBannerClosed_M_Ecpm},
            .own = {.on_click = BannerMove::kNone, .on_close = BannerMove::kReset},
        },
        {
            .tier = Tier::Low,
            .ad = &M::MediumBannerLowEcpm,
            .unit = &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM,
            .next_event = nullptr,
            .next = Tier::Low,
            .request = {"GG >> Admob:mediumBanner:LoadRequest_L_Ecpm", E::LoadMediumBanner_L_Ecpm},
            .loaded = {"GG >> Admob:mediumBanner:Loaded_L_Ecpm", E::MediumBannerLoaded_L_Ecpm},
            .no_inventory = {"GG >> Admob:mediumBanner:NoInventory_L_Ecpm",
                             E::MediumBannerNoInventory_L_Ecpm},
            .show = {"GG >> Admob:mediumBanner:ShowCall_L_Ecpm", E::ShowMediumBanner_L_Ecpm},
            .will_display = {"GG >> Admob:mediumBanner:WillDisplay_L_Ecpm"},
            // A click written as "Displayed": the system's own text, kept as it is.
            .clicked = {"GG >> Admob:mediumBanner:Displayed_L_Ecpm",
                        E::MediumBannerDisplayed_L_Ecpm},
            // No tier suffix: the system's own text, kept as it is.
            .closed = {"GG >> Admob:mediumBanner:Closed", E::MediumBannerClosed_L_Ecpm},
            .own = {.on_click = BannerMove::kReset, .on_close = BannerMove::kReset},
        },
    }},
};
// The same order check for the medium rows; it needs constexpr data, so a value known only at run
// time cannot go into these tables.
static_assert(rows_in_tier_order(kMediumBanner.tiers));

// Only the tier and the view's place in the manager are given; unit, events and lines stay at
// their defaults. These rows are therefore enough to go through the three smart banner views, but
// not to request or report an ad.
constexpr TierTable<SmartBannerTier> kSmartBanner = {{
    {.tier = Tier::High, .ad = &M::SmallSmartBannerHighEcpm},
    {.tier = Tier::Medium, .ad = &M::SmallSmartBannermediumEcpm},
    {.tier = Tier::Low, .ad = &M::SmallSmartBannerLowEcpm},
}};
// Keeps the order rule for this table too, although its rows have far fewer columns filled in.
static_assert(rows_in_tier_order(kSmartBanner));

}  // namespace

// Kept apart from banner_format because the smart banner has a row type of its own and is not one
// of the kinds in that switch.
const TierTable<SmartBannerTier>& smart_banner_table() {
  return kSmartBanner;
}

// Returns a reference to a constant with static storage, so it can be called as often as needed at
// no cost and the result may be kept, for instance in a handler that runs after the call that
// attached it.
const BannerFormat& banner_format(BannerKind k) {
  // There is no default label, so a compiler that warns about unhandled enum values can point here
  // when a kind is added to BannerKind.
  switch (k) {
    case BannerKind::kSmall:
      return kSmallBanner;
    case BannerKind::kAdaptive:
      return kAdaptiveBanner;
    // Leaves the switch and meets the return below it, which gives every path a return value. A
    // value outside the three kinds, such as one made by a cast, ends at the same place and gets
    // the medium banner, so a new kind without a case here would silently use the medium banner's
    // views, ids and events.
    case BannerKind::kMedium:
      break;
  }
  return kMediumBanner;
}
