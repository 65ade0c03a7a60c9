#include "ads/admob_ads_manager.h"

#include <stdexcept>

// Placeholder until the interstitial waterfall lands: nothing is loaded or shown.
bool AdmobAdsManager::IsInterstitialAdReady() { return false; }
void AdmobAdsManager::LoadInterstitial() {}
void AdmobAdsManager::ShowInterstitial() {}
void AdmobAdsManager::ShowInterstitialM() {}
void AdmobAdsManager::RequestLowInterstitial() {}
bool AdmobAdsManager::IsVideoAdReady() { return false; }
void AdmobAdsManager::ShowVideo() {}
void AdmobAdsManager::LoadVideo() { throw std::logic_error("LoadVideo is not implemented"); }
