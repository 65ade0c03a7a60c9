#include "ads/admob_ads_manager.h"

// Placeholder until consent and SDK start-up land.
void AdmobAdsManager::start() {}
void AdmobAdsManager::Init() {}
