#include "ads/admob_ads_manager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/reflect.h"

AdmobAdsManager::RewardUserDelegate AdmobAdsManager::NotifyReward;
NextTierEvent AdmobAdsManager::mediumECPM, AdmobAdsManager::lowEcpm;
bool AdmobAdsManager::Interstitial_High = true, AdmobAdsManager::Interstitial_Medium = false,
     AdmobAdsManager::Interstitial_Low = false;
NextTierEvent AdmobAdsManager::videomediumEcpm, AdmobAdsManager::videoLowEcpm;
bool AdmobAdsManager::Video_High_Ecpm = true, AdmobAdsManager::Video_Medium_Ecpm = false,
     AdmobAdsManager::Video_Low_Ecpm = false;
NextTierEvent AdmobAdsManager::SmallBannerLowEcpm, AdmobAdsManager::SmallBannerMediumECPM;
bool AdmobAdsManager::SmallBanner_High_Ecpm = true, AdmobAdsManager::SmallBanner_Medium_Ecpm = false,
     AdmobAdsManager::SmallBanner_LowEcpm = false;
NextTierEvent AdmobAdsManager::SmallAdaptivebannerMediumEcpm, AdmobAdsManager::SmallAdaptivebannerLowEcpm;
bool AdmobAdsManager::smallAdaptiveBanner_High_Ecpm = true,
     AdmobAdsManager::SmallAdaptiveBanner_Medium_Ecpm = false,
     AdmobAdsManager::SmallAdaptiveBanner_Low_Ecpm = false;
NextTierEvent AdmobAdsManager::SmallsmartBannermediumEcpm, AdmobAdsManager::SmallsmartBannerLowEcpm;
bool AdmobAdsManager::SmallSmartBanner_High_Ecpm = true, AdmobAdsManager::SmallSmartBanner_Medium_Ecpm = false,
     AdmobAdsManager::SmallSmartBanner_Low_Ecpm = false;
NextTierEvent AdmobAdsManager::MediumbannerLowEcpm, AdmobAdsManager::MediumbannerMediumEcpm;
bool AdmobAdsManager::MediumBanner_High_Ecpm = true, AdmobAdsManager::MediumBanner_Medium_Ecpm = false,
     AdmobAdsManager::MediumBanner_Low_Ecpm = false;
NextTierEvent AdmobAdsManager::RewardVideoMediumECPM, AdmobAdsManager::RewardVideoLowECPM;
bool AdmobAdsManager::RewardVideo_High_ECPM = true, AdmobAdsManager::RewardVideo_Medium_Ecpm = false,
     AdmobAdsManager::RewardVideo_Low_Ecpm = false;
NextTierEvent AdmobAdsManager::RewardInterstitialMediumECPM, AdmobAdsManager::RewardInterstitialLowECPM;
bool AdmobAdsManager::RewardInterstitial_High_ECPM = true,
     AdmobAdsManager::RewardInterstitial_Medium_Ecpm = false,
     AdmobAdsManager::RewardInterstitial_Low_Ecpm = false;
NextTierEvent AdmobAdsManager::appOpenMediumECPM, AdmobAdsManager::appOpenLowECPM;
bool AdmobAdsManager::appOpen_High = true, AdmobAdsManager::appOpen_Medium = false,
     AdmobAdsManager::appOpen_Low = false;
bool AdmobAdsManager::isSmallBannerLoaded = false;
bool AdmobAdsManager::isMediumBannerLoaded = false;
AdmobAdsManager* AdmobAdsManager::instance = nullptr;

