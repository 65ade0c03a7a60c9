/*
 * Describes the small, adaptive and medium banners as data: one entry per kind, with three tier
 * rows inside each. Shared banner code asks kind_of for an entry and then works through its
 * pointers: member pointers for the view slots, flags and status, and plain functions for values
 * that have to be computed or that live in static members. The small helpers ahead of the table
 * exist to be stored in those function columns, so their signatures must stay identical across
 * kinds. No banner state is kept here; the manager owns it, and the entries only say where to find
 * it.
 */
#include "ads/banner_formats.h"
#include "adsdk/mobile_ads.h"

using Manager = AdmobAdsManager;
using Ev = AdmobGAEvents;

namespace {

// The small banner's mark is a static member, which a pointer to member cannot name, so the loaded
// column holds a function instead. The manager argument goes unused, and the mark is shared by
// every manager object.
bool& small_loaded(Manager&) {
  return Manager::isSmallBannerLoaded;
}
// The adaptive mark is reached through the manager passed in, unlike those of the small and medium
// banners. Returning a reference lets the same column serve for both reading and setting it.
bool& adaptive_loaded(Manager& m) {
  return m.isSmallAdaptiveBannerLoaded;
}
// Static like the small banner's mark, so setting it through one manager is seen through any
// other.
bool& medium_loaded(Manager&) {
  return Manager::isMediumBannerLoaded;
}

// The small banner goes back to High; the other two to their group's starting tier.
Tier always_high(const Manager&) {
  // The manager parameter is there only to match the signature that the reset_tier column shares
  // with banner_group_start.
  return Tier::High;
}
// Asks the manager at the moment of the call, so a reset follows the group's starting tier as it
// is then, not as it was when the table was built. If banner_start() gives Medium, the adaptive
// and medium banners go back to Medium while the small one still goes back to High.
Tier banner_group_start(const Manager& m) {
  return m.banner_start();
}

// A fixed size that needs nothing from the SDK object; the parameter only keeps the signature
// equal to that of adaptive_size, which does need it.
adsdk::AdSize standard_size(const adsdk::Simulator&) {
  return adsdk::AdSize::banner();
}
// The one size here that depends on the SDK's state. It is worked out for the orientation at the
// time of the call, so a result kept across a rotation may no longer fit the screen; call it again
// when a view is created.
adsdk::AdSize adaptive_size(const adsdk::Simulator& sdk) {
  return adsdk::MobileAds::current_orientation_anchored_adaptive_banner(sdk);
}
// Fixed as well, and used by the medium banner alone.
adsdk::AdSize rectangle_size(const adsdk::Simulator&) {
  return adsdk::AdSize::medium_rectangle();
}

}  // namespace

