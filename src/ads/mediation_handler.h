#pragma once
// The ad contract every scene calls through: 29 operations in fixed slot order, seven
// forwarding operations, and one load status per ad format.
#include <functional>

#include "ads/ad_loading_status.h"
#include "adsdk/ad_position.h"
#include "engine/class_wide.h"
#include "engine/component.h"

// One load status per ad format, each spelled once: X(kind, type, name, value at process start),
// see engine/class_wide.h.
#define MEDIATION_HANDLER_CLASS_WIDE(X)                                            \
  X(field, AdLoadingStatus, iAdStatus, AdLoadingStatus::NotLoaded)                 \
  X(field, AdLoadingStatus, smallBannerStatus, AdLoadingStatus::NotLoaded)         \
  X(field, AdLoadingStatus, smallAdaptiveBannerStatus, AdLoadingStatus::NotLoaded) \
  X(field, AdLoadingStatus, smallSmartBannerStatus, AdLoadingStatus::NotLoaded)    \
  X(field, AdLoadingStatus, mediumBannerStatus, AdLoadingStatus::NotLoaded)        \
  X(field, AdLoadingStatus, vAdStatus, AdLoadingStatus::NotLoaded)                 \
  X(field, AdLoadingStatus, rAdStatus, AdLoadingStatus::NotLoaded)                 \
  X(field, AdLoadingStatus, riAdStatus, AdLoadingStatus::NotLoaded)                \
  X(field, AdLoadingStatus, aoAdStatus, AdLoadingStatus::NotLoaded)

class MediationHandler : public engine::Component {
 public:
  // Called once when the user has earned a reward.
  using RewardUserDelegate = std::function<void()>;

  MEDIATION_HANDLER_CLASS_WIDE(TG_CLASS_WIDE_DECLARE)

  /* 1 */ virtual bool IsRewardedAdReady() = 0;
  /* 2 */ virtual bool IsRewardedInterstitialAdReady() = 0;
  /* 3 */ virtual bool IsMediumBannerReady() = 0;
  /* 4 */ virtual bool IsSmallBannerReady() = 0;
  /* 5 */ virtual bool IsSmallAdaptiveBannerReady() = 0;
  /* 6 */ virtual bool IsSmallSmartBannerReady() = 0;
  /* 7 */ virtual bool IsVideoAdReady() = 0;
  /* 8 */ virtual bool IsInterstitialAdReady() = 0;
  /* 9 */ virtual void LoadSmallBanner() = 0;
  /* 10 */ virtual void LoadMediumBanner() = 0;
  /* 11 */ virtual void LoadSmallAdaptiveBanner() = 0;
  /* 12 */ virtual void LoadInterstitial() = 0;
  /* 13 */ virtual void LoadVideo() = 0;
  /* 14 */ virtual void LoadRewardedVideo() = 0;
  /* 15 */ virtual void LoadRewardedInterstitial() = 0;
  /* 16 */ virtual void LoadAppOpenAd() = 0;
  /* 17 */ virtual void ShowInterstitial() = 0;
  /* 18 */ virtual void ShowVideo() = 0;
  /* 19 */ virtual void ShowSmallBanner(adsdk::AdPosition position) = 0;
  /* 20 */ virtual void ShowSmallAdaptiveBanner(adsdk::AdPosition position) = 0;
  /* 21 */ virtual void ShowMediumBanner(adsdk::AdPosition position) = 0;
  /* 22 */ virtual void HideSmallBannerEvent() = 0;
  /* 23 */ virtual void HideSmallAdaptiveBannerEvent() = 0;
  /* 24 */ virtual void HideSmallSmartBannerEvent() = 0;
  /* 25 */ virtual void HideMediumBannerEvent() = 0;
  /* 26 */ virtual void ShowRewardedVideo(RewardUserDelegate _delegate) = 0;
  /* 27 */ virtual void ShowRewardedInterstitialAd(RewardUserDelegate _delegate) = 0;
  /* 28 */ virtual void ShowAppOpenAd() = 0;
  /* 29 */ virtual void showLoading() = 0;

  void ShowSbanner(adsdk::AdPosition position) { ShowSmallBanner(position); }
  void showSAdaptiveBanner(adsdk::AdPosition position) { ShowSmallAdaptiveBanner(position); }
  void ShowMbanner(adsdk::AdPosition position) { ShowMediumBanner(position); }
  void hideSmallBanner() { HideSmallBannerEvent(); }
  void HideSmallAdaptiveBanner() { HideSmallAdaptiveBannerEvent(); }
  void hideMediumBanner() { HideMediumBannerEvent(); }
  // Prefers a rewarded interstitial, else a rewarded video; with neither ready, requests both.
  void showRewardedVideoAd(RewardUserDelegate _delegate);

  static void restore_statics();
  // The statuses by name, for the scenario runner (listed after the manager's own fields).
  static void reflect_static(engine::Reflector& r);
};