namespace {

NextTierEvent* const kAllEvents[] = {
    &AdmobAdsManager::mediumECPM,
    &AdmobAdsManager::lowEcpm,
    &AdmobAdsManager::videomediumEcpm,
    &AdmobAdsManager::videoLowEcpm,
    &AdmobAdsManager::SmallBannerLowEcpm,
    &AdmobAdsManager::SmallBannerMediumECPM,
    &AdmobAdsManager::SmallAdaptivebannerMediumEcpm,
    &AdmobAdsManager::SmallAdaptivebannerLowEcpm,
    &AdmobAdsManager::SmallsmartBannermediumEcpm,
    &AdmobAdsManager::SmallsmartBannerLowEcpm,
    &AdmobAdsManager::MediumbannerLowEcpm,
    &AdmobAdsManager::MediumbannerMediumEcpm,
    &AdmobAdsManager::RewardVideoMediumECPM,
    &AdmobAdsManager::RewardVideoLowECPM,
    &AdmobAdsManager::RewardInterstitialMediumECPM,
    &AdmobAdsManager::RewardInterstitialLowECPM,
    &AdmobAdsManager::appOpenMediumECPM,
    &AdmobAdsManager::appOpenLowECPM,
};

void write_test_ids(AdmobId& id) {
  const std::string app_open = "ca-app-pub-3940256099942544/9257395921";
  const std::string banner = "ca-app-pub-3940256099942544/6300978111";
  const std::string inter = "ca-app-pub-3940256099942544/1033173712";
  const std::string rewarded = "ca-app-pub-3940256099942544/5224354917";
  const std::string rewarded_inter = "ca-app-pub-3940256099942544/5354046379";
  id.ADMOB_APPOPEN_AD_ID_HIGH_ECPM = id.ADMOB_APPOPEN_AD_ID_MEDIUM_ECPM = id.ADMOB_APPOPEN_AD_ID_LOW_ECPM = app_open;
  id.ADMOB_BANNER_AD_ID_HIGH__ECPM = id.ADMOB_BANNER_AD_ID_MEDIUM__ECPM = id.ADMOB_BANNER_AD_ID_LOW__ECPM = banner;
  id.ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM = id.ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM =
      id.ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM = banner;
  id.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM = id.ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM =
      id.ADMOB_INTERTITIAL_AD_ID_LOW_ECPM = inter;
  id.ADMOB_REWARDED_AD_ID_High_ECPM = id.ADMOB_REWARDED_AD_ID_Medium_ECPM = id.ADMOB_REWARDED_AD_ID_Low_ECPM =
      rewarded;
  id.ADMOB_REWARDED_INTERSTITIAL_AD_ID_High_ECPM = id.ADMOB_REWARDED_INTERSTITIAL_AD_ID_Medium_ECPM =
      id.ADMOB_REWARDED_INTERSTITIAL_AD_ID_Low_ECPM = rewarded_inter;
  id.ADMOB_APP_ID = "ca-app-pub-3940256099942544~3347511713";
}

}  // namespace

AdmobAdsManager::AdmobAdsManager() = default;
AdmobAdsManager::~AdmobAdsManager() = default;

void AdmobAdsManager::Logging::Log(const std::string& message) { engine::Log::info(message); }

void AdmobAdsManager::restore_statics() {
  MediationHandler::restore_statics();
  NotifyReward = nullptr;
  for (NextTierEvent* e : kAllEvents) e->clear();
  for (TierFlags f : {interstitial_tiers(), video_tiers(), small_banner_tiers(), adaptive_banner_tiers(),
                      smart_banner_tiers(), medium_banner_tiers(), rewarded_video_tiers(),
                      rewarded_interstitial_tiers(), app_open_tiers()})
    f.enable(Tier::High);
  isSmallBannerLoaded = false;
  isMediumBannerLoaded = false;
  instance = nullptr;
}

void AdmobAdsManager::awake() {
  instance = this;
  game_object().dont_destroy_on_load();
  if (enableTestAds) {
    write_test_ids(TestAdmob_ID);
    ADMOB_ID = TestAdmob_ID;
  } else {
    ADMOB_ID = AndroidAdmob_ID;
  }
  interstitial_tiers().enable(interstitial_start());
  const Tier full = full_screen_start();
  app_open_tiers().enable(full);
  rewarded_interstitial_tiers().enable(full);
  rewarded_video_tiers().enable(full);
  const Tier banner = banner_start();
  adaptive_banner_tiers().enable(banner);
  medium_banner_tiers().enable(banner);
}

void AdmobAdsManager::on_destroy() {
  alive_.end();
  if (instance == this) instance = nullptr;
}

bool AdmobAdsManager::online() const {
  const auto r = engine().app().reachability();
  return r == engine::Reachability::kCarrierData || r == engine::Reachability::kLocalAreaNetwork;
}

std::string_view ad_type_name(AdmobAdsManager::AdType t) {
  return t == AdmobAdsManager::AdType::NoAd ? "NoAd" : "Ad";
}

std::optional<AdmobAdsManager::AdType> engine::EnumText<AdmobAdsManager::AdType>::from(std::string_view s) {
  if (s == "NoAd" || s == "0") return AdmobAdsManager::AdType::NoAd;
  if (s == "Ad" || s == "1") return AdmobAdsManager::AdType::Ad;
  return std::nullopt;
}
