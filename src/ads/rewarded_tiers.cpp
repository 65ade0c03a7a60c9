#include "ads/rewarded_tiers.h"

namespace {

using M = AdmobAdsManager;
using E = AdmobGAEvents;

// The video's Medium and Low closes report their impression again; the High reward goes back to
// the starting tier like the others.
constexpr RewardedFormat<adsdk::RewardedAd> kRewardedVideo{
    .flags = &M::rewarded_video_tiers,
    .status = &M::rAdStatus,
    .operation = M::kOpLoadRewardedVideo,
    .load = &M::LoadRewardedVideo,
    .failure_latch = &M::isRewardedAdFailed,
    .obeys_ad_types = true,
    .show_needs_init = true,
    .readiness = RewardedReadiness::kCurrentTier,
    .tiers = {{
        {
            .tier = Tier::High,
            .ad = &M::rewardBasedVideoHighEcpm,
            .unit = &AdmobId::ADMOB_REWARDED_AD_ID_High_ECPM,
            .next_event = &M::RewardVideoMediumECPM,
            .next = Tier::Medium,
            .request_removes = &M::RewardVideoLowECPM,
            // "ECPM" here and "Ecpm" on the other tiers: the system's own text, kept as it is.
            .sdk_name = "RewardVideo_High_ECPM",
            .request = {"GG >> Admob:rad:LoadRequest_H_Ecpm", E::LoadRewardedAd_H_Ecpm},
            .loaded = {"GG >> Admob:rad:Loaded_H_Ecpm", E::RewardedAdLoaded_H_Ecpm},
            .no_inventory = {"GG >> Admob:rad:NoInventory_H_Ecpm", E::RewardedAdNoInventory_H_ECPM},
            .show = {"GG >> Admob:rad:ShowCall_H_Ecpm", E::ShowRewardedAd_H_Ecpm},
            .will_display = {"GG >> Admob:rad:WillDisplay_H_Ecpm"},
            .impression = {"GG >> Admob:rad:Displayed_H_Ecpm", E::RewardedAdDisplayed_H_Ecpm},
            .closed = {"GG >> Admob:rad:Closed_H_Ecpm", E::RewardedAdClosed_H_ECPM},
            .reward = {"GG >> give reward to user after watching rAd_H_Ecpm",
                       E::RewardedAdReward_H_ECPM},
            .own = {.granted_line = "Rewarded Granted",
                    .reward_removes_first = false,
                    .reward_resets = true,
                    .reward_loads = false,
                    .unshowable_loads = false},
        },
        {
            .tier = Tier::Medium,
            .ad = &M::rewardBasedVideoMediumEcpm,
            .unit = &AdmobId::ADMOB_REWARDED_AD_ID_Medium_ECPM,
            .next_event = &M::RewardVideoLowECPM,
            .next = Tier::Low,
            .request_removes = &M::RewardVideoMediumECPM,
            .sdk_name = "RewardVideo_Medium_Ecpm",
            .request = {"GG >> Admob:rad:LoadRequest_M_Ecpm", E::LoadRewardedAd_M_Ecpm},
            .loaded = {"GG >> Admob:rad:Loaded_M_Ecpm", E::RewardedAdLoaded_M_Ecpm},
            .no_inventory = {"GG >> Admob:rad:NoInventory_M_Ecpm", E::RewardedAdNoInventory_M_ECPM},
            .show = {"GG >> Admob:rad:ShowCall_M_Ecpm", E::ShowRewardedAd_M_Ecpm},
            .will_display = {"GG >> Admob:rad:WillDisplay_M_Ecpm"},
            .impression = {"GG >> Admob:rad:Displayed_M_Ecpm", E::RewardedAdDisplayed_M_Ecpm},
            // A close that reads "Displayed" and reports the impression: the system's own text,
            // kept as it is.
            .closed = {"GG >> Admob:rad:Displayed_M_Ecpm", E::RewardedAdDisplayed_M_Ecpm},
            .reward = {"GG >> give reward to user after watching rAd_M_Ecpm",
                       E::RewardedAdReward_M_ECPM},
            .own = {.granted_line = "Rewarded Granted",
                    .reward_removes_first = true,
                    .reward_resets = true,
                    .reward_loads = false,
                    .unshowable_loads = false},
        },
        {
            .tier = Tier::Low,
            .ad = &M::rewardBasedVideoLowEcpm,
            .unit = &AdmobId::ADMOB_REWARDED_AD_ID_Low_ECPM,
            .next_event = nullptr,
            .next = Tier::Low,
            .request_removes = nullptr,
            .sdk_name = "RewardVideo_Low_Ecpm",
            .request = {"GG >> Admob:rad:LoadRequest_L_Ecpm", E::LoadRewardedAd_L_Ecpm},
            .loaded = {"GG >> Admob:rad:Loaded_L_Ecpm", E::RewardedAdLoaded_L_Ecpm},
            .no_inventory = {"GG >> Admob:rad:NoInventory_L_Ecpm", E::RewardedAdNoInventory_L_ECPM},
            .show = {"GG >> Admob:rad:ShowCall_L_Ecpm", E::ShowRewardedAd_L_Ecpm},
            .will_display = {"GG >> Admob:rad:WillDisplay_L_Ecpm"},
            // Lower-case "ecpm": the system's own text, kept as it is.
            .impression = {"GG >> Admob:rad:Displayed_L_ecpm", E::RewardedAdDisplayed_L_Ecpm},
            // A close that reads "Displayed", lower-case "ecpm", and reports the impression: the
            // system's own text, kept as it is.
            .closed = {"GG >> Admob:rad:Displayed_L_ecpm", E::RewardedAdDisplayed_L_Ecpm},
            .reward = {"GG >> give reward to user after watching rAd_L_Ecpm",
                       E::RewardedAdReward_L_ECPM},
            .own = {.granted_line = "Rewarded Granted",
                    .reward_removes_first = false,
                    .reward_resets = true,
                    .reward_loads = true,
                    .unshowable_loads = true},
        },
    }}};
static_assert(rows_in_tier_order(kRewardedVideo.tiers));

// Every close reports the impression again; a reward reports the show call again; the High
// reward enables High rather than the starting tier; nothing latches.
constexpr RewardedFormat<adsdk::RewardedInterstitialAd> kRewardedInterstitial{
    .flags = &M::rewarded_interstitial_tiers,
    .status = &M::riAdStatus,
    .operation = M::kOpLoadRewardedInterstitial,
    .load = &M::LoadRewardedInterstitial,
    .failure_latch = nullptr,
    .obeys_ad_types = false,
    .show_needs_init = false,
    .readiness = RewardedReadiness::kFirstSwitchedOn,
    .tiers = {{
        {
            .tier = Tier::High,
            .ad = &M::rewardedInterstitialAdHighECPM,
            .unit = &AdmobId::ADMOB_REWARDED_INTERSTITIAL_AD_ID_High_ECPM,
            .next_event = &M::RewardInterstitialMediumECPM,
            .next = Tier::Medium,
            .request_removes = &M::RewardInterstitialLowECPM,
            // "ECPM" here and "Ecpm" on the other tiers: the system's own text, kept as it is.
            .sdk_name = "RewardInterstitial_High_ECPM",
            .request = {"GG >> Admob:riad:LoadRequest_H_Ecpm",
                        E::LoadRewardedInterstitialAd_H_ECPM},
            .loaded = {"GG >> Admob:riad:Loaded_H_Ecpm", E::RewardedInterstitialLoaded_H_Ecpm},
            .no_inventory = {"GG >> Admob:riad:NoInventory_H_Ecpm",
                             E::RewardedInterstitialNoInventory_H_ECPM},
            .show = {"GG >> Admob:riad:ShowCall_H_Ecpm", E::ShowRewardedInterstitialAd_H_ECPM},
            .will_display = {"GG >> Admob:riad:WillDisplay_H_Ecpm"},
            .impression = {"GG >> Admob:riad:Displayed_H_Ecpm",
                           E::RewardedInterstitialAdDisplayed_H_ECPM},
            // A close that reads "Displayed" and reports the impression: the system's own text,
            // kept as it is.
            .closed = {"GG >> Admob:riad:Displayed_H_Ecpm",
                       E::RewardedInterstitialAdDisplayed_H_ECPM},
            // The reward reports the show call's event: the system's own, kept as it is.
            .reward = {"GG >> give reward to user after watching riAd_H_Ecpm",
                       E::ShowRewardedInterstitialAd_H_ECPM},
            .own = {.ready_switch = &M::rewardedInterstitialHighECPMLoaded,
                    .granted_line = "RewardInterstitial_High_ECPM Granted",
                    .reward_removes_first = false,
                    .reward_resets = false,
                    .reward_loads = false,
                    .unshowable_loads = false},
        },
        {
            .tier = Tier::Medium,
            .ad = &M::rewardedInterstitialAdMediumECPM,
            .unit = &AdmobId::ADMOB_REWARDED_INTERSTITIAL_AD_ID_Medium_ECPM,
            .next_event = &M::RewardInterstitialLowECPM,
            .next = Tier::Low,
            .request_removes = &M::RewardInterstitialMediumECPM,
            .sdk_name = "RewardInterstitial_Medium_Ecpm",
            .request = {"GG >> Admob:riad:LoadRequest_M_Ecpm",
                        E::LoadRewardedInterstitialAd_M_ECPM},
            .loaded = {"GG >> Admob:riad:Loaded_M_Ecpm", E::RewardedInterstitialLoaded_M_Ecpm},
            .no_inventory = {"GG >> Admob:riad:NoInventory_M_Ecpm",
                             E::RewardedInterstitialNoInventory_M_ECPM},
            .show = {"GG >> Admob:riad:ShowCall_M_Ecpm", E::ShowRewardedInterstitialAd_M_ECPM},
            .will_display = {"GG >> Admob:riad:WillDisplay_M_Ecpm"},
            .impression = {"GG >> Admob:riad:Displayed_M_Ecpm",
                           E::RewardedInterstitialAdDisplayed_M_ECPM},
            // A close that reads "Displayed" and reports the impression: the system's own text,
            // kept as it is.
            .closed = {"GG >> Admob:riad:Displayed_M_Ecpm",
                       E::RewardedInterstitialAdDisplayed_M_ECPM},
            // The reward reports the show call's event: the system's own, kept as it is.
            .reward = {"GG >> give reward to user after watching riAd_M_Ecpm",
                       E::ShowRewardedInterstitialAd_M_ECPM},
            .own = {.ready_switch = &M::rewardedInterstitialMediumECPMLoaded,
                    .granted_line = "RewardInterstitial_Medium_Ecpm Granted",
                    .reward_removes_first = true,
                    .reward_resets = true,
                    .reward_loads = false,
                    .unshowable_loads = false},
        },
        {
            .tier = Tier::Low,
            .ad = &M::rewardedInterstitialAdLowECPM,
            .unit = &AdmobId::ADMOB_REWARDED_INTERSTITIAL_AD_ID_Low_ECPM,
            .next_event = nullptr,
            .next = Tier::Low,
            .request_removes = nullptr,
            .sdk_name = "RewardInterstitial_Low_Ecpm",
            .request = {"GG >> Admob:riad:LoadRequest_L_Ecpm",
                        E::LoadRewardedInterstitialAd_L_ECPM},
            .loaded = {"GG >> Admob:riad:Loaded_L_Ecpm", E::RewardedInterstitialLoaded_L_Ecpm},
            .no_inventory = {"GG >> Admob:riad:NoInventory_L_Ecpm",
                             E::RewardedInterstitialNoInventory_L_ECPM},
            .show = {"GG >> Admob:riad:ShowCall_L_Ecpm", E::ShowRewardedInterstitialAd_L_ECPM},
            .will_display = {"GG >> Admob:riad:WillDisplay_L_Ecpm"},
            .impression = {"GG >> Admob:riad:Displayed_L_Ecpm",
                           E::RewardedInterstitialAdDisplayed_L_ECPM},
            // A close that reads "Displayed" and reports the impression: the system's own text,
            // kept as it is.
            .closed = {"GG >> Admob:riad:Displayed_L_Ecpm",
                       E::RewardedInterstitialAdDisplayed_L_ECPM},
            // The reward reports the show call's event: the system's own, kept as it is.
            .reward = {"GG >> give reward to user after watching riAd_L_Ecpm",
                       E::ShowRewardedInterstitialAd_L_ECPM},
            .own = {.ready_switch = &M::rewardedInterstitialLowECPMLoaded,
                    .granted_line = "RewardInterstitial_Low_Ecpm Granted",
                    .reward_removes_first = false,
                    .reward_resets = true,
                    .reward_loads = false,
                    .unshowable_loads = false},
        },
    }}};
static_assert(rows_in_tier_order(kRewardedInterstitial.tiers));

}  // namespace

const RewardedFormat<adsdk::RewardedAd>& rewarded_video_format() {
  return kRewardedVideo;
}
const RewardedFormat<adsdk::RewardedInterstitialAd>& rewarded_interstitial_format() {
  return kRewardedInterstitial;
}
