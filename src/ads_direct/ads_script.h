#pragma once
// The direct ad controller: one ad unit per format, ten banner slots at fixed screen positions and
// its own full-screen ads. Configured only by settings; no game code calls it.
#include <memory>
#include <string>

#include "adsdk/banner_view.h"
#include "adsdk/full_screen_ad.h"
#include "engine/class_wide.h"
#include "engine/component.h"
#include "engine/liveness.h"

namespace adsdk {
class Simulator;
}

// X(kind, type, name, value at process start), see engine/class_wide.h.
#define ADS_SCRIPT_CLASS_WIDE(X) X(hidden, AdsScript*, instance, nullptr)

class AdsScript : public engine::Component {
 public:
  ADS_SCRIPT_CLASS_WIDE(TG_CLASS_WIDE_DECLARE)

  bool isTest = false;
  bool EnableADs = false;
  bool Req_TopLeftBanner = false;
  bool Req_TopRightBanner = false;
  bool Req_TopRightLargeBanner = false;
  bool Req_TopCenterBanner = false;
  bool Req_BottomLeftBanner = false;
  bool Req_BottomLeftLargeBanner = false;
  bool Req_BottomRightBanner = false;
  bool Req_BottomRightLargeBanner = false;
  bool Req_BottomCenterBanner = false;
  bool Req_TopLeftLargeBanner = false;
  bool Req_RewardedVideo = false;
  bool Req_RewardedInterstitial = false;

 private:
  std::string BannerId, InterstitialID, RewardedId, RewardedInterstitialID;

 public:
  std::string MainBannerId, MainInterstitialID, MainRewardedId, MainRewardedInterstitialID;

 private:
  std::shared_ptr<adsdk::BannerView> TopLeftBanner, TopRightBanner, TopRightLargeBanner,
      TopCenterBanner, BottomLeftBanner, BottomLeftLargeBanner, BottomRightBanner,
      BottomRightLargeBanner, BottomCenterBanner, TopLeftLargeBanner;
  std::shared_ptr<adsdk::InterstitialAd> Interstitial;
  std::shared_ptr<adsdk::RewardedAd> rewardedAd;
  std::shared_ptr<adsdk::RewardedInterstitialAd> _rewardedInterstitialAd;

 public:
  bool MainBigBanner = true;
  int RewardNumer = 0;

  std::string_view class_name() const override { return "AdsScript"; }
  void reflect(engine::Reflector& r) override;
  static void restore_statics();
  void set_sdk(adsdk::Simulator* sdk) { sdk_ = sdk; }

  // Start-up runs when the object is created.
  void awake() override;
  void on_destroy() override;
  void LoadAllAds();
  void RemoveAllAds();

  void RequestTopLeftBanner();
  void RequestTopRightBanner();
  void RequestTopCenterBanner();
  void RequestBottomLeftBanner();
  void RequestBottomRightBanner();
  void RequestBottomCenterBanner();
  void RequestTopLeftLargeBanner();
  void RequestTopRightLargeBanner();
  void RequestBottomLeftLargeBanner();
  void RequestBottomRightLargeBanner();
  void ShowTopLeftBanner();
  void ShowTopRighttBanner();
  void ShowTopCentertBanner();
  void ShowBottomLeftBanner();
  void ShowBottomRighttBanner();
  void ShowBottomCentertBanner();
  void ShowTopLeftLargeBanner();
  void ShowTopRightLargeBanner();
  void ShowBottomLeftLargeBanner();
  void ShowBottomRightLargeBanner();
  void HideTopLeftBanner();
  void HideTopRightBanner();
  void HideTopCenterBanner();
  void HideBottomLeftBanner();
  void HideBottomRightBanner();
  void HideBottomCenterBanner();
  void HideTopLeftLargeBanner();
  void HideTopRightLargeBanner();
  void HideBottomLeftLargeBanner();
  void HideBottomRightLargeBanner();

  void RequestInterstitial();
  void RequestRewardedVideo();
  void RequestRewardedInterstitial();
  void ShowInterstitial();
  void LevelComplete();
  void LevelPause();
  void LevelFail();
  void DestroyInterstitial();
  void ShowRewardedVideo(int num);
  void ShowRewardedInterstitial();

 protected:
  void RegisterEventHandlers(const std::shared_ptr<adsdk::RewardedInterstitialAd>& ad);

 private:
  struct Slot;
  static const Slot kSlots[10];
  void request_slot(const Slot& s);
  void show_slot(const Slot& s);
  void hide_slot(const Slot& s);
  // Ads count as removed only when "RemoveAds" is exactly 1.
  bool ads_removed() const;

  adsdk::Simulator* sdk_ = nullptr;
  // Ended when the object is destroyed: every SDK callback of this controller is wrapped by
  // engine::while_alive(alive_, ...), so a late one does nothing.
  engine::Liveness alive_;
};
