#pragma once
// The menu's calls into the ad layer. They go to the long-lived manager when there is one and
// read no result; without a manager (a scene run on its own) there is simply no ad.
#include "ads/admob_ads_manager.h"

namespace menu_ads {

inline void show_small_banner() {
  if (AdmobAdsManager* m = AdmobAdsManager::instance)
    m->ShowSmallBanner(adsdk::AdPosition::kTopRight);
}
inline void show_large_banner() {
  if (AdmobAdsManager* m = AdmobAdsManager::instance) m->ShowBottomRightLargeBanner();
}
inline void hide_large_banner() {
  if (AdmobAdsManager* m = AdmobAdsManager::instance) m->HideBottomRightLargeBanner();
}
inline void show_interstitial() {
  if (AdmobAdsManager* m = AdmobAdsManager::instance) m->ShowInterstitial();
}
inline void level_pause() {
  if (AdmobAdsManager* m = AdmobAdsManager::instance) m->LevelPause();
}

}  // namespace menu_ads
