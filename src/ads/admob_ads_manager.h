#pragma once
// The one long-lived ad manager: the implementation of the ad contract, with every format's
// ad objects, tier flags, next-tier events and switches. Its operations are split by concern
// over several source files (start-up, interstitial, rewarded, banners, app-open, hooks); each
// file's handlers are written once over a tier descriptor of that format.
#include <memory>
#include <string>

#include "ads/admob_id.h"
#include "ads/mediation_handler.h"
#include "ads/tiers.h"
#include "adsdk/banner_view.h"
#include "adsdk/consent.h"
#include "adsdk/full_screen_ad.h"
#include "engine/application.h"
#include "engine/class_wide.h"
#include "engine/liveness.h"

namespace adsdk {
class Simulator;
}  // namespace adsdk

namespace engine {
class GameObject;
}

// The manager's class-wide fields, each spelled once: X(kind, type, name, value at process
// start), see engine/class_wide.h. Per format, its two next-tier events and its three tier flags
// (High first, and true), in the order the scenario runner lists them. Beside `field` and
// `hidden`, the manager's own kind `event`: a next-tier event is emptied on restore and reads as
// the number of entries it holds.
#define ADMOB_ADS_MANAGER_CLASS_WIDE(X)                      \
  X(hidden, RewardUserDelegate, NotifyReward, nullptr)       \
  X(event, NextTierEvent, mediumECPM, {})                    \
  X(event, NextTierEvent, lowEcpm, {})                       \
  X(field, bool, Interstitial_High, true)                    \
  X(field, bool, Interstitial_Medium, false)                 \
  X(field, bool, Interstitial_Low, false)                    \
  X(event, NextTierEvent, videomediumEcpm, {})               \
  X(event, NextTierEvent, videoLowEcpm, {})                  \
  X(field, bool, Video_High_Ecpm, true)                      \
  X(field, bool, Video_Medium_Ecpm, false)                   \
  X(field, bool, Video_Low_Ecpm, false)                      \
  X(event, NextTierEvent, SmallBannerLowEcpm, {})            \
  X(event, NextTierEvent, SmallBannerMediumECPM, {})         \
  X(field, bool, SmallBanner_High_Ecpm, true)                \
  X(field, bool, SmallBanner_Medium_Ecpm, false)             \
  X(field, bool, SmallBanner_LowEcpm, false)                 \
  X(event, NextTierEvent, SmallAdaptivebannerMediumEcpm, {}) \
  X(event, NextTierEvent, SmallAdaptivebannerLowEcpm, {})    \
  X(field, bool, smallAdaptiveBanner_High_Ecpm, true)        \
  X(field, bool, SmallAdaptiveBanner_Medium_Ecpm, false)     \
  X(field, bool, SmallAdaptiveBanner_Low_Ecpm, false)        \
  X(event, NextTierEvent, SmallsmartBannermediumEcpm, {})    \
  X(event, NextTierEvent, SmallsmartBannerLowEcpm, {})       \
  X(field, bool, SmallSmartBanner_High_Ecpm, true)           \
  X(field, bool, SmallSmartBanner_Medium_Ecpm, false)        \
  X(field, bool, SmallSmartBanner_Low_Ecpm, false)           \
  X(event, NextTierEvent, MediumbannerLowEcpm, {})           \
  X(event, NextTierEvent, MediumbannerMediumEcpm, {})        \
  X(field, bool, MediumBanner_High_Ecpm, true)               \
  X(field, bool, MediumBanner_Medium_Ecpm, false)            \
  X(field, bool, MediumBanner_Low_Ecpm, false)               \
  X(event, NextTierEvent, RewardVideoMediumECPM, {})         \
  X(event, NextTierEvent, RewardVideoLowECPM, {})            \
  X(field, bool, RewardVideo_High_ECPM, true)                \
  X(field, bool, RewardVideo_Medium_Ecpm, false)             \
  X(field, bool, RewardVideo_Low_Ecpm, false)                \
  X(event, NextTierEvent, RewardInterstitialMediumECPM, {})  \
  X(event, NextTierEvent, RewardInterstitialLowECPM, {})     \
  X(field, bool, RewardInterstitial_High_ECPM, true)         \
  X(field, bool, RewardInterstitial_Medium_Ecpm, false)      \
  X(field, bool, RewardInterstitial_Low_Ecpm, false)         \
  X(event, NextTierEvent, appOpenMediumECPM, {})             \
  X(event, NextTierEvent, appOpenLowECPM, {})                \
  X(field, bool, appOpen_High, true)                         \
  X(field, bool, appOpen_Medium, false)                      \
  X(field, bool, appOpen_Low, false)                         \
  X(field, bool, isSmallBannerLoaded, false)                 \
  X(field, bool, isMediumBannerLoaded, false)                \
  X(hidden, AdmobAdsManager*, instance, nullptr)
