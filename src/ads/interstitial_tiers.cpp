#include "ads/interstitial_tiers.h"

#include <array>

namespace {

using M = AdmobAdsManager;
using E = AdmobGAEvents;

using G = TierGuard;

// One row per tier, its fields grouped by step: slot, unit, next tier; names; request, loaded,
// no inventory; impression; close; show. The Medium and Low show lines are spelled "Ecmp".
const std::array<InterstitialTier, 3> kTiers = {{
    {Tier::High, &M::interstitial, &AdmobId::ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM,
     &M::mediumECPM, Tier::Medium,
     "Interstitial_High", "H_Interstitial",
     "GG >> Admob:iad:LoadRequest_H_Ecpm", E::LoadInterstitialHighAd,
     "GG >> Admob:iad:Loaded_H_Ecpm", E::InterstitialAdLoadedHigh,
     "GG >> Admob:iad:NoInventory_H_Ecpm", E::InterstitialAdNoInventoryHigh,
     "GG >> Admob:iad:Displayed_H_Ecpm", E::InterstitialAdDisplayedHigh, G::kWhenCurrent,
     E::InterstitialAdClosed_High_ECPM, "GG >> Admob:iad:Closed_H_Ecpm",
     CloseTo::kThisTier, G::kWhenCurrent,
     "GG >> Admob:iad:ShowCall_H_Ecpm", E::ShowInterstitialAdHigh,
     "GG >> Admob:iad:WillDisplay"},
    {Tier::Medium, &M::interstitial2, &AdmobId::ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM,
     &M::lowEcpm, Tier::Low,
     "Interstitial_Medium", "M_Interstitial",
     "GG >> Admob:iad:LoadRequest_M_Ecpm", E::LoadInterstitialMediumAd,
     "GG >> Admob:iad:Loaded_M_Ecpm", E::InterstitialAdLoadedMedium,
     "GG >> Admob:iad:NoInventory_M_Ecpm", E::InterstitialAdNoInventoryMedium,
     "GG >> Admob:iad:Displayed_M_Ecpm", E::InterstitialAdDisplayedMedium, G::kWhenCurrent,
     E::InterstitialAdClosed_Medium_ECPM, "GG >> Admob:iad:Closed_M_Ecpm",
     CloseTo::kStartingTier, G::kAlways,
     "GG >> Admob:iad:ShowCall_M_Ecmp", E::ShowInterstitialAdMedium,
     "GG >> Admob:iad:WillDisplay_M_Ecpm"},
    {Tier::Low, &M::interstitial3, &AdmobId::ADMOB_INTERTITIAL_AD_ID_LOW_ECPM,
     nullptr, Tier::Low,
     "Interstitial_Low", "L_Interstitial",
     "GG >> Admob:iad:LoadRequest_L_Ecpm", E::LoadInterstitialLowAd,
     "GG >> Admob:iad:Loaded_L_Ecpm", E::InterstitialAdLoadedLow,
     "GG >> Admob:iad:NoInventory_L_Ecpm", E::InterstitialAdNoInventorylow,
     "GG >> Admob:iad:Displayed_L_Ecpm", E::InterstitialAdDisplayedLow, G::kAlways,
     E::InterstitialAdClosed_Low_ECPM, "GG >> Admob:iad:Closed_L_Ecpm",
     CloseTo::kStartingTier, G::kAlways,
     "GG >> Admob:iad:ShowCall_L_Ecmp", E::ShowInterstitialAdLow,
     "GG >> Admob:iad:WillDisplay"},
}};

}  // namespace

const InterstitialTier& interstitial_tier(Tier tier) {
  return kTiers[static_cast<std::size_t>(tier)];
}
