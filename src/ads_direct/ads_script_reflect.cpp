/*
 * Publishes the ad controller's settings, banner slots and operations to the engine's reflector
 * under string names. Plain values are registered directly, banner slots go through a small read
 * accessor because they are pointers, and operations are closures that call the method of the same
 * name. The names are the interface: whoever looks a member up by text depends on their exact
 * spelling.
 */
#include "ads_direct/ads_script.h"
#include "engine/reflect.h"

namespace {

// A banner slot reads as whether it holds a banner object.
engine::FieldAccess slot_field(const std::shared_ptr<adsdk::BannerView>& v) {
  engine::FieldAccess a;
  // The slot is captured by reference, so each read reports its state at that moment: "null"
  // before a banner is assigned, "banner" after. The slot must therefore outlive the accessor.
  // Only get is filled in; no setter is given.
  a.get = [&v] { return v ? std::string("banner") : std::string("null"); };
  return a;
}

}  // namespace

void AdsScript::reflect(engine::Reflector& r) {
  r.field("isTest", isTest);
  // The three full-screen show methods test this flag, while the matching request methods do not.
  r.field("EnableADs", EnableADs);
  r.field("Req_TopLeftBanner", Req_TopLeftBanner);
  r.field("Req_TopRightBanner", Req_TopRightBanner);
  r.field("Req_TopRightLargeBanner", Req_TopRightLargeBanner);
  r.field("Req_TopCenterBanner", Req_TopCenterBanner);
  r.field("Req_BottomLeftBanner", Req_BottomLeftBanner);
  r.field("Req_BottomLeftLargeBanner", Req_BottomLeftLargeBanner);
  r.field("Req_BottomRightBanner", Req_BottomRightBanner);
  r.field("Req_BottomRightLargeBanner", Req_BottomRightLargeBanner);
  r.field("Req_BottomCenterBanner", Req_BottomCenterBanner);
  r.field("Req_TopLeftLargeBanner", Req_TopLeftLargeBanner);
  r.field("Req_RewardedVideo", Req_RewardedVideo);
  r.field("Req_RewardedInterstitial", Req_RewardedInterstitial);
  r.field("BannerId", BannerId);
  // RequestInterstitial reads this member at the time of each call, so a changed id takes effect
  // from the next request. The same holds for RewardedId and RewardedInterstitialID.
  r.field("InterstitialID", InterstitialID);
  r.field("RewardedId", RewardedId);
  r.field("RewardedInterstitialID", RewardedInterstitialID);
  r.field("MainBannerId", MainBannerId);
  r.field("MainInterstitialID", MainInterstitialID);
  r.field("MainRewardedId", MainRewardedId);
  r.field("MainRewardedInterstitialID", MainRewardedInterstitialID);
  // Only banner slots are listed; the slots for full-screen ads have no entry here. "banner" says
  // that an object is held, not that it has loaded or is visible.
  r.add_field("TopLeftBanner", slot_field(TopLeftBanner));
  r.add_field("TopRightBanner", slot_field(TopRightBanner));
  r.add_field("TopRightLargeBanner", slot_field(TopRightLargeBanner));
  r.add_field("TopCenterBanner", slot_field(TopCenterBanner));
  r.add_field("BottomLeftBanner", slot_field(BottomLeftBanner));
  r.add_field("BottomLeftLargeBanner", slot_field(BottomLeftLargeBanner));
  r.add_field("BottomRightBanner", slot_field(BottomRightBanner));
  r.add_field("BottomRightLargeBanner", slot_field(BottomRightLargeBanner));
  r.add_field("BottomCenterBanner", slot_field(BottomCenterBanner));
  r.add_field("TopLeftLargeBanner", slot_field(TopLeftLargeBanner));
  r.field("MainBigBanner", MainBigBanner);
  // Holds the number given to the latest ShowRewardedVideo call, whether or not an ad was shown.
  r.field("RewardNumer", RewardNumer);

  // Each operation captures the bare this pointer with no alive_ guard, so none may be run once
  // the controller is destroyed.
  r.op("LoadAllAds", [this] { LoadAllAds(); });
  r.op("RemoveAllAds", [this] { RemoveAllAds(); });
  r.op("RequestTopLeftBanner", [this] { RequestTopLeftBanner(); });
  r.op("RequestTopRightBanner", [this] { RequestTopRightBanner(); });
  r.op("RequestTopCenterBanner", [this] { RequestTopCenterBanner(); });
  r.op("RequestBottomLeftBanner", [this] { RequestBottomLeftBanner(); });
  r.op("RequestBottomRightBanner", [this] { RequestBottomRightBanner(); });
  r.op("RequestBottomCenterBanner", [this] { RequestBottomCenterBanner(); });
  r.op("RequestTopLeftLargeBanner", [this] { RequestTopLeftLargeBanner(); });
  r.op("RequestTopRightLargeBanner", [this] { RequestTopRightLargeBanner(); });
  r.op("RequestBottomLeftLargeBanner", [this] { RequestBottomLeftLargeBanner(); });
  r.op("RequestBottomRightLargeBanner", [this] { RequestBottomRightLargeBanner(); });
  r.op("ShowTopLeftBanner", [this] { ShowTopLeftBanner(); });
  // The doubled t is in the method name too, and also occurs in ShowTopCentertBanner,
  // ShowBottomRighttBanner and ShowBottomCentertBanner. The Hide operations are spelled without
  // it, so a Hide name cannot be derived by swapping the prefix.
  r.op("ShowTopRighttBanner", [this] { ShowTopRighttBanner(); });
  r.op("ShowTopCentertBanner", [this] { ShowTopCentertBanner(); });
  r.op("ShowBottomLeftBanner", [this] { ShowBottomLeftBanner(); });
  r.op("ShowBottomRighttBanner", [this] { ShowBottomRighttBanner(); });
  r.op("ShowBottomCentertBanner", [this] { ShowBottomCentertBanner(); });
  r.op("ShowTopLeftLargeBanner", [this] { ShowTopLeftLargeBanner(); });
  r.op("ShowTopRightLargeBanner", [this] { ShowTopRightLargeBanner(); });
  r.op("ShowBottomLeftLargeBanner", [this] { ShowBottomLeftLargeBanner(); });
  r.op("ShowBottomRightLargeBanner", [this] { ShowBottomRightLargeBanner(); });
  r.op("HideTopLeftBanner", [this] { HideTopLeftBanner(); });
  r.op("HideTopRightBanner", [this] { HideTopRightBanner(); });
  r.op("HideTopCenterBanner", [this] { HideTopCenterBanner(); });
  r.op("HideBottomLeftBanner", [this] { HideBottomLeftBanner(); });
  r.op("HideBottomRightBanner", [this] { HideBottomRightBanner(); });
  r.op("HideBottomCenterBanner", [this] { HideBottomCenterBanner(); });
  r.op("HideTopLeftLargeBanner", [this] { HideTopLeftLargeBanner(); });
  r.op("HideTopRightLargeBanner", [this] { HideTopRightLargeBanner(); });
  r.op("HideBottomLeftLargeBanner", [this] { HideBottomLeftLargeBanner(); });
  r.op("HideBottomRightLargeBanner", [this] { HideBottomRightLargeBanner(); });
  // The three full-screen requests only start a load. Returning from one does not mean an ad is
  // ready, since the slot is filled later by the callback.
  r.op("RequestInterstitial", [this] { RequestInterstitial(); });
  r.op("RequestRewardedVideo", [this] { RequestRewardedVideo(); });
  r.op("RequestRewardedInterstitial", [this] { RequestRewardedInterstitial(); });
  // Running this also requests the next interstitial, unless ads are switched off. The three level
  // operations below have the same effect.
  r.op("ShowInterstitial", [this] { ShowInterstitial(); });
  r.op("LevelComplete", [this] { LevelComplete(); });
  r.op("LevelPause", [this] { LevelPause(); });
  r.op("LevelFail", [this] { LevelFail(); });
  r.op("DestroyInterstitial", [this] { DestroyInterstitial(); });
  // The only operation that takes an argument; the number ends up in RewardNumer.
  r.op("ShowRewardedVideo", [this](int n) { ShowRewardedVideo(n); });
  r.op("ShowRewardedInterstitial", [this] { ShowRewardedInterstitial(); });
}