#define TG_CLASS_WIDE_RESTORE_event(name, ...) name.clear();
#define TG_CLASS_WIDE_REFLECT_event(name) r.add_field(#name, event_field(name));

class AdmobAdsManager : public MediationHandler {
 public:
  enum class AdType { NoAd = 0, Ad = 1 };

  // The message writer: "GG >> Admob:..." lines, always written.
  struct Logging {
    static void Log(const std::string& message);
    // `call AdmobAdsManager.Logging.Log TEXT` reaches it by this name.
    static void reflect_static(engine::Reflector& r);
  };

  // Callback types of the next-tier events, one per event.
  using MediumECPM = std::function<void()>;
  using LowECPM = std::function<void()>;
  using VideoMediumECPM = std::function<void()>;
  using VideoLowECPM = std::function<void()>;
  using SmallBannerMediumEcpm = std::function<void()>;
  using SmallBannerLowECPM = std::function<void()>;
  using SmallAdaptiveBannerMediumECPM = std::function<void()>;
  using SmallAdaptiveBannerLowECPM = std::function<void()>;
  using SmallSmartBannerMediumECPM = std::function<void()>;
  using SmallSmartBannerLowECPM = std::function<void()>;
  using MediumBannerMediumECPM = std::function<void()>;
  using MediumBannerLowECPM = std::function<void()>;
  using RewardVideoMediumEcpm = std::function<void()>;
  using RewardVideoLowEcpm = std::function<void()>;
  using RewardInterstitialMediumEcpm = std::function<void()>;
  using RewardInterstitialLowEcpm = std::function<void()>;
  using AppOpenMediumECPM = std::function<void()>;
  using AppOpenLowECPM = std::function<void()>;

  AdmobAdsManager();
  ~AdmobAdsManager() override;

  ADMOB_ADS_MANAGER_CLASS_WIDE(TG_CLASS_WIDE_DECLARE)

  std::string_view class_name() const override { return "AdmobAdsManager"; }
  void reflect(engine::Reflector& r) override;
  static void reflect_static(engine::Reflector& r);
  // The class-wide values of a freshly started process (tier flags, loaded marks, statuses,
  // events, the reward callback, the singleton).
  static void restore_statics();

  // The ads SDK this manager talks to; set by the scene that holds the manager.
  void set_sdk(adsdk::Simulator* sdk) { sdk_ = sdk; }
  adsdk::Simulator* sdk() const { return sdk_; }
  // The SDK's own entry name in the adapter map (a setting).
  std::string sdk_entry_name;
  // Consent debug settings.
  std::string consent_debug_geography = "EEA";
  std::string consent_test_device_id;

