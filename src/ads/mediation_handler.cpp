#include "ads/mediation_handler.h"

AdLoadingStatus MediationHandler::iAdStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::smallBannerStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::smallAdaptiveBannerStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::smallSmartBannerStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::mediumBannerStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::vAdStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::rAdStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::riAdStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::aoAdStatus = AdLoadingStatus::NotLoaded;

void MediationHandler::restore_statics() {
  for (AdLoadingStatus* s : {&iAdStatus, &smallBannerStatus, &smallAdaptiveBannerStatus,
                             &smallSmartBannerStatus, &mediumBannerStatus, &vAdStatus, &rAdStatus,
                             &riAdStatus, &aoAdStatus})
    *s = AdLoadingStatus::NotLoaded;
}

void MediationHandler::showRewardedVideoAd(RewardUserDelegate _delegate) {
  if (IsRewardedInterstitialAdReady()) {
    ShowRewardedInterstitialAd(std::move(_delegate));
  } else if (IsRewardedAdReady()) {
    ShowRewardedVideo(std::move(_delegate));
    LoadRewardedInterstitial();
  } else {
    LoadRewardedInterstitial();
    LoadRewardedVideo();
  }
}
