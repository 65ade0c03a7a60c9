/*
 * Wakes and retires the manager: waking makes it the singleton, picks the ad unit ids and enables
 * a starting tier per format from the settings, and destruction undoes the registration. The
 * process-start reset of class-wide state and the online test are here too.
 */
#include "ads/admob_ads_manager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/reflect.h"

namespace {

void write_test_ids(AdmobId& id) {
  namespace t = test_ad_units;
  // One test unit fills all three tiers of a format, so the tier choice does not change which unit
  // is requested.
  id.ADMOB_APPOPEN_AD_ID_HIGH_ECPM = id.ADMOB_APPOPEN_AD_ID_MEDIUM_ECPM =
      id.ADMOB_APPOPEN_AD_ID_LOW_ECPM = t::kAppOpen;
  id.ADMOB_BANNER_AD_ID_HIGH__ECPM = id.ADMOB_BANNER_AD_ID_MEDIUM__ECPM =
      id.ADMOB_BANNER_AD_ID_LOW__ECPM = t::kBanner;
  id.ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM = id.ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM =
      id.ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM = t::kBanner;
  id.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM = id.ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM =
      id.ADMOB_INTERTITIAL_AD_ID_LOW_ECPM = t::kInterstitial;
  id.ADMOB_REWARDED_AD_ID_High_ECPM = id.ADMOB_REWARDED_AD_ID_Medium_ECPM =
      id.ADMOB_REWARDED_AD_ID_Low_ECPM = t::kRewarded;
  id.ADMOB_REWARDED_INTERSTITIAL_AD_ID_High_ECPM =
      id.ADMOB_REWARDED_INTERSTITIAL_AD_ID_Medium_ECPM =
          id.ADMOB_REWARDED_INTERSTITIAL_AD_ID_Low_ECPM = t::kRewardedInterstitial;
  id.ADMOB_APP_ID = t::kAppId;
}

}  // namespace

AdmobAdsManager::AdmobAdsManager() = default;
AdmobAdsManager::~AdmobAdsManager() = default;

void AdmobAdsManager::Logging::Log(const std::string& message) {
  engine::Log::info(message);
}

// The list macro expands to one reset per class-wide entry, so a field added there is restored
// without touching this body.
void AdmobAdsManager::restore_statics() {
  MediationHandler::restore_statics();
  ADMOB_ADS_MANAGER_CLASS_WIDE(TG_CLASS_WIDE_RESTORE)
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
  // Video, small banner and smart banner groups are not touched here and keep the flags they had.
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
  // A manager that woke later may already own the pointer, and it must not be cleared by an older
  // one going away.
  if (instance == this) instance = nullptr;
}

bool AdmobAdsManager::online() const {
  const auto r = engine().app().reachability();
  return r == engine::Reachability::kCarrierData || r == engine::Reachability::kLocalAreaNetwork;
}

std::string_view ad_type_name(AdmobAdsManager::AdType t) {
  // Any value other than NoAd reads as "Ad".
  return t == AdmobAdsManager::AdType::NoAd ? "NoAd" : "Ad";
}

std::optional<AdmobAdsManager::AdType> engine::EnumText<AdmobAdsManager::AdType>::from(
    std::string_view s) {
  if (s == "NoAd" || s == "0") return AdmobAdsManager::AdType::NoAd;
  if (s == "Ad" || s == "1") return AdmobAdsManager::AdType::Ad;
  return std::nullopt;
}
