#pragma once
// The ad unit identifiers of every format and tier, in their fixed order.
#include <string>

namespace engine {
class Reflector;
}

// The ads service's public test ad units, built in. Both ad controllers ask them when their test
// switch is on, the tiered one with the same unit for each tier of a format.
namespace test_ad_units {
inline constexpr char kAppId[] = "ca-app-pub-3940256099942544~3347511713";
inline constexpr char kAppOpen[] = "ca-app-pub-3940256099942544/9257395921";
inline constexpr char kBanner[] = "ca-app-pub-3940256099942544/6300978111";
inline constexpr char kInterstitial[] = "ca-app-pub-3940256099942544/1033173712";
inline constexpr char kRewarded[] = "ca-app-pub-3940256099942544/5224354917";
inline constexpr char kRewardedInterstitial[] = "ca-app-pub-3940256099942544/5354046379";
}  // namespace test_ad_units

struct AdmobId {
  std::string ADMOB_APP_ID;
  std::string ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM;
  std::string ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM;
  std::string ADMOB_INTERTITIAL_AD_ID_LOW_ECPM;
  std::string ADMOB_VIDEO_AD_ID_HIGH_ECPM;
  std::string ADMOB_VIDEO_AD_ID_MEDIUM_ECPM;
  std::string ADMOB_VIDEO_AD_ID_LOW_ECPM;
  std::string ADMOB_BANNER_AD_ID_HIGH__ECPM;
  std::string ADMOB_BANNER_AD_ID_MEDIUM__ECPM;
  std::string ADMOB_BANNER_AD_ID_LOW__ECPM;
  std::string ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM;
  std::string ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM;
  std::string ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM;
  std::string ADMOB_REWARDED_AD_ID_High_ECPM;
  std::string ADMOB_REWARDED_AD_ID_Medium_ECPM;
  std::string ADMOB_REWARDED_AD_ID_Low_ECPM;
  std::string ADMOB_REWARDED_INTERSTITIAL_AD_ID_High_ECPM;
  std::string ADMOB_REWARDED_INTERSTITIAL_AD_ID_Medium_ECPM;
  std::string ADMOB_REWARDED_INTERSTITIAL_AD_ID_Low_ECPM;
  std::string ADMOB_APPOPEN_AD_ID_HIGH_ECPM;
  std::string ADMOB_APPOPEN_AD_ID_MEDIUM_ECPM;
  std::string ADMOB_APPOPEN_AD_ID_LOW_ECPM;

  void reflect(engine::Reflector& r);
};