  // --- Data members, in their declared order (the class-wide ones are in the list above) -------
  bool enableTestAds = false;
  bool rewardedInterstitialLoaded = false;
  bool LogTest = false;
  bool Show_MediumBanner = false;
  bool Medium_BottomLeft = false;
  bool Medium_BottomRight = false;
  bool TwoIds_Setting = false;
  bool OneIds_Setting = false;
  bool TwoIdsBanner_Setting = false;
  bool OneIdsBanner_Setting = false;
  bool TwoIds_Interstitial_Setting = false;
  bool OneIds_Interstitial_Setting = false;
  bool IsBanner = false;
  AdmobId AndroidAdmob_ID;
  AdmobId IosAndroid_ID;
  AdmobId TestAdmob_ID;
  AdmobId ADMOB_ID;
  std::shared_ptr<adsdk::ConsentForm> _consentForm;
  std::shared_ptr<adsdk::InterstitialAd> interstitial, interstitial2, interstitial3;
  std::shared_ptr<adsdk::InterstitialAd> videoAd, videoAd2, videoAd3;
  std::shared_ptr<adsdk::BannerView> SmallBanner_High_ECPM, SmallBanner_Medium_ECPM,
      SmallBanner_Low_ECPM;
  std::shared_ptr<adsdk::BannerView> SmallAdaptiveBannerhighEcpm, SmallAdaptiveBannerMediumEcpm,
      SmallAdaptiveBannerLowEcpm;
  std::shared_ptr<adsdk::BannerView> SmallSmartBannerHighEcpm, SmallSmartBannermediumEcpm,
      SmallSmartBannerLowEcpm;
  std::shared_ptr<adsdk::BannerView> MediumBannerHighEcpm, MediumBannerMediumEcpm,
      MediumBannerLowEcpm;
  std::shared_ptr<adsdk::RewardedAd> rewardBasedVideoHighEcpm, rewardBasedVideoMediumEcpm,
      rewardBasedVideoLowEcpm;
  std::shared_ptr<adsdk::RewardedInterstitialAd> rewardedInterstitialAdHighECPM,
      rewardedInterstitialAdMediumECPM, rewardedInterstitialAdLowECPM;
  bool rewardedInterstitialHighECPMLoaded = false;
  bool rewardedInterstitialMediumECPMLoaded = false;
  bool rewardedInterstitialLowECPMLoaded = false;
  std::shared_ptr<adsdk::AppOpenAd> appOpenAdHigh, appOpenAdLow, appOpenAdMedium;

 private:
  bool isShowingAppOpenAd = false;
  engine::UtcTime AppOpenAdloadTime{};

 public:
  int CPValue = 0;

 private:
  bool canShowAppOpen = true;

 public:
  bool appopenHighECPMLoaded = false;
  bool appopenMediumECPMLoaded = false;
  bool appopenLowECPMLoaded = false;
  bool isSmallAdaptiveBannerLoaded = false;
  bool isSmallSmartBannerLoaded = false;
  bool isAdmobInitialized = false;
  bool firstTime = false;
  bool isSmallBannerFailed = false;
  bool isMediumBannerFailed = false;
  bool isInterstitialADFailed = false;
  bool isRewardedAdFailed = false;
  engine::GameObject* Loading = nullptr;
  bool ForeGroundedAD = false;
  bool isInternetAvailable = false;
  AdType AdTypes = AdType::Ad;

  // --- Lifecycle (admob_ads_manager.cpp, ads_startup.cpp)
  // -----------------------------------------
  void awake() override;
  void start() override;
  void on_destroy() override;
  void on_application_pause(bool paused) override;  // app_open.cpp

  // --- Start-up and consent (ads_startup.cpp) --------------------------------------------------
  void Init();

  // --- Interstitial and video slot (interstitial.cpp) -----------------------------------------
  bool IsInterstitialAdReady() override;
  void LoadInterstitial() override;
  void ShowInterstitial() override;
  void ShowInterstitialM();
  void RequestLowInterstitial();
  bool IsVideoAdReady() override;
  void ShowVideo() override;
  // Not implemented: loads nothing and throws NotImplementedError.
  void LoadVideo() override;

  // --- Rewarded video and rewarded interstitial (rewarded.cpp) ---------------------------------
  bool IsRewardedAdReady() override;
  bool IsRewardedInterstitialAdReady() override;
  void LoadRewardedVideo() override;
  void LoadRewardedInterstitial() override;
  void ShowRewardedVideo(RewardUserDelegate _delegate) override;
  void ShowRewardedInterstitialAd(RewardUserDelegate _delegate) override;
  void ShowBothRewardedVideoAd(RewardUserDelegate _delegate);

