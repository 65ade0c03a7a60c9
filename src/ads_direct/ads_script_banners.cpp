/*
 * Runs ten banner slots from one table: the public request, show and hide methods each pick a row
 * of kSlots, and request_slot, show_slot or hide_slot acts on the members that row points to. At
 * start-up awake() chooses the ad unit ids, then initializes the SDK and loads the configured ads,
 * which needs set_sdk() to have been called first. A request ends by hiding its banner, and a
 * separate show call reveals it.
 */
#include "ads/admob_id.h"
#include "ads/preference_manager.h"
#include "ads_direct/ads_script.h"
#include "adsdk/ad_position.h"
#include "adsdk/ad_request.h"
#include "adsdk/mobile_ads.h"
#include "adsdk/simulator.h"
#include "engine/engine.h"

// The ten slots, in the order LoadAllAds and RemoveAllAds walk them.
struct AdsScript::Slot {
  // Read by LoadAllAds and RemoveAllAds; request_slot itself does not look at it.
  bool AdsScript::*requested;
  // A pointer to member, so the static table can name a slot's view and `this->*` finds it in the
  // object.
  std::shared_ptr<adsdk::BannerView> AdsScript::*view;
  bool large;  // medium rectangle; the bottom-right one also needs MainBigBanner
  adsdk::AdPosition position;
  // When true, start-up loading, showing and hiding also require MainBigBanner; a direct request
  // does not.
  bool needs_main_big_banner;
};

using P = adsdk::AdPosition;
const AdsScript::Slot AdsScript::kSlots[10] = {
    {&AdsScript::Req_TopLeftBanner, &AdsScript::TopLeftBanner, false, P::kTopLeft, false},
    {&AdsScript::Req_TopRightBanner, &AdsScript::TopRightBanner, false, P::kTopRight, false},
    {&AdsScript::Req_TopCenterBanner, &AdsScript::TopCenterBanner, false, P::kTop, false},
    {&AdsScript::Req_BottomLeftBanner, &AdsScript::BottomLeftBanner, false, P::kBottomLeft, false},
    {&AdsScript::Req_BottomRightBanner, &AdsScript::BottomRightBanner, false, P::kBottomRight,
     false},
    {&AdsScript::Req_BottomCenterBanner, &AdsScript::BottomCenterBanner, false, P::kBottom, false},
    {&AdsScript::Req_TopLeftLargeBanner, &AdsScript::TopLeftLargeBanner, true, P::kTopLeft, false},
    {&AdsScript::Req_TopRightLargeBanner, &AdsScript::TopRightLargeBanner, true, P::kTopRight,
     false},
    {&AdsScript::Req_BottomLeftLargeBanner, &AdsScript::BottomLeftLargeBanner, true, P::kBottomLeft,
     false},
    {&AdsScript::Req_BottomRightLargeBanner, &AdsScript::BottomRightLargeBanner, true,
     P::kBottomRight, true},
};

namespace {
// Each value is a row index in kSlots, so the two lists must change together: kTLL is 6, the
// seventh row, TopLeftLargeBanner.
enum SlotIndex { kTL, kTR, kT, kBL, kBR, kB, kTLL, kTRL, kBLL, kBRL };

}  // namespace

void AdsScript::restore_statics() {
  ADS_SCRIPT_CLASS_WIDE(TG_CLASS_WIDE_RESTORE)
}

bool AdsScript::ads_removed() const {
  return engine().prefs().get_int(PreferenceManager::RemoveAds) == 1;
}

void AdsScript::awake() {
  instance = this;
  game_object().dont_destroy_on_load();
  // The ids are set before the early return below, so they are filled in even when start-up loads
  // nothing.
  if (isTest) {
    BannerId = test_ad_units::kBanner;
    InterstitialID = test_ad_units::kInterstitial;
    RewardedId = test_ad_units::kRewarded;
    RewardedInterstitialID = test_ad_units::kRewardedInterstitial;
  } else {
    BannerId = MainBannerId;
    InterstitialID = MainInterstitialID;
    RewardedId = MainRewardedId;
    RewardedInterstitialID = MainRewardedInterstitialID;
  }
  if (ads_removed() || !EnableADs || !sdk_) return;
  adsdk::MobileAds::initialize(*sdk_, [](const adsdk::InitializationStatus&) {});
  LoadAllAds();
}

void AdsScript::on_destroy() {
  alive_.end();
  // Another instance may have replaced this one in its own awake(); its pointer must survive this
  // object's destruction.
  if (instance == this) instance = nullptr;
}

void AdsScript::LoadAllAds() {
  for (const Slot& s : kSlots)
    if (this->*s.requested && (!s.needs_main_big_banner || MainBigBanner)) request_slot(s);
  if (Req_RewardedVideo) RequestRewardedVideo();
  if (Req_RewardedInterstitial) RequestRewardedInterstitial();
  // The interstitial has no request flag, so every call asks for one.
  RequestInterstitial();
}

