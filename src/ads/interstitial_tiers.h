#pragma once
// What the interstitial's High, Medium and Low tiers differ in. Every handler of the waterfall is
// written once over one of these rows.
#include <memory>
#include <string>
#include <string_view>

#include "ads/admob_ads_manager.h"
#include "ads/admob_ga_events.h"
#include "ads/tiers.h"

// Whether a step's bookkeeping waits for its tier to be the current one.
enum class TierGuard { kWhenCurrent, kAlways };
// Where the flags go after the close of the current tier's ad.
enum class CloseTo { kThisTier, kStartingTier };

struct InterstitialTier {
  Tier tier;
  std::shared_ptr<adsdk::InterstitialAd> AdmobAdsManager::*ad;
  std::string AdmobId::*unit;
  // The next tier's event: the request adds the load to it; the success, impression and close of
  // this tier remove one entry; a failure raises it after moving the flags to `next`. The Low
  // tier has none: its failure resets to the starting tier and stops the format.
  NextTierEvent* next_event;
  Tier next;

  std::string_view sdk_name;    // "Interstitial_High": the SDK's load result lines
  std::string_view event_name;  // "H_Interstitial": clicked and opened lines

  std::string_view request_line;
  AdmobGAEvents request_event;
  std::string_view loaded_line;
  AdmobGAEvents loaded_event;
  std::string_view no_inventory_line;  // followed by " :: " and the error text
  AdmobGAEvents no_inventory_event;

  std::string_view displayed_line;
  AdmobGAEvents displayed_event;
  TierGuard impression_logs;  // the Low impression logs whatever the flags say

  AdmobGAEvents closed_event;
  std::string_view closed_line;
  CloseTo close_to;
  TierGuard close_loads;  // the Medium and Low closes load even when not current

  std::string_view show_line;
  AdmobGAEvents show_event;
  std::string_view will_display_line;
};

const InterstitialTier& interstitial_tier(Tier tier);
