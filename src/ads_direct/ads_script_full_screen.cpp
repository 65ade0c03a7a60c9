/*
 * Drives the controller's three full-screen ad formats, from request to display. A request is
 * asynchronous: its callback puts the loaded ad in the format's slot, and a later show call reads
 * that slot. A failed load leaves the slot as it was, so an earlier ad stays there. Callbacks that
 * capture the controller are wrapped in while_alive with alive_, because an answer can arrive
 * after the controller is gone.
 */
#include "ads/preference_manager.h"
#include "ads_direct/ads_script.h"
#include "adsdk/ad_request.h"
#include "adsdk/simulator.h"
#include "engine/engine.h"
#include "engine/liveness.h"
#include "engine/log.h"

namespace {

// A load may end with neither an ad nor an error; the text is then empty and the log line stops
// after its prefix.
std::string error_text(const std::optional<adsdk::LoadAdError>& e) {
  return e ? e->to_string() : std::string();
}

}  // namespace

void AdsScript::RequestInterstitial() {
  engine::Log::info("Loading the interstitial ad.");
  // sdk_ is dereferenced just below, so this check has to come first. The loading line above is
  // logged even when no request goes out.
  if (!sdk_) return;
  adsdk::InterstitialAd::load(
      *sdk_, InterstitialID, adsdk::AdRequest{},
      engine::while_alive(alive_, [this](std::shared_ptr<adsdk::InterstitialAd> ad,
                                         std::optional<adsdk::LoadAdError> error) {
        // The null check on the ad matters as much as the error: the success path dereferences it
        // at once.
        if (error || !ad) {
          engine::Log::info("interstitial ad failed to load an ad with error : " +
                            error_text(error));
          return;
        }
        engine::Log::info("Interstitial ad loaded with response : " +
                          ad->response_info().to_string());
        // Moving empties the local pointer, so the response has to be logged before this.
        Interstitial = std::move(ad);
      }));
}

void AdsScript::RequestRewardedVideo() {
  engine::Log::info("Loading the rewarded ad.");
  if (!sdk_) return;
  adsdk::RewardedAd::load(
      *sdk_, RewardedId, adsdk::AdRequest{},
      engine::while_alive(alive_, [this](std::shared_ptr<adsdk::RewardedAd> ad,
                                         std::optional<adsdk::LoadAdError> error) {
        if (error || !ad) {
          engine::Log::info("Rewarded ad failed to load an ad with error : " + error_text(error));
          return;
        }
        engine::Log::info("Rewarded ad loaded with response : " + ad->response_info().to_string());
        rewardedAd = std::move(ad);
      }));
}

void AdsScript::RequestRewardedInterstitial() {
  engine::Log::info("Loading rewarded interstitial ad.");
  if (!sdk_) return;
  adsdk::RewardedInterstitialAd::load(
      *sdk_, RewardedInterstitialID, adsdk::AdRequest{},
      engine::while_alive(alive_, [this](std::shared_ptr<adsdk::RewardedInterstitialAd> ad,
                                         std::optional<adsdk::LoadAdError> error) {
        // An error and a missing ad are told apart here, and both are logged at error level, where
        // the other two formats use info.
        if (error) {
          engine::Log::error("Rewarded interstitial ad failed to load an ad with error : " +
                             error->to_string());
          return;
        }
        if (!ad) {
          engine::Log::error(
              "Unexpected error: Rewarded interstitial load event fired with null ad and null "
              "error.");
          return;
        }
        engine::Log::info("Rewarded interstitial ad loaded with response : " +
                          ad->response_info().to_string());
        // Copied, not moved, because the handlers are attached through the same pointer on the
        // next line.
        _rewardedInterstitialAd = ad;
        RegisterEventHandlers(ad);
      }));
}

// The ad outlives this controller when it is on screen as the controller goes: its events then
// write nothing, as every other callback of the controller.
void AdsScript::RegisterEventHandlers(const std::shared_ptr<adsdk::RewardedInterstitialAd>& ad) {
  // The amount is logged in micros as received: 5000 with currency USD reads "paid 5000 USD."
  ad->on_paid = engine::while_alive(alive_, [](const adsdk::AdValue& v) {
    engine::Log::info("Rewarded interstitial ad paid " + std::to_string(v.value_micros) + " " +
                      v.currency_code + ".");
  });
  ad->on_impression = engine::while_alive(
      alive_, [] { engine::Log::info("Rewarded interstitial ad recorded an impression."); });
  ad->on_clicked = engine::while_alive(
      alive_, [] { engine::Log::info("Rewarded interstitial ad was clicked."); });
  ad->on_opened = engine::while_alive(
      alive_, [] { engine::Log::info("Rewarded interstitial ad full screen content opened."); });
  ad->on_closed = engine::while_alive(
      alive_, [] { engine::Log::info("Rewarded interstitial ad full screen content closed."); });
  ad->on_failed_to_open = engine::while_alive(alive_, [](const adsdk::AdError& e) {
    engine::Log::error("Rewarded interstitial ad failed to open full screen content with error : " +
                       e.to_string());
  });
}

void AdsScript::ShowInterstitial() {
  // Either gate also skips the request at the end, so no new ad is loaded from here while ads are
  // off.
  if (ads_removed() || !EnableADs) return;
  if (Interstitial && Interstitial->can_show()) Interstitial->show();
  // The next one starts loading at once, even while this one is on screen.
  RequestInterstitial();
}

// The three level events share ShowInterstitial, so each of them may also start a load.
void AdsScript::LevelComplete() {
  ShowInterstitial();
}
void AdsScript::LevelPause() {
  ShowInterstitial();
}
void AdsScript::LevelFail() {
  ShowInterstitial();
}

void AdsScript::DestroyInterstitial() {
  if (engine().prefs().get_int(PreferenceManager::RemoveAds) != 0) return;
  if (Interstitial) Interstitial->destroy();
}

void AdsScript::ShowRewardedVideo(int num) {
  // Stored ahead of the checks, so it holds the number of the latest call even when no ad is
  // shown.
  RewardNumer = num;
  if (!EnableADs) return;
  // Without a showable ad the call only starts a load; the player sees an ad on a later call.
  if (!rewardedAd || !rewardedAd->can_show()) {
    RequestRewardedVideo();
    return;
  }
  // The next load starts from the reward callback, not when show() returns. The SDK's own Reward
  // value is ignored.
  rewardedAd->show(engine::while_alive(alive_, [this](const adsdk::Reward&) {
    engine::Log::info("Rewarded Granted");
    RequestRewardedVideo();
  }));
}

// Follows the same path as ShowRewardedVideo, but keeps no number and logs nothing on the reward.
void AdsScript::ShowRewardedInterstitial() {
  if (!EnableADs) return;
  if (!_rewardedInterstitialAd || !_rewardedInterstitialAd->can_show()) {
    RequestRewardedInterstitial();
    return;
  }
  _rewardedInterstitialAd->show(
      engine::while_alive(alive_, [this](const adsdk::Reward&) { RequestRewardedInterstitial(); }));
}
