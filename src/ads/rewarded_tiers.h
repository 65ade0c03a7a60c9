#pragma once
// What the rewarded video's and the rewarded interstitial's High, Medium and Low tiers differ in,
// and what the two formats differ in. Every load, show, callback and reward handler of both
// formats is written once over these rows.
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "ads/admob_ads_manager.h"
#include "ads/admob_ga_events.h"
#include "ads/tiers.h"

template <class AdT>
struct RewardedTier {
  Tier tier;
  std::shared_ptr<AdT> AdmobAdsManager::*ad;
  std::string AdmobId::*unit;
  // The rewarded interstitial's ready switch of this tier; none on the rewarded video.
  bool AdmobAdsManager::*ready_switch;

  // The next tier's event: this tier's request adds the load to it; the loaded, impression,
  // closed, failed-to-open and reward handlers of this tier remove one entry; a failure enables
  // `next` and raises it. None on Low, whose failure resets to the starting tier.
  NextTierEvent* next_event;
  Tier next;
  // The event from which this tier's request removes one entry.
  NextTierEvent* request_removes;

  std::string_view sdk_name;      // "RewardVideo_High_ECPM": the SDK's load result lines
  std::string_view granted_line;  // written on every reward the SDK delivers

  std::string_view request_line;
  AdmobGAEvents request_event;
  std::string_view loaded_line;
  AdmobGAEvents loaded_event;
  std::string_view no_inventory_line;  // followed by " :: " and the error text
  AdmobGAEvents no_inventory_event;
  std::string_view show_line;
  AdmobGAEvents show_event;
  std::string_view will_display_line;
  std::string_view displayed_line;
  AdmobGAEvents displayed_event;
  // The closed and the failed-to-open handlers.
  std::string_view closed_line;
  AdmobGAEvents closed_event;
  std::string_view give_reward_line;
  AdmobGAEvents reward_event;

  // The tier's entry goes before the caller's callback runs (else after its event).
  bool reward_removes_first;
  // After the reward: back to the starting tier, or this tier enabled again.
  bool reward_resets;
  // The next ad is requested right after the reward.
  bool reward_loads;
  // A show that finds nothing showable requests a load.
  bool unshowable_loads;
};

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
  std::array<RewardedTier<AdT>, 3> tiers;

  const RewardedTier<AdT>& tier(Tier t) const { return tiers[static_cast<std::size_t>(t)]; }
};

const RewardedFormat<adsdk::RewardedAd>& rewarded_video_format();
const RewardedFormat<adsdk::RewardedInterstitialAd>& rewarded_interstitial_format();
