#pragma once
// The tier tables of the rewarded video and the rewarded interstitial, and what the two formats
// differ in. Every load, show, callback and reward handler of both formats is written once over
// these rows (rewarded.cpp).
#include <string_view>

#include "ads/tier_row.h"

struct RewardedColumns {
  // The rewarded interstitial's ready switch of this tier; none on the rewarded video.
  bool AdmobAdsManager::*ready_switch = nullptr;
  std::string_view granted_line = {};  // written on every reward the SDK delivers
  // The tier's entry goes before the caller's callback runs (else after its event).
  bool reward_removes_first = false;
  // After the reward: back to the starting tier, or this tier enabled again.
  bool reward_resets = true;
  // The next ad is requested right after the reward.
  bool reward_loads = false;
  // A show that finds nothing showable requests a load.
  bool unshowable_loads = false;
};

// The closed step serves the failed-to-open handler too: a failed open counts as a close.
template <class AdT>
using RewardedTier = TierRow<AdT, RewardedColumns>;

enum class RewardedReadiness {
  kCurrentTier,      // the current tier's ad can be shown
  kFirstSwitchedOn,  // the first tier with an ad and its ready switch on; the flags are not read
};

template <class AdT>
struct RewardedFormat {
  TierFlags (*flags)();
  AdLoadingStatus* status;
  AdmobAdsManager::Operation operation;
  // The format's own load: the entry its next-tier events carry.
  void (AdmobAdsManager::*load)();
  // Set by the Low tier's failure and stopping the loads for the run; none: nothing latches.
  bool AdmobAdsManager::*failure_latch;
  // `AdTypes` NoAd blocks the loads and the shows.
  bool obeys_ad_types;
  // The show does nothing before the SDK is ready.
  bool show_needs_init;
  RewardedReadiness readiness;
  TierTable<RewardedTier<AdT>> tiers;
};

const RewardedFormat<adsdk::RewardedAd>& rewarded_video_format();
const RewardedFormat<adsdk::RewardedInterstitialAd>& rewarded_interstitial_format();
