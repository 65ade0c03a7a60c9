/*
 * Holds everything that differs between the High, Medium and Low app-open ads as compile-time
 * data, so one set of load, show and handler code can serve all of them. A caller gets the table
 * from app_open_table, picks a row, and applies the row's member pointers to its manager to reach
 * the ad and the loaded mark. When a tier has no ad to give, next_event and next name the tier to
 * try after it. The direct lines under own are patterns or fixed texts, and fill_pattern turns the
 * patterns into finished lines.
 */
#include "ads/app_open_tiers.h"

namespace {

using M = AdmobAdsManager;
using E = AdmobGAEvents;

// Most columns pair a log line with the event reported beside it; will_display has a line and no
// event. The chain runs High, Medium, Low and stops where next_event is null, so test that pointer
// and not next, which on Low repeats Low. request_removes is null on Low as well. After a close or
// a failed open, High enables itself again (close_resets false) while Medium and Low reset the
// flags. High also logs a failed open at error level with the full error text; the other two write
// an information line with just the message.
constexpr TierTable<AppOpenTier> kTiers = {{
    {
        .tier = Tier::High,
        .ad = &M::appOpenAdHigh,
        .unit = &AdmobId::ADMOB_APPOPEN_AD_ID_HIGH_ECPM,
        .next_event = &M::appOpenMediumECPM,
        .next = Tier::Medium,
        .request_removes = &M::appOpenLowECPM,
        .request = {"GG >> Admob:aoad:LoadRequest_H_Ecpm", E::LoadAppOpenHighAd},
        .loaded = {"GG >> Admob:aoad:Loaded_H_Ecpm", E::AppOpenAdLoadedHigh},
        .no_inventory = {"GG >> Admob:aoad:NoInventory_H_Ecpm", E::AppOpenAdNoInventoryHigh},
        .show = {"GG >> Admob:aoad:ShowCall_H_Ecpm", E::ShowAppOpenAdHigh},
        .will_display = {"GG >> Admob:aoad:WillDisplay_H_Ecpm"},
        // High writes and reports nothing on opening.
        .closed = {"GG >> Admob:aoad:Closed_H_Ecpm", E::AppOpenAdClosed_High_ECPM},
        // A failed open reports the close event.
        .failed_to_open = {"GG >> Admob:aoad:FailedToShow_H_Ecpm", E::AppOpenAdClosed_High_ECPM},
        // The tier letter glued to "App" in the direct lines: the system's own text, kept as it is.
        .own = {.loaded = &M::appopenHighECPMLoaded,
                .close_resets = false,
                .load_failed_line = "Failed to load the appOpen_High. (reason: {0})",
                .paid_line = "HApp open ad paid {0} {1}.",
                .impression_line = "HApp open ad recorded an impression.",
                .clicked_line = "HApp open ad was clicked.",
                .opened_line = "HApp open ad full screen content opened.",
                .closed_line = "HApp open ad full screen content closed.",
                .failed_to_open_line =
                    "HApp open ad failed to open full screen content with error : {0}",
                .failed_to_open_is_error = true,
                .failed_to_open_uses_message = false},
    },
    {
        .tier = Tier::Medium,
        .ad = &M::appOpenAdMedium,
        .unit = &AdmobId::ADMOB_APPOPEN_AD_ID_MEDIUM_ECPM,
        .next_event = &M::appOpenLowECPM,
        .next = Tier::Low,
        .request_removes = &M::appOpenMediumECPM,
        .request = {"GG >> Admob:aoad:LoadRequest_M_Ecpm", E::LoadAppOpenMediumAd},
        .loaded = {"GG >> Admob:aoad:Loaded_M_Ecpm", E::AppOpenAdLoadedMedium},
        .no_inventory = {"GG >> Admob:aoad:NoInventory_M_Ecpm", E::AppOpenAdNoInventoryMedium},
        .show = {"GG >> Admob:aoad:ShowCall_M_Ecpm", E::ShowAppOpenAdMedium},
        .will_display = {"GG >> Admob:aoad:WillDisplay_M_Ecpm"},
        .opened = {"GG >> Admob:aoad:Displayed_M_Ecpm", E::AppOpenAdDisplayedMedium},
        .closed = {"GG >> Admob:aoad:Closed_M_Ecpm", E::AppOpenAdClosed_Medium_ECPM},
        // A failed open reports the close event.
        .failed_to_open = {"GG >> Admob:aoad:FailedToShow_M_Ecpm", E::AppOpenAdClosed_Medium_ECPM},
        // "MApp" and "Mapp" in the direct lines: the system's own text, kept as it is.
        .own = {.loaded = &M::appopenMediumECPMLoaded,
                .close_resets = true,
                .load_failed_line = "Failed to load the appOpen_Medium. (reason: {0})",
                .paid_line = "MApp open ad paid {0} {1}.",
                .impression_line = "MApp open ad recorded an impression.",
                .clicked_line = "MApp open ad was clicked.",
                .opened_line = "Displayed Mapp open ad",
                .closed_line = "Closed Mapp open ad",
                .failed_to_open_line = "Failed to present the Mapp ad (reason: {0})",
                .failed_to_open_is_error = false,
                .failed_to_open_uses_message = true},
    },
    {
        .tier = Tier::Low,
        .ad = &M::appOpenAdLow,
        .unit = &AdmobId::ADMOB_APPOPEN_AD_ID_LOW_ECPM,
        .next_event = nullptr,
        .next = Tier::Low,
        .request_removes = nullptr,
        .request = {"GG >> Admob:aoad:LoadRequest_L_Ecpm", E::LoadAppOpenLowAd},
        .loaded = {"GG >> Admob:aoad:Loaded_L_Ecpm", E::AppOpenAdLoadedLow},
        .no_inventory = {"GG >> Admob:aoad:NoInventory_L_Ecpm", E::AppOpenAdNoInventorylow},
        .show = {"GG >> Admob:aoad:ShowCall_L_Ecpm", E::ShowAppOpenAdLow},
        .will_display = {"GG >> Admob:aoad:WillDisplay_L_Ecpm"},
        .opened = {"GG >> Admob:aoad:Displayed_L_Ecpm", E::AppOpenAdDisplayedLow},
        .closed = {"GG >> Admob:aoad:Closed_L_Ecpm", E::AppOpenAdClosed_Low_ECPM},
        // A failed open reports the close event.
        .failed_to_open = {"GG >> Admob:aoad:FailedToShow_L_Ecpm", E::AppOpenAdClosed_Low_ECPM},
        // "LApp" and "Lapp" in the direct lines, no "ad" in the failed-to-open one: the system's
        // own text, kept as it is.
        .own = {.loaded = &M::appopenLowECPMLoaded,
                .close_resets = true,
                .load_failed_line = "Failed to load the appOpen_Low. (reason: {0})",
                .paid_line = "LApp open ad paid {0} {1}.",
                .impression_line = "LApp open ad recorded an impression.",
                .clicked_line = "LApp open ad was clicked.",
                .opened_line = "Displayed Lapp open ad",
                .closed_line = "Closed Lapp open ad",
                .failed_to_open_line = "Failed to present the Lapp (reason: {0})",
                .failed_to_open_is_error = false,
                .failed_to_open_uses_message = true},
    },
}};
// Stops the build if a row is added or moved out of tier order. The check can run at compile time
// because the table is constexpr, so a new column must also accept constant values.
static_assert(rows_in_tier_order(kTiers));

}  // namespace

// The table has static storage, so callers may keep references to its rows, as handlers that run
// long after the load need.
const TierTable<AppOpenTier>& app_open_table() {
  return kTiers;
}

// Works in one pass from left to right. When b is left at its default, "{1}" is replaced by
// nothing; a pattern without placeholders, such as "Closed Mapp open ad", comes back as it was.
// The reserved size covers one use of each placeholder, and a repeated one only makes the string
// grow.
std::string fill_pattern(std::string_view pattern, std::string_view a, std::string_view b) {
  std::string out;
  out.reserve(pattern.size() + a.size() + b.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Position i is below size() here, so compare cannot throw; it shortens the range itself when
    // fewer than three characters are left.
    if (pattern.compare(i, 3, "{0}") == 0) {
      out += a;
      // For "{0}" found at position 18, i becomes 20 here and 21 after the loop's increment, which
      // is the first character after the placeholder.
      i += 2;
    } else if (pattern.compare(i, 3, "{1}") == 0) {
      out += b;
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}