// Looks up the entry for one kind. Besides names and texts, the entries differ in rules. The
// adaptive banner has a null latch, which must be tested before use, does not need the SDK for a
// load, and writes its hide line per view. The medium banner alone remembers its placement, starts
// at the bottom left where the others start at the top, and gets the status NotLoaded after a
// failure where the others get NoInventory.
const Manager::BannerFormats::Kind& Manager::BannerFormats::kind_of(BannerKind k) {
  // In each kind the tiers go from High to Medium to Low, where a null next_event ends the chain.
  // The small and adaptive banners use the same three ad unit ids, so changing one affects both;
  // the medium banner has its own. The clicked column holds the events named Displayed, so those
  // count clicks. A click on a small banner moves no flags and a close resets them. On the other
  // two kinds, High enables itself on both, Medium resets on a close only, and Low resets on both.
  static const std::array<Kind, 3> kKinds = {{
      {
          .prefix = "GG >> Admob:smallBanner:",
          .show_error = "Small Banner Error: ",
          .flags = &Manager::small_banner_tiers,
          .status = &Manager::smallBannerStatus,
          .failed_status = AdLoadingStatus::NoInventory,
          .loaded = &small_loaded,
          .latch = &Manager::isSmallBannerFailed,
          .load_needs_sdk = true,
          .op = kOpLoadSmallBanner,
          .load = &Manager::LoadSmallBanner,
          .reset_tier = &always_high,
          .size = &standard_size,
          .created_at = adsdk::AdPosition::kTop,
          .missing_low_line = "",
          .remembers_placement = false,
          .hide_line_per_view = false,
          .tiers = {{
              {
                  .tier = Tier::High,
                  .suffix = "H_Ecpm",
                  .slot = &Manager::SmallBanner_High_ECPM,
                  .unit = &AdmobId::ADMOB_BANNER_AD_ID_HIGH__ECPM,
                  .bind = &Manager::BindSmallBannerEvents,
                  .next_event = &Manager::SmallBannerMediumECPM,
                  .next = Tier::Medium,
                  .request = Ev::LoadSmallBanner_H_Ecpm,
                  .show_call = Ev::ShowSmallBanner_H_Ecpm,
                  .loaded = Ev::SmallBannerLoaded_H_Ecpm,
                  .no_inventory = Ev::SmallBannerNoInventory_H_Ecpm,
                  .clicked = Ev::SmallBannerDisplayed_H_Ecpm,
                  .closed = Ev::SmallBannerClosed_H_Ecpm,
                  .will_display = "WillDisplay",
                  .clicked_line = "Displayed_H_Ecpm",
                  .closed_line = "Closed_H_Ecpm",
                  .on_click = Move::kNone,
                  .on_close = Move::kReset,
                  .direct_loaded = "SmallBanner_High_ECPM view loaded an ad with response : ",
                  .direct_clicked = "SmallBanner_High_Ecpm view was clicked.",
              },
              {
                  .tier = Tier::Medium,
                  .suffix = "M_Ecpm",
                  .slot = &Manager::SmallBanner_Medium_ECPM,
                  .unit = &AdmobId::ADMOB_BANNER_AD_ID_MEDIUM__ECPM,
                  .bind = &Manager::BindSmallBannerEvents2,
                  .next_event = &Manager::SmallBannerLowEcpm,
                  .next = Tier::Low,
                  .request = Ev::LoadSmallBanner_M_Ecpm,
                  .show_call = Ev::ShowSmallBanner_M_Ecpm,
                  .loaded = Ev::SmallBannerLoaded_M_Ecpm,
                  .no_inventory = Ev::SmallBannerNoInventory_M_Ecpm,
                  .clicked = Ev::SmallBannerDisplayed_M_Ecpm,
                  .closed = Ev::SmallBannerClosed_M_Ecpm,
                  .will_display = "WillDisplay_M_Ecpm",
                  .clicked_line = "Displayed_M_Ecpm",
                  .closed_line = "Closed_M_Ecpm",
                  .on_click = Move::kNone,
                  .on_close = Move::kReset,
                  .direct_loaded = "Banner view loaded an ad with response : ",
                  .direct_failed =
                      "SmallBanner_Medium_Ecpm view failed to load an ad with error : ",
                  .direct_clicked = "SmallBanner_Medium_Ecpm view was clicked.",
                  .direct_closed = "SmallBanner_Medium_Ecpm view full screen content closed.",
              },
              {
                  .tier = Tier::Low,
                  .suffix = "L_Ecpm",
                  .slot = &Manager::SmallBanner_Low_ECPM,
                  .unit = &AdmobId::ADMOB_BANNER_AD_ID_LOW__ECPM,
                  .bind = &Manager::BindSmallBannerEvents3,
                  .next_event = nullptr,
                  .next = Tier::Low,
                  .request = Ev::LoadSmallBanner_L_Ecpm,
                  .show_call = Ev::ShowSmallBanner_L_Ecpm,
                  .loaded = Ev::SmallBannerLoaded_L_Ecpm,
                  .no_inventory = Ev::SmallBannerNoInventory_L_Ecpm,
                  .clicked = Ev::SmallBannerDisplayed_L_Ecpm,
                  .closed = Ev::SmallBannerClosed_L_Ecpm,
                  .will_display = "WillDisplay_L_Ecpm",
                  .clicked_line = "Displayed_L_Ecpm",
                  .closed_line = "Closed_L_Ecpm",
                  .on_click = Move::kNone,
                  .on_close = Move::kReset,
                  .direct_clicked = "SmallBanner_Low_ECPM view was clicked.",
              },
          }},
      },
      {
          .prefix = "GG >> Admob:smallAdaptiveBanner:",
          .show_error = "Small Adaptive Banner Error: ",
          .flags = &Manager::adaptive_banner_tiers,
          .status = &Manager::smallAdaptiveBannerStatus,
          .failed_status = AdLoadingStatus::NoInventory,
          .loaded = &adaptive_loaded,
          .latch = nullptr,
          .load_needs_sdk = false,
          .op = kOpLoadSmallAdaptiveBanner,
          .load = &Manager::LoadSmallAdaptiveBanner,
          .reset_tier = &banner_group_start,
          .size = &adaptive_size,
          .created_at = adsdk::AdPosition::kTop,
          .missing_low_line = "AdNotLoaded_L_Ecpm",
          .remembers_placement = false,
          .hide_line_per_view = true,
          .tiers = {{
              {
                  .tier = Tier::High,
                  .suffix = "H_Ecpm",
                  .slot = &Manager::SmallAdaptiveBannerhighEcpm,
                  .unit = &AdmobId::ADMOB_BANNER_AD_ID_HIGH__ECPM,
                  .bind = &Manager::BindSmallAdaptiveBannerEvents,
                  .next_event = &Manager::SmallAdaptivebannerMediumEcpm,
                  .next = Tier::Medium,
                  .request = Ev::LoadSmallAdaptiveBanner_H_Ecpm,
                  .show_call = Ev::ShowSmallAdaptiveBanner_H_Ecpm,
                  .loaded = Ev::SmallAdaptiveBannerLoaded_H_Ecpm,
                  .no_inventory = Ev::SmallAdaptiveBannerNoInventory_H_Ecpm,
                  .clicked = Ev::SmallAdaptiveBannerDisplayed_H_Ecpm,
                  .closed = Ev::SmallAdaptiveBannerClosed_H_Ecpm,
                  .will_display = "WillDisplay_H_Ecpm",
                  .clicked_line = "Displayed_H_Ecpm",
                  .closed_line = "Closed",
                  .on_click = Move::kEnableSelf,
                  .on_close = Move::kEnableSelf,
              },
              {
                  .tier = Tier::Medium,
                  .suffix = "M_Ecpm",
                  .slot = &Manager::SmallAdaptiveBannerMediumEcpm,
                  .unit = &AdmobId::ADMOB_BANNER_AD_ID_MEDIUM__ECPM,
                  .bind = &Manager::BindSmallAdaptiveBannerEvents2,
                  .next_event = &Manager::SmallAdaptivebannerLowEcpm,
                  .next = Tier::Low,
                  .request = Ev::LoadSmallAdaptiveBanner_M_Ecpm,
                  .show_call = Ev::ShowSmallAdaptiveBanner_M_Ecpm,
                  .loaded = Ev::SmallAdaptiveBannerLoaded_M_Ecpm,
                  .no_inventory = Ev::SmallAdaptiveBannerNoInventory_M_Ecpm,
                  .clicked = Ev::SmallAdaptiveBannerDisplayed_M_Ecpm,
                  .closed = Ev::SmallAdaptiveBannerClosed_M_Ecpm,
                  .will_display = "WillDisplay_M_Ecpm",
                  .clicked_line = "",
                  .closed_line = "Closed",
                  .on_click = Move::kNone,
                  .on_close = Move::kReset,
              },
              {
                  .tier = Tier::Low,
                  .suffix = "L_Ecpm",
                  .slot = &Manager::SmallAdaptiveBannerLowEcpm,
                  .unit = &AdmobId::ADMOB_BANNER_AD_ID_LOW__ECPM,
                  .bind = &Manager::BindSmallAdaptiveBannerEvents3,
                  .next_event = nullptr,
                  .next = Tier::Low,
                  .request = Ev::LoadSmallAdaptiveBanner_L_Ecpm,
                  .show_call = Ev::ShowSmallAdaptiveBanner_L_Ecpm,
                  .loaded = Ev::SmallAdaptiveBannerLoaded_L_Ecpm,
                  .no_inventory = Ev::SmallAdaptiveBannerNoInventory_L_Ecpm,
                  .clicked = Ev::SmallAdaptiveBannerDisplayed_L_Ecpm,
                  .closed = Ev::SmallAdaptiveBannerClosed_L_Ecpm,
                  .will_display = "WillDisplay_L_Ecpm",
                  .clicked_line = "Displayed_L_Ecpm",
                  .closed_line = "Closed",
                  .on_click = Move::kReset,
                  .on_close = Move::kReset,
              },
          }},
      },
      {
          .prefix = "GG >> Admob:mediumBanner:",
          .show_error = "Medium Banner Error: ",
          .flags = &Manager::medium_banner_tiers,
          .status = &Manager::mediumBannerStatus,
          .failed_status = AdLoadingStatus::NotLoaded,
          .loaded = &medium_loaded,
          .latch = &Manager::isMediumBannerFailed,
          .load_needs_sdk = true,
          .op = kOpLoadMediumBanner,
          .load = &Manager::LoadMediumBanner,
          .reset_tier = &banner_group_start,
          .size = &rectangle_size,
          .created_at = adsdk::AdPosition::kBottomLeft,
          .missing_low_line = "AdNotLoaded",
          .remembers_placement = true,
          .hide_line_per_view = false,
          .tiers = {{
              {
                  .tier = Tier::High,
                  .suffix = "H_Ecpm",
                  .slot = &Manager::MediumBannerHighEcpm,
                  .unit = &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM,
                  .bind = &Manager::BindMediumBannerEvents,
                  .next_event = &Manager::MediumbannerMediumEcpm,
                  .next = Tier::Medium,
                  .request = Ev::LoadMediumBanner_H_Ecpm,
                  .show_call = Ev::ShowMediumBanner_H_Ecpm,
                  .loaded = Ev::MediumBannerLoaded_H_Ecpm,
                  .no_inventory = Ev::MediumBannerNoInventory_H_Ecpm,
                  .clicked = Ev::MediumBannerDisplayed_H_Ecpm,
                  .closed = Ev::MediumBannerClosed_H_Ecpm,
                  .will_display = "WillDisplay_H_Ecpm",
                  .clicked_line = "Displayed_H_Ecpm",
                  .closed_line = "Closed",
                  .on_click = Move::kEnableSelf,
                  .on_close = Move::kEnableSelf,
              },
              {
                  .tier = Tier::Medium,
                  .suffix = "M_Ecpm",
                  .slot = &Manager::MediumBannerMediumEcpm,
                  .unit = &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM,
                  .bind = &Manager::BindMediumBannerEvents2,
                  .next_event = &Manager::MediumbannerLowEcpm,
                  .next = Tier::Low,
                  .request = Ev::LoadMediumBanner_M_Ecpm,
                  .show_call = Ev::ShowMediumBanner_M_Ecpm,
                  .loaded = Ev::MediumBannerLoaded_M_Ecpm,
                  .no_inventory = Ev::MediumBannerNoInventory_M_Ecpm,
                  .clicked = Ev::MediumBannerDisplayed_M_Ecpm,
                  .closed = Ev::MediumBannerClosed_M_Ecpm,
                  .will_display = "WillDisplay_M_Ecpm",
                  .clicked_line = "Displayed_M_Ecpm",
                  .closed_line = "Closed",
                  .on_click = Move::kNone,
                  .on_close = Move::kReset,
              },
              {
                  .tier = Tier::Low,
                  .suffix = "L_Ecpm",
                  .slot = &Manager::MediumBannerLowEcpm,
                  .unit = &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM,
                  .bind = &Manager::BindMediumBannerEvents3,
                  .next_event = nullptr,
                  .next = Tier::Low,
                  .request = Ev::LoadMediumBanner_L_Ecpm,
                  .show_call = Ev::ShowMediumBanner_L_Ecpm,
                  .loaded = Ev::MediumBannerLoaded_L_Ecpm,
                  .no_inventory = Ev::MediumBannerNoInventory_L_Ecpm,
                  .clicked = Ev::MediumBannerDisplayed_L_Ecpm,
                  .closed = Ev::MediumBannerClosed_L_Ecpm,
                  .will_display = "WillDisplay_L_Ecpm",
                  .clicked_line = "Displayed_L_Ecpm",
                  .closed_line = "Closed",
                  .on_click = Move::kReset,
                  .on_close = Move::kReset,
              },
          }},
      },
  }};
  // The enum value is used directly as the array index, so the entries must stay in the order of
  // BannerKind's values: small at 0, adaptive at 1, medium at 2. Operator[] makes no range check,
  // so k has to be one of these three. A new kind needs an entry at its own index and a larger
  // array size. The returned reference stays valid until the program ends, because the array is a
  // static local that is built on the first call and not changed afterwards.
  return kKinds[static_cast<int>(k)];
}
