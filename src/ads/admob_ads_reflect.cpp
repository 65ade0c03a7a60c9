/*
 * Publishes the manager to the scenario runner: data members under their own names, id sets as
 * nested records, and operations as small lambdas that forward to the object's methods. The
 * instance version ends by calling the static one, which expands the class-wide list and then adds
 * the base class's statics, so that part can also be had without an object. The strings are what
 * scenarios type, so renaming one breaks the scripts that use it.
 */
#include "ads/ad_position_text.h"
#include "ads/admob_ads_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/reflect.h"

// Every field and operation a scenario can name, in declaration order.

namespace {

// A next-tier event reads as the number of entries it holds.
engine::FieldAccess event_field(const NextTierEvent& e) {
  // Only the getter is filled in, since a count cannot be turned back into callbacks.
  engine::FieldAccess a;
  // The event is captured by reference, so each read gives the current count: 0 after a restore, 2
  // once two entries are waiting. The event must outlive the accessor, which holds for the
  // class-wide events passed in here.
  a.get = [&e] { return std::to_string(e.size()); };
  return a;
}

}  // namespace

void AdmobAdsManager::reflect(engine::Reflector& r) {
  r.field("enableTestAds", enableTestAds);
  r.field("rewardedInterstitialLoaded", rewardedInterstitialLoaded);
  r.field("LogTest", LogTest);
  r.field("Show_MediumBanner", Show_MediumBanner);
  r.field("Medium_BottomLeft", Medium_BottomLeft);
  r.field("Medium_BottomRight", Medium_BottomRight);
  // The six settings from here on decide the starting tiers that awake enables. Setting one after
  // awake changes what the start methods return, but does not by itself move a tier flag that is
  // already up.
  r.field("TwoIds_Setting", TwoIds_Setting);
  r.field("OneIds_Setting", OneIds_Setting);
  r.field("TwoIdsBanner_Setting", TwoIdsBanner_Setting);
  r.field("OneIdsBanner_Setting", OneIdsBanner_Setting);
  r.field("TwoIds_Interstitial_Setting", TwoIds_Interstitial_Setting);
  r.field("OneIds_Interstitial_Setting", OneIds_Interstitial_Setting);
  r.field("IsBanner", IsBanner);
  r.record("AndroidAdmob_ID", [this](engine::Reflector& s) { AndroidAdmob_ID.reflect(s); });
  r.record("IosAndroid_ID", [this](engine::Reflector& s) { IosAndroid_ID.reflect(s); });
  r.record("TestAdmob_ID", [this](engine::Reflector& s) { TestAdmob_ID.reflect(s); });
  // awake fills this by copying one of the sets above, so editing a source set afterwards leaves
  // the ids in use as they were.
  r.record("ADMOB_ID", [this](engine::Reflector& s) { ADMOB_ID.reflect(s); });
  r.field("rewardedInterstitialHighECPMLoaded", rewardedInterstitialHighECPMLoaded);
  r.field("rewardedInterstitialMediumECPMLoaded", rewardedInterstitialMediumECPMLoaded);
  r.field("rewardedInterstitialLowECPMLoaded", rewardedInterstitialLowECPMLoaded);
  // Private in the class, yet reachable by scenarios because this is a member function.
  r.field("isShowingAppOpenAd", isShowingAppOpenAd);
  r.field("CPValue", CPValue);
  r.field("canShowAppOpen", canShowAppOpen);
  r.field("appopenHighECPMLoaded", appopenHighECPMLoaded);
  r.field("appopenMediumECPMLoaded", appopenMediumECPMLoaded);
  r.field("appopenLowECPMLoaded", appopenLowECPMLoaded);
  r.field("isSmallAdaptiveBannerLoaded", isSmallAdaptiveBannerLoaded);
  r.field("isSmallSmartBannerLoaded", isSmallSmartBannerLoaded);
  r.field("isAdmobInitialized", isAdmobInitialized);
  r.field("firstTime", firstTime);
  r.field("isSmallBannerFailed", isSmallBannerFailed);
  r.field("isMediumBannerFailed", isMediumBannerFailed);
  r.field("isInterstitialADFailed", isInterstitialADFailed);
  r.field("isRewardedAdFailed", isRewardedAdFailed);
  r.field("Loading", Loading);
  r.field("ForeGroundedAD", ForeGroundedAD);
  r.field("isInternetAvailable", isInternetAvailable);
  r.field("AdTypes", AdTypes);
  r.field("sdk_entry_name", sdk_entry_name);
  r.field("consent_debug_geography", consent_debug_geography);
  r.field("consent_test_device_id", consent_test_device_id);
  // Each lambda holds a plain this pointer, so the registered operations must not be run after the
  // manager is destroyed.
  r.op("Init", [this] { Init(); });
  // The readiness queries return their bool, so a scenario gets the answer and not just the call.
  r.op("IsInterstitialAdReady", [this] { return IsInterstitialAdReady(); });
  r.op("LoadInterstitial", [this] { LoadInterstitial(); });
  r.op("ShowInterstitial", [this] { ShowInterstitial(); });
  r.op("ShowInterstitialM", [this] { ShowInterstitialM(); });
  r.op("RequestLowInterstitial", [this] { RequestLowInterstitial(); });
  r.op("IsVideoAdReady", [this] { return IsVideoAdReady(); });
  r.op("ShowVideo", [this] { ShowVideo(); });
  r.op("IsRewardedAdReady", [this] { return IsRewardedAdReady(); });
  r.op("IsRewardedInterstitialAdReady", [this] { return IsRewardedInterstitialAdReady(); });
  r.op("LoadRewardedVideo", [this] { LoadRewardedVideo(); });
  r.op("LoadRewardedInterstitial", [this] { LoadRewardedInterstitial(); });
  r.op("IsMediumBannerReady", [this] { return IsMediumBannerReady(); });
  r.op("IsSmallBannerReady", [this] { return IsSmallBannerReady(); });
  r.op("IsSmallAdaptiveBannerReady", [this] { return IsSmallAdaptiveBannerReady(); });
  r.op("IsSmallSmartBannerReady", [this] { return IsSmallSmartBannerReady(); });
  r.op("LoadSmallBanner", [this] { LoadSmallBanner(); });
  r.op("LoadMediumBanner", [this] { LoadMediumBanner(); });
  r.op("LoadSmallAdaptiveBanner", [this] { LoadSmallAdaptiveBanner(); });
  r.op("HideSmallBannerEvent", [this] { HideSmallBannerEvent(); });
  r.op("HideSmallAdaptiveBannerEvent", [this] { HideSmallAdaptiveBannerEvent(); });
  r.op("HideSmallSmartBannerEvent", [this] { HideSmallSmartBannerEvent(); });
  r.op("HideMediumBannerEvent", [this] { HideMediumBannerEvent(); });
  r.op("LoadAppOpenAd", [this] { LoadAppOpenAd(); });
  r.op("ShowAppOpenAd", [this] { ShowAppOpenAd(); });
  r.op("showLoading", [this] { showLoading(); });
  r.op("HideMediumBannerApOpen", [this] { HideMediumBannerApOpen(); });
  r.op("LevelComplete", [this] { LevelComplete(); });
  r.op("LevelFail", [this] { LevelFail(); });
  r.op("LevelPause", [this] { LevelPause(); });
  r.op("LevelPlay", [this] { LevelPlay(); });
  r.op("ShowBottomRightLargeBanner", [this] { ShowBottomRightLargeBanner(); });
  r.op("HideBottomRightLargeBanner", [this] { HideBottomRightLargeBanner(); });
  r.op("ShowBottomLeftLargeBanner", [this] { ShowBottomLeftLargeBanner(); });
  r.op("HideBottomLeftLargeBanner", [this] { HideBottomLeftLargeBanner(); });
  r.op("ShowTopAdaptiveBanner", [this] { ShowTopAdaptiveBanner(); });
  r.op("HideTopAdaptiveBanner", [this] { HideTopAdaptiveBanner(); });
  r.op("RemoveAllAds", [this] { RemoveAllAds(); });
  // This operation and the two after it come from the base class, and differ from the similarly
  // named Event versions above.
  r.op("hideSmallBanner", [this] { hideSmallBanner(); });
  r.op("HideSmallAdaptiveBanner", [this] { HideSmallAdaptiveBanner(); });
  r.op("hideMediumBanner", [this] { hideMediumBanner(); });
  // LoadVideo throws by contract. Catching here turns that into a log line, so a scenario that
  // calls it carries on with its next step.
  r.op("LoadVideo", [this] {
    try {
      LoadVideo();
    } catch (const std::exception& e) {
      engine::Log::info(std::string("LoadVideo: ") + e.what());
    }
  });
  // Position arguments rely on the text conversion from ad_position_text.h, which is why that
  // header is included.
  r.op("ShowSmallBanner", [this](adsdk::AdPosition p) { ShowSmallBanner(p); });
  r.op("ShowSmallAdaptiveBanner", [this](adsdk::AdPosition p) { ShowSmallAdaptiveBanner(p); });
  r.op("ShowMediumBanner", [this](adsdk::AdPosition p) { ShowMediumBanner(p); });
  r.op("ShowSbanner", [this](adsdk::AdPosition p) { ShowSbanner(p); });
  r.op("showSAdaptiveBanner", [this](adsdk::AdPosition p) { showSAdaptiveBanner(p); });
  r.op("ShowMbanner", [this](adsdk::AdPosition p) { ShowMbanner(p); });
  // The callback is taken by value and moved on, so the reward delegate gets it without an extra
  // copy.
  r.op("ShowRewardedVideo", [this](engine::Callback cb) { ShowRewardedVideo(std::move(cb)); });
  r.op("ShowRewardedInterstitialAd",
       [this](engine::Callback cb) { ShowRewardedInterstitialAd(std::move(cb)); });
  r.op("ShowBothRewardedVideoAd",
       [this](engine::Callback cb) { ShowBothRewardedVideoAd(std::move(cb)); });
  r.op("showRewardedVideoAd", [this](engine::Callback cb) { showRewardedVideoAd(std::move(cb)); });
  // Class-wide entries come last, after everything that belongs to the instance.
  reflect_static(r);
}

void AdmobAdsManager::reflect_static(engine::Reflector& r) {
  // The event kind expands to code that names r and event_field directly, so the parameter must
  // keep the name r and the helper must be visible above.
  ADMOB_ADS_MANAGER_CLASS_WIDE(TG_CLASS_WIDE_REFLECT)
  MediationHandler::reflect_static(r);
}

void AdmobAdsManager::Logging::reflect_static(engine::Reflector& r) {
  r.op("Log", [](std::string message) { Log(message); });
}
