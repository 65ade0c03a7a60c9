#include "ads/admob_ads_manager.h"

// Placeholder until app-open ads land.
void AdmobAdsManager::LoadAppOpenAd() {}
void AdmobAdsManager::ShowAppOpenAd() {}
void AdmobAdsManager::showLoading() {}
void AdmobAdsManager::HideMediumBannerApOpen() {}
void AdmobAdsManager::on_application_pause(bool) {}