  // --- Banners (banners.cpp) -------------------------------------------------------------------
  bool IsMediumBannerReady() override;
  bool IsSmallBannerReady() override;
  bool IsSmallAdaptiveBannerReady() override;
  bool IsSmallSmartBannerReady() override;
  void LoadSmallBanner() override;
  void LoadMediumBanner() override;
  void LoadSmallAdaptiveBanner() override;
  void ShowSmallBanner(adsdk::AdPosition position) override;
  void ShowSmallAdaptiveBanner(adsdk::AdPosition position) override;
  void ShowMediumBanner(adsdk::AdPosition position) override;
  void HideSmallBannerEvent() override;
  void HideSmallAdaptiveBannerEvent() override;
  void HideSmallSmartBannerEvent() override;
  void HideMediumBannerEvent() override;

  // --- App-open (app_open.cpp) -----------------------------------------------------------------
  void LoadAppOpenAd() override;
  void ShowAppOpenAd() override;
  void showLoading() override;
  void HideMediumBannerApOpen();

  // --- Game-facing hooks (hooks.cpp) -----------------------------------------------------------
  void LevelComplete();
  void LevelFail();
  void LevelPause();
  void LevelPlay();
  void ShowBottomRightLargeBanner();
  void HideBottomRightLargeBanner();
  void ShowBottomLeftLargeBanner();
  void HideBottomLeftLargeBanner();
  void ShowTopAdaptiveBanner();
  void HideTopAdaptiveBanner();
  void RemoveAllAds();

  // The device counts as online on carrier data or a local area network (read afresh).
  bool online() const;

  // Operation ids used as the "operation" of next-tier event entries.
  enum Operation : int {
    kOpLoadInterstitial = 1,
    kOpLoadSmallBanner,
    kOpLoadSmallAdaptiveBanner,
    kOpLoadMediumBanner,
    kOpLoadRewardedVideo,
    kOpLoadRewardedInterstitial,
    kOpLoadAppOpenAd,
  };

  // Tier flag groups of each format.
  static TierFlags interstitial_tiers() {
    return {&Interstitial_High, &Interstitial_Medium, &Interstitial_Low};
  }
  static TierFlags video_tiers() { return {&Video_High_Ecpm, &Video_Medium_Ecpm, &Video_Low_Ecpm}; }
  static TierFlags small_banner_tiers() {
    return {&SmallBanner_High_Ecpm, &SmallBanner_Medium_Ecpm, &SmallBanner_LowEcpm};
  }
  static TierFlags adaptive_banner_tiers() {
    return {&smallAdaptiveBanner_High_Ecpm, &SmallAdaptiveBanner_Medium_Ecpm,
            &SmallAdaptiveBanner_Low_Ecpm};
  }
  static TierFlags smart_banner_tiers() {
    return {&SmallSmartBanner_High_Ecpm, &SmallSmartBanner_Medium_Ecpm, &SmallSmartBanner_Low_Ecpm};
  }
  static TierFlags medium_banner_tiers() {
    return {&MediumBanner_High_Ecpm, &MediumBanner_Medium_Ecpm, &MediumBanner_Low_Ecpm};
  }
  static TierFlags rewarded_video_tiers() {
    return {&RewardVideo_High_ECPM, &RewardVideo_Medium_Ecpm, &RewardVideo_Low_Ecpm};
  }
  static TierFlags rewarded_interstitial_tiers() {
    return {&RewardInterstitial_High_ECPM, &RewardInterstitial_Medium_Ecpm,
            &RewardInterstitial_Low_Ecpm};
  }
  static TierFlags app_open_tiers() { return {&appOpen_High, &appOpen_Medium, &appOpen_Low}; }

