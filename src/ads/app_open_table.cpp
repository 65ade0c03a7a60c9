/*
 * Supplies the per-tier rows that shared app-open code reads instead of branching on the tier, and
 * the helper that fills in their message patterns. A row refers to manager members through
 * pointers to members, so the table itself holds no ad and no flag; a caller pairs a row with a
 * manager object to reach them. The rows also chain the tiers: High leads to Medium, Medium to
 * Low, and Low ends the chain. Texts with {0} or {1} have to pass through fill_pattern before they
 * are written.
 */
#include "ads/app_open_format.h"

using Manager = AdmobAdsManager;
using Ev = AdmobGAEvents;

// Returns a reference to one shared table, so a row's address stays valid until program exit. High
// differs from the other two in behaviour too: it has no opened event, its close_resets is false,
// and its failed open is marked as an error.
const std::array<Manager::AppOpenFormat::TierRow, 3>& Manager::AppOpenFormat::tiers() {
  // Built on the first call only, and concurrent first callers wait for it. Low has a null
  // next_event and request_empties, so both need a test before use. Its next is Low itself, so
  // next alone does not reveal the end of the chain.
  static const std::array<TierRow, 3> kTiers = {{
      {
          .tier = Tier::High,
          .letter = 'H',
          .slot = &Manager::appOpenAdHigh,
          .loaded = &Manager::appopenHighECPMLoaded,
          .unit = &AdmobId::ADMOB_APPOPEN_AD_ID_HIGH_ECPM,
          .bind = &Manager::RegisterHAppOpenEventHandlers,
          .next_event = &Manager::appOpenMediumECPM,
          .next = Tier::Medium,
          .request_empties = &Manager::appOpenLowECPM,
          .close_resets = false,
          .request = Ev::LoadAppOpenHighAd,
          .loaded_event = Ev::AppOpenAdLoadedHigh,
          .no_inventory = Ev::AppOpenAdNoInventoryHigh,
          .show_call = Ev::ShowAppOpenAdHigh,
          .closed = Ev::AppOpenAdClosed_High_ECPM,
          .opened = std::nullopt,
          .load_failed = "Failed to load the appOpen_High. (reason: {0})",
          .paid = "HApp open ad paid {0} {1}.",
          .impression = "HApp open ad recorded an impression.",
          .clicked = "HApp open ad was clicked.",
          .opened_line = "HApp open ad full screen content opened.",
          .closed_line = "HApp open ad full screen content closed.",
          .failed_to_open = "HApp open ad failed to open full screen content with error : {0}",
          .failed_to_open_is_error = true,
          .failed_to_open_uses_message = false,
      },
      {
          .tier = Tier::Medium,
          .letter = 'M',
          .slot = &Manager::appOpenAdMedium,
          .loaded = &Manager::appopenMediumECPMLoaded,
          .unit = &AdmobId::ADMOB_APPOPEN_AD_ID_MEDIUM_ECPM,
          .bind = &Manager::RegisterMAppOpenEventHandlers,
          .next_event = &Manager::appOpenLowECPM,
          .next = Tier::Low,
          .request_empties = &Manager::appOpenMediumECPM,
          .close_resets = true,
          .request = Ev::LoadAppOpenMediumAd,
          .loaded_event = Ev::AppOpenAdLoadedMedium,
          .no_inventory = Ev::AppOpenAdNoInventoryMedium,
          .show_call = Ev::ShowAppOpenAdMedium,
          .closed = Ev::AppOpenAdClosed_Medium_ECPM,
          .opened = Ev::AppOpenAdDisplayedMedium,
          .load_failed = "Failed to load the appOpen_Medium. (reason: {0})",
          .paid = "MApp open ad paid {0} {1}.",
          .impression = "MApp open ad recorded an impression.",
          .clicked = "MApp open ad was clicked.",
          .opened_line = "Displayed Mapp open ad",
          .closed_line = "Closed Mapp open ad",
          .failed_to_open = "Failed to present the Mapp ad (reason: {0})",
          .failed_to_open_is_error = false,
          .failed_to_open_uses_message = true,
      },
      {
          .tier = Tier::Low,
          .letter = 'L',
          .slot = &Manager::appOpenAdLow,
          .loaded = &Manager::appopenLowECPMLoaded,
          .unit = &AdmobId::ADMOB_APPOPEN_AD_ID_LOW_ECPM,
          .bind = &Manager::RegisterSAppOpenEventHandlers,
          .next_event = nullptr,
          .next = Tier::Low,
          .request_empties = nullptr,
          .close_resets = true,
          .request = Ev::LoadAppOpenLowAd,
          .loaded_event = Ev::AppOpenAdLoadedLow,
          .no_inventory = Ev::AppOpenAdNoInventorylow,
          .show_call = Ev::ShowAppOpenAdLow,
          .closed = Ev::AppOpenAdClosed_Low_ECPM,
          .opened = Ev::AppOpenAdDisplayedLow,
          .load_failed = "Failed to load the appOpen_Low. (reason: {0})",
          .paid = "LApp open ad paid {0} {1}.",
          .impression = "LApp open ad recorded an impression.",
          .clicked = "LApp open ad was clicked.",
          .opened_line = "Displayed Lapp open ad",
          .closed_line = "Closed Lapp open ad",
          .failed_to_open = "Failed to present the Lapp (reason: {0})",
          .failed_to_open_is_error = false,
          .failed_to_open_uses_message = true,
      },
  }};
  return kTiers;
}

// With a = "5" and b = "USD", "HApp open ad paid {0} {1}." becomes "HApp open ad paid 5 USD.".
// Inserted text is not scanned again, so an error text that contains "{1}" comes out unchanged.
std::string fill_pattern(std::string_view pattern, std::string_view a, std::string_view b) {
  std::string out;
  out.reserve(pattern.size() + a.size() + b.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Near the end compare sees fewer than three characters and simply reports a difference, so a
    // cut-off "{0" is copied as plain text.
    if (pattern.compare(i, 3, "{0}") == 0) {
      out += a;
      // Two more characters are skipped here and the loop's ++i takes the third.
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
