#include "ads/admob_ads_manager.h"

// The game says what happened; each hook forwards to one contract operation of the singleton.

void AdmobAdsManager::LevelComplete() {
  if (instance) instance->ShowInterstitial();
}
void AdmobAdsManager::LevelFail() {
  if (instance) instance->ShowInterstitial();
}
void AdmobAdsManager::LevelPause() {
  if (instance) instance->ShowInterstitial();
}
void AdmobAdsManager::LevelPlay() {
  if (instance) instance->ShowInterstitial();
}
void AdmobAdsManager::ShowBottomRightLargeBanner() {
  if (instance) instance->ShowMbanner(adsdk::AdPosition::kBottomRight);
}
void AdmobAdsManager::HideBottomRightLargeBanner() {
  if (instance) instance->hideMediumBanner();
}
void AdmobAdsManager::ShowBottomLeftLargeBanner() {
  if (instance) instance->ShowMbanner(adsdk::AdPosition::kBottomLeft);
}
void AdmobAdsManager::HideBottomLeftLargeBanner() {
  if (instance) instance->hideMediumBanner();
}
void AdmobAdsManager::ShowTopAdaptiveBanner() {
  if (instance) instance->showSAdaptiveBanner(adsdk::AdPosition::kTop);
}
void AdmobAdsManager::HideTopAdaptiveBanner() {
  if (instance) instance->HideSmallAdaptiveBanner();
}
// Acts on this object, not on the singleton.
void AdmobAdsManager::RemoveAllAds() {
  hideMediumBanner();
  hideSmallBanner();
}
