#include "ads/game_ads.h"

#include "ads/admob_ads_manager.h"

namespace game_ads {

void show_small_banner() {
  if (AdmobAdsManager* m = AdmobAdsManager::instance) m->ShowSmallBanner(adsdk::AdPosition::kTopRight);
}
void show_large_banner() {
  if (AdmobAdsManager* m = AdmobAdsManager::instance) m->ShowBottomRightLargeBanner();
}
void hide_large_banner() {
  if (AdmobAdsManager* m = AdmobAdsManager::instance) m->HideBottomRightLargeBanner();
}
void show_interstitial() {
  if (AdmobAdsManager* m = AdmobAdsManager::instance) m->ShowInterstitial();
}
void level_pause() {
  if (AdmobAdsManager* m = AdmobAdsManager::instance) m->LevelPause();
}

}  // namespace game_ads
