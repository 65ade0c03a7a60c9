/*
 * Expands the class-wide status list into its restore and reflect code, and picks which rewarded
 * format to show.
 */
#include "ads/mediation_handler.h"

#include "engine/reflect.h"

void MediationHandler::restore_statics() {
  MEDIATION_HANDLER_CLASS_WIDE(TG_CLASS_WIDE_RESTORE)
}

void MediationHandler::reflect_static(engine::Reflector& r) {
  MEDIATION_HANDLER_CLASS_WIDE(TG_CLASS_WIDE_REFLECT)
}

void MediationHandler::showRewardedVideoAd(RewardUserDelegate _delegate) {
  if (IsRewardedInterstitialAdReady()) {
    ShowRewardedInterstitialAd(std::move(_delegate));
  } else if (IsRewardedAdReady()) {
    ShowRewardedVideo(std::move(_delegate));
    LoadRewardedInterstitial();
  } else {
    // _delegate is dropped here; the caller must ask again once an ad is ready.
    LoadRewardedInterstitial();
    LoadRewardedVideo();
  }
}
