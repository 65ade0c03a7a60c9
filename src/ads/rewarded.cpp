#include "ads/admob_ads_manager.h"

// Placeholder until the rewarded formats land.
bool AdmobAdsManager::IsRewardedAdReady() { return false; }
bool AdmobAdsManager::IsRewardedInterstitialAdReady() { return false; }
void AdmobAdsManager::LoadRewardedVideo() {}
void AdmobAdsManager::LoadRewardedInterstitial() {}
void AdmobAdsManager::ShowRewardedVideo(RewardUserDelegate) {}
void AdmobAdsManager::ShowRewardedInterstitialAd(RewardUserDelegate) {}
void AdmobAdsManager::ShowBothRewardedVideoAd(RewardUserDelegate) {}
