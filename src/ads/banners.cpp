#include "ads/admob_ads_manager.h"

// Placeholder until the banner waterfalls land.
bool AdmobAdsManager::IsMediumBannerReady() { return false; }
bool AdmobAdsManager::IsSmallBannerReady() { return false; }
bool AdmobAdsManager::IsSmallAdaptiveBannerReady() { return false; }
bool AdmobAdsManager::IsSmallSmartBannerReady() { return false; }
void AdmobAdsManager::LoadSmallBanner() {}
void AdmobAdsManager::LoadMediumBanner() {}
void AdmobAdsManager::LoadSmallAdaptiveBanner() {}
void AdmobAdsManager::ShowSmallBanner(adsdk::AdPosition) {}
void AdmobAdsManager::ShowSmallAdaptiveBanner(adsdk::AdPosition) {}
void AdmobAdsManager::ShowMediumBanner(adsdk::AdPosition) {}
void AdmobAdsManager::HideSmallBannerEvent() {}
void AdmobAdsManager::HideSmallAdaptiveBannerEvent() {}
void AdmobAdsManager::HideSmallSmartBannerEvent() {}
void AdmobAdsManager::HideMediumBannerEvent() {}
