/*
 * Each call forwards to the ads manager's shared instance, looked up afresh every time, and does
 * nothing while that pointer is null.
 */
#include "gameplay/ad_calls.h"

#include "ads/admob_ads_manager.h"

namespace ad_calls {

void show_interstitial() {
  if (AdmobAdsManager::instance) AdmobAdsManager::instance->ShowInterstitial();
}

void show_large_banner() {
  if (AdmobAdsManager::instance) AdmobAdsManager::instance->ShowBottomRightLargeBanner();
}

void hide_large_banner() {
  if (AdmobAdsManager::instance) AdmobAdsManager::instance->HideBottomRightLargeBanner();
}

}  // namespace ad_calls