  // Starting tiers of the three groups, from the settings as they are now.
  Tier interstitial_start() const {
    return starting_tier(OneIds_Interstitial_Setting, TwoIds_Interstitial_Setting);
  }
  Tier full_screen_start() const { return starting_tier(OneIds_Setting, TwoIds_Setting); }
  Tier banner_start() const { return starting_tier(OneIdsBanner_Setting, TwoIdsBanner_Setting); }

 private:
  // Each concern keeps its private operations in its own block below and its tier descriptors
  // and other helpers in its source file.
  // [start-up private]
  void OnConsentInfoUpdated(std::optional<adsdk::FormError> error);
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<adsdk::ConsentForm> form,
                         std::optional<adsdk::FormError> error);
  void LoadForm();
  void OnShowForm(std::optional<adsdk::FormError> error);
  void MediationAdapterConsent(const std::string& AdapterClassname);
  // [interstitial private]
  void RegisterHInterEventHandlers(const std::shared_ptr<adsdk::InterstitialAd>& ad);
  void RegisterMInterEventHandlers(const std::shared_ptr<adsdk::InterstitialAd>& ad);
  void RegisterSInterEventHandlers(const std::shared_ptr<adsdk::InterstitialAd>& ad);
  // [rewarded private]
  // Each attaches its tier's impression, clicked, closed and failed-to-open handlers to the ad.
  void RegisterH_RewardEventHandlers(const std::shared_ptr<adsdk::RewardedAd>& ad);
  void RegisterM_RewardEventHandlers(const std::shared_ptr<adsdk::RewardedAd>& ad);
  void RegisterS_RewardEventHandlers(const std::shared_ptr<adsdk::RewardedAd>& ad);
  void RegisterH_RewardInterEventHandlers(const std::shared_ptr<adsdk::RewardedInterstitialAd>& ad);
  void RegisterM_RewardInterEventHandlers(const std::shared_ptr<adsdk::RewardedInterstitialAd>& ad);
  void RegisterS_RewardInterEventHandlers(const std::shared_ptr<adsdk::RewardedInterstitialAd>& ad);
  // [banners private]
  // Each attaches its tier's loaded, failed, clicked and closed handlers to the tier's view.
  void BindSmallBannerEvents();
  void BindSmallBannerEvents2();
  void BindSmallBannerEvents3();
  void BindSmallAdaptiveBannerEvents();
  void BindSmallAdaptiveBannerEvents2();
  void BindSmallAdaptiveBannerEvents3();
  void BindMediumBannerEvents();
  void BindMediumBannerEvents2();
  void BindMediumBannerEvents3();
  // [app-open private]
  // The current tier's ad exists and was loaded less than 4 hours ago.
  bool IsAppOpenAdAvailable() const;
  void RegisterHAppOpenEventHandlers(const std::shared_ptr<adsdk::AppOpenAd>& ad);
  void RegisterMAppOpenEventHandlers(const std::shared_ptr<adsdk::AppOpenAd>& ad);
  void RegisterSAppOpenEventHandlers(const std::shared_ptr<adsdk::AppOpenAd>& ad);

  struct Startup;
  struct InterstitialFormat;
  struct RewardedFormats;
  struct BannerFormats;
  struct AppOpenFormat;
  friend struct Startup;
  friend struct InterstitialFormat;
  friend struct RewardedFormats;
  friend struct BannerFormats;
  friend struct AppOpenFormat;

  adsdk::Simulator* sdk_ = nullptr;
  // Ended when the object is destroyed: every SDK callback and next-tier entry of this manager is
  // wrapped by engine::while_alive(alive_, ...), so a late one finds nothing to act on.
  engine::Liveness alive_;
};

std::string_view ad_type_name(AdmobAdsManager::AdType t);
template <>
struct engine::EnumText<AdmobAdsManager::AdType> {
  static std::string to(AdmobAdsManager::AdType t) { return std::string(ad_type_name(t)); }
  static std::optional<AdmobAdsManager::AdType> from(std::string_view s);
};
