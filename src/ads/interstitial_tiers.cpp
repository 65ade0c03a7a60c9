/*
 * Holds the three interstitial rows, High, Medium and Low, that the waterfall's handlers read
 * instead of branching on the tier. A row gives the manager's ad slot, the unit id, the log lines
 * with their analytics events, and where a failure leads. When High fails while current, the flags
 * move to Medium and mediumECPM is raised; Medium hands over to Low through lowEcpm in the same
 * way. Low has no event, so its failure resets the flags to the starting tier and latches
 * isInterstitialADFailed, which blocks further requests.
 */
#include "ads/interstitial_tiers.h"

namespace {

using M = AdmobAdsManager;
using E = AdmobGAEvents;

// The own columns decide what a late callback may do. If High's ad closes after the flags moved to
// Medium, the closed event is reported but no load follows; a late Medium or Low close still calls
// LoadInterstitial. Low's impression logs always, since ShowInterstitialM can show its ad while
// another tier is current.
constexpr TierTable<InterstitialTier> kTiers = {{
    {
        .tier = Tier::High,
        .ad = &M::interstitial,
        .unit = &AdmobId::ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM,
        .next_event = &M::mediumECPM,
        .next = Tier::Medium,
        .sdk_name = "Interstitial_High",
        .request = {"GG >> Admob:iad:LoadRequest_H_Ecpm", E::LoadInterstitialHighAd},
        .loaded = {"GG >> Admob:iad:Loaded_H_Ecpm", E::InterstitialAdLoadedHigh},
        .no_inventory = {"GG >> Admob:iad:NoInventory_H_Ecpm", E::InterstitialAdNoInventoryHigh},
        .show = {"GG >> Admob:iad:ShowCall_H_Ecpm", E::ShowInterstitialAdHigh},
        // No tier suffix: the system's own line, kept as it is.
        .will_display = {"GG >> Admob:iad:WillDisplay"},
        .impression = {"GG >> Admob:iad:Displayed_H_Ecpm", E::InterstitialAdDisplayedHigh},
        .closed = {"GG >> Admob:iad:Closed_H_Ecpm", E::InterstitialAdClosed_High_ECPM},
        .own = {.clicked_line = "H_Interstitial ad was clicked.",
                .opened_line = "H_Interstitial ad full screen content opened.",
                .impression_logs = TierGuard::kWhenCurrent,
                .close_to = CloseTo::kThisTier,
                .close_loads = TierGuard::kWhenCurrent},
    },
    {
        .tier = Tier::Medium,
        .ad = &M::interstitial2,
        .unit = &AdmobId::ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM,
        .next_event = &M::lowEcpm,
        .next = Tier::Low,
        .sdk_name = "Interstitial_Medium",
        .request = {"GG >> Admob:iad:LoadRequest_M_Ecpm", E::LoadInterstitialMediumAd},
        .loaded = {"GG >> Admob:iad:Loaded_M_Ecpm", E::InterstitialAdLoadedMedium},
        .no_inventory = {"GG >> Admob:iad:NoInventory_M_Ecpm", E::InterstitialAdNoInventoryMedium},
        // "Ecmp": the system's own text, kept as it is.
        .show = {"GG >> Admob:iad:ShowCall_M_Ecmp", E::ShowInterstitialAdMedium},
        .will_display = {"GG >> Admob:iad:WillDisplay_M_Ecpm"},
        .impression = {"GG >> Admob:iad:Displayed_M_Ecpm", E::InterstitialAdDisplayedMedium},
        .closed = {"GG >> Admob:iad:Closed_M_Ecpm", E::InterstitialAdClosed_Medium_ECPM},
        .own = {.clicked_line = "M_Interstitial ad was clicked.",
                .opened_line = "M_Interstitial ad full screen content opened.",
                .impression_logs = TierGuard::kWhenCurrent,
                .close_to = CloseTo::kStartingTier,
                .close_loads = TierGuard::kAlways},
    },
    {
        .tier = Tier::Low,
        .ad = &M::interstitial3,
        .unit = &AdmobId::ADMOB_INTERTITIAL_AD_ID_LOW_ECPM,
        .next_event = nullptr,
        .next = Tier::Low,
        .sdk_name = "Interstitial_Low",
        .request = {"GG >> Admob:iad:LoadRequest_L_Ecpm", E::LoadInterstitialLowAd},
        .loaded = {"GG >> Admob:iad:Loaded_L_Ecpm", E::InterstitialAdLoadedLow},
        .no_inventory = {"GG >> Admob:iad:NoInventory_L_Ecpm", E::InterstitialAdNoInventorylow},
        // "Ecmp": the system's own text, kept as it is.
        .show = {"GG >> Admob:iad:ShowCall_L_Ecmp", E::ShowInterstitialAdLow},
        // No tier suffix: the system's own line, kept as it is.
        .will_display = {"GG >> Admob:iad:WillDisplay"},
        .impression = {"GG >> Admob:iad:Displayed_L_Ecpm", E::InterstitialAdDisplayedLow},
        .closed = {"GG >> Admob:iad:Closed_L_Ecpm", E::InterstitialAdClosed_Low_ECPM},
        .own = {.clicked_line = "L_Interstitial ad was clicked.",
                .opened_line = "L_Interstitial ad full screen content opened.",
                .impression_logs = TierGuard::kAlways,
                .close_to = CloseTo::kStartingTier,
                .close_loads = TierGuard::kAlways},
    },
}};
// Stops the build if the rows fall out of tier order, before a lookup by tier can pick the wrong
// one.
static_assert(rows_in_tier_order(kTiers));

}  // namespace

// Returns the table itself, not a copy: SDK callbacks keep references to its rows until an ad
// loads or closes, so the rows must outlive them.
const TierTable<InterstitialTier>& interstitial_table() {
  return kTiers;
}