// Only hides: the views stay held by their slots, and the full-screen ads are not touched.
void AdsScript::RemoveAllAds() {
  if (!EnableADs) return;
  for (const Slot& s : kSlots)
    if (this->*s.requested) hide_slot(s);
}

void AdsScript::request_slot(const Slot& s) {
  if (!sdk_) return;
  const adsdk::AdSize size = s.large ? adsdk::AdSize::medium_rectangle() : adsdk::AdSize::banner();
  // An earlier banner of the slot is forgotten, not hidden or destroyed.
  auto view = adsdk::BannerView::create(*sdk_, BannerId, size, s.position);
  this->*s.view = view;
  view->load_ad(adsdk::AdRequest{});
  view->hide();
}

// A slot that was never requested holds a null view, and showing it does nothing.
void AdsScript::show_slot(const Slot& s) {
  if (ads_removed() || !EnableADs || (s.needs_main_big_banner && !MainBigBanner)) return;
  if (auto& v = this->*s.view) v->show();
}

// Unlike show_slot, this does not test ads_removed(), so a banner already on screen can still be
// hidden once RemoveAds is 1.
void AdsScript::hide_slot(const Slot& s) {
  if (!EnableADs || (s.needs_main_big_banner && !MainBigBanner)) return;
  if (auto& v = this->*s.view) v->hide();
}

// The request methods need awake() to have run, since it fills the BannerId they pass on; without
// an SDK they return at once.
void AdsScript::RequestTopLeftBanner() {
  request_slot(kSlots[kTL]);
}
void AdsScript::RequestTopRightBanner() {
  request_slot(kSlots[kTR]);
}
void AdsScript::RequestTopCenterBanner() {
  request_slot(kSlots[kT]);
}
void AdsScript::RequestBottomLeftBanner() {
  request_slot(kSlots[kBL]);
}
void AdsScript::RequestBottomRightBanner() {
  request_slot(kSlots[kBR]);
}
void AdsScript::RequestBottomCenterBanner() {
  request_slot(kSlots[kB]);
}
void AdsScript::RequestTopLeftLargeBanner() {
  request_slot(kSlots[kTLL]);
}
void AdsScript::RequestTopRightLargeBanner() {
  request_slot(kSlots[kTRL]);
}
void AdsScript::RequestBottomLeftLargeBanner() {
  request_slot(kSlots[kBLL]);
}
void AdsScript::RequestBottomRightLargeBanner() {
  request_slot(kSlots[kBRL]);
}
void AdsScript::ShowTopLeftBanner() {
  show_slot(kSlots[kTL]);
}
void AdsScript::ShowTopRighttBanner() {
  show_slot(kSlots[kTR]);
}
void AdsScript::ShowTopCentertBanner() {
  show_slot(kSlots[kT]);
}
void AdsScript::ShowBottomLeftBanner() {
  show_slot(kSlots[kBL]);
}
void AdsScript::ShowBottomRighttBanner() {
  show_slot(kSlots[kBR]);
}
void AdsScript::ShowBottomCentertBanner() {
  show_slot(kSlots[kB]);
}
void AdsScript::ShowTopLeftLargeBanner() {
  show_slot(kSlots[kTLL]);
}
void AdsScript::ShowTopRightLargeBanner() {
  show_slot(kSlots[kTRL]);
}
void AdsScript::ShowBottomLeftLargeBanner() {
  show_slot(kSlots[kBLL]);
}
// Row 9 is the only one with needs_main_big_banner set, so this does nothing while MainBigBanner
// is false, even if the banner was requested.
void AdsScript::ShowBottomRightLargeBanner() {
  show_slot(kSlots[kBRL]);
}
// The hide methods keep the view, so a later show reuses the same banner without a new request.
void AdsScript::HideTopLeftBanner() {
  hide_slot(kSlots[kTL]);
}
void AdsScript::HideTopRightBanner() {
  hide_slot(kSlots[kTR]);
}
void AdsScript::HideTopCenterBanner() {
  hide_slot(kSlots[kT]);
}
void AdsScript::HideBottomLeftBanner() {
  hide_slot(kSlots[kBL]);
}
void AdsScript::HideBottomRightBanner() {
  hide_slot(kSlots[kBR]);
}
void AdsScript::HideBottomCenterBanner() {
  hide_slot(kSlots[kB]);
}
void AdsScript::HideTopLeftLargeBanner() {
  hide_slot(kSlots[kTLL]);
}
void AdsScript::HideTopRightLargeBanner() {
  hide_slot(kSlots[kTRL]);
}
void AdsScript::HideBottomLeftLargeBanner() {
  hide_slot(kSlots[kBLL]);
}
void AdsScript::HideBottomRightLargeBanner() {
  hide_slot(kSlots[kBRL]);
}
