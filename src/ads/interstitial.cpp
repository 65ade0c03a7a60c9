#include <optional>
#include <string>

#include "ads/admob_ads_manager.h"
#include "ads/admob_ga_helper.h"
#include "ads/constantss.h"
#include "ads/interstitial_tiers.h"
#include "ads/preference_manager.h"
#include "adsdk/ad_request.h"
#include "engine/liveness.h"
#include "engine/log.h"
#include "engine/planted_fault.h"

// The interstitial waterfall: a request goes to the current tier, a failed tier hands over to the
// next through its next-tier event, the Low tier's failure stops the format for the run. Every
// SDK callback is guarded by the manager's liveness and never holds the ad it belongs to, so a late
// callback after the manager died does nothing and an ad's handlers keep no ad alive.

namespace {

using Ad = std::shared_ptr<adsdk::InterstitialAd>;

std::string error_text(const std::optional<adsdk::LoadAdError>& e) {
  return e ? e->to_string() : std::string();
}

std::string response_text(const Ad& ad) {
  return ad ? ad->response_info().to_string() : std::string();
}

}  // namespace

struct AdmobAdsManager::InterstitialFormat {
  static bool is_current(const InterstitialTier& t) { return interstitial_tiers().is(t.tier); }

  static void reset_to_start(AdmobAdsManager& m) {
    interstitial_tiers().enable(m.interstitial_start());
  }

  // Step 1 of every request, shared by the waterfall and the direct Low request.
  static bool may_request(AdmobAdsManager& m) {
    if (!m.isAdmobInitialized) return false;
    if (m.IsInterstitialAdReady()) return false;
    if (iAdStatus == AdLoadingStatus::Loading) return false;
    if (!PreferenceManager::GetAdsStatus()) return false;
    if (Constantss::adsRemoteConfigStatus == "0") return false;
    if (m.AdTypes == AdType::NoAd) return false;
    if (m.isInterstitialADFailed) return false;
    if (!m.online()) return false;
    return m.sdk_ != nullptr;
  }

  // The waterfall's own entry on a next-tier event; it does nothing once the manager is gone.
  static void add_load_to(AdmobAdsManager& m, NextTierEvent& event) {
    event.add(&m, kOpLoadInterstitial,
              engine::while_alive(m.alive_, [&m] { m.LoadInterstitial(); }));
  }

  static void remove_load_from(AdmobAdsManager& m, NextTierEvent* event) {
    if (event) event->remove(&m, kOpLoadInterstitial);
  }

  template <class Handler>
  static void request(AdmobAdsManager& m, const InterstitialTier& t, Handler on_loaded) {
    iAdStatus = AdLoadingStatus::Loading;
    adsdk::InterstitialAd::load(
        *m.sdk_, m.ADMOB_ID.*t.unit, adsdk::AdRequest{},
        engine::while_alive(m.alive_,
                            [&m, &t, on_loaded](Ad ad, std::optional<adsdk::LoadAdError> error) {
                              on_loaded(m, t, std::move(ad), std::move(error));
                            }));
  }

  static void on_loaded(AdmobAdsManager& m, const InterstitialTier& t, Ad ad,
                        std::optional<adsdk::LoadAdError> error) {
    if (error || !ad) {
      const std::string text = error_text(error);
      engine::Log::info(std::string(t.sdk_name) + " ad failed to load an ad with error : " + text);
      if (is_current(t)) {
        iAdStatus = AdLoadingStatus::NoInventory;
        write_line(t.no_inventory, " :: " + text);
        report_event(t.no_inventory);
        if (t.next_event) {
          interstitial_tiers().enable(t.next);
          t.next_event->raise();
        } else {
          reset_to_start(m);
          m.isInterstitialADFailed = true;
          TG_PLANT(kInterstitialRestarts, m.isInterstitialADFailed = false);
        }
      }
      // Finds the next tier's request already out (or, with an empty event, sends it).
      m.LoadInterstitial();
      return;
    }
    engine::Log::info(std::string(t.sdk_name) + " ad loaded with response : " + response_text(ad));
    m.*t.ad = ad;
    if (is_current(t)) {
      iAdStatus = AdLoadingStatus::Loaded;
      write_line(t.loaded);
      report_event(t.loaded);
      remove_load_from(m, t.next_event);
      interstitial_tiers().enable(t.tier);
    }
    // A late ad of a tier that moved on is kept and wired, but changes no status.
    bind(m, t, ad);
  }

  // The direct Low request: no tier bookkeeping and no handlers on the ad it gets.
  static void on_direct_low_loaded(AdmobAdsManager& m, const InterstitialTier& t, Ad ad,
                                   std::optional<adsdk::LoadAdError> error) {
    if (error || !ad) {
      const std::string text = error_text(error);
      engine::Log::info(std::string(t.sdk_name) + " ad failed to load an ad with error : " + text);
      iAdStatus = AdLoadingStatus::NoInventory;
      write_line(t.no_inventory, " :: " + text);
      report_event(t.no_inventory);
      m.isInterstitialADFailed = true;
      return;
    }
    engine::Log::info(std::string(t.sdk_name) + " ad loaded with response : " + response_text(ad));
    m.*t.ad = std::move(ad);
    iAdStatus = AdLoadingStatus::Loaded;
    write_line(t.loaded);
    report_event(t.loaded);
  }

  // Attaches the tier's impression, clicked, opened and closed handlers to the ad.
  static void bind(AdmobAdsManager& m, const InterstitialTier& t, const Ad& ad) {
    if (!ad) return;
    ad->on_impression = engine::while_alive(m.alive_, [&m, &t] { on_impression(m, t); });
    ad->on_clicked =
        engine::while_alive(m.alive_, [&t] { engine::Log::info(std::string(t.own.clicked_line)); });
    ad->on_opened =
        engine::while_alive(m.alive_, [&t] { engine::Log::info(std::string(t.own.opened_line)); });
    ad->on_closed = engine::while_alive(m.alive_, [&m, &t] { on_closed(m, t); });
  }

  static void on_impression(AdmobAdsManager& m, const InterstitialTier& t) {
    iAdStatus = AdLoadingStatus::NotLoaded;
    Constantss::isAdPlaying = true;
    if (t.own.impression_logs == TierGuard::kWhenCurrent && !is_current(t)) return;
    report_event(t.impression);
    write_line(t.impression);
    remove_load_from(m, t.next_event);
  }

  static void on_closed(AdmobAdsManager& m, const InterstitialTier& t) {
    report_event(t.closed);
    Constantss::isAdPlaying = false;
    iAdStatus = AdLoadingStatus::NotLoaded;
    const bool current = is_current(t);
    if (current) {
      remove_load_from(m, t.next_event);
      // The field's ad, which is never showable again.
      if (const Ad& ad = m.*t.ad) ad->destroy();
      if (t.own.close_to == CloseTo::kStartingTier) {
        reset_to_start(m);
      } else {
        interstitial_tiers().enable(t.tier);
      }
      write_line(t.closed);
    }
    if (current || t.own.close_loads == TierGuard::kAlways) m.LoadInterstitial();
  }

  // The show lines of a tier (or the offline pair), then its ad if it can be shown.
  static void show(AdmobAdsManager& m, const InterstitialTier& t) {
    if (m.online()) {
      write_line(t.show);
      report_event(t.show);
    } else {
      engine::Log::info("GG >> Admob:iad:ShowCall:Offline");
      AdmobGA_Helper::GA_Log(AdmobGAEvents::InterstialOffline);
    }
    const Ad& ad = m.*t.ad;
    if (ad && ad->can_show()) {
      write_line(t.will_display);
      m.ForeGroundedAD = true;
      ad->show();
    }
  }

  static bool may_show(const AdmobAdsManager& m) {
    return PreferenceManager::GetAdsStatus() && m.isAdmobInitialized && m.AdTypes != AdType::NoAd;
  }
};

bool AdmobAdsManager::IsInterstitialAdReady() {
  // Low is taken whatever its flag says.
  const Ad& ad = this->*row_of(interstitial_table(), interstitial_tiers().current()).ad;
  return ad && ad->can_show();
}

void AdmobAdsManager::LoadInterstitial() {
  if (!InterstitialFormat::may_request(*this)) return;
  const TierFlags flags = interstitial_tiers();
  if (!flags.any()) return;
  const InterstitialTier& t = row_of(interstitial_table(), flags.current());
  write_line(t.request);
  report_event(t.request);
  if (t.next_event) InterstitialFormat::add_load_to(*this, *t.next_event);
  InterstitialFormat::request(*this, t, &InterstitialFormat::on_loaded);
}

void AdmobAdsManager::RequestLowInterstitial() {
  if (!InterstitialFormat::may_request(*this)) return;
  const InterstitialTier& t = row_of(interstitial_table(), Tier::Low);
  write_line(t.request);
  report_event(t.request);
  InterstitialFormat::request(*this, t, &InterstitialFormat::on_direct_low_loaded);
}

void AdmobAdsManager::ShowInterstitial() {
  if (!InterstitialFormat::may_show(*this)) return;
  // Only the current tier's ad: an ad another tier holds is never shown from here.
  const TierFlags flags = interstitial_tiers();
  if (flags.any()) InterstitialFormat::show(*this, row_of(interstitial_table(), flags.current()));
  // Game time: a slowed or paused game stretches the wait.
  invoke([this] { LoadInterstitial(); }, 0.05f);
}

void AdmobAdsManager::ShowInterstitialM() {
  if (!InterstitialFormat::may_show(*this)) return;
  InterstitialFormat::show(*this, row_of(interstitial_table(), Tier::Low));
}

void AdmobAdsManager::RegisterHInterEventHandlers(
    const std::shared_ptr<adsdk::InterstitialAd>& ad) {
  InterstitialFormat::bind(*this, row_of(interstitial_table(), Tier::High), ad);
}
void AdmobAdsManager::RegisterMInterEventHandlers(
    const std::shared_ptr<adsdk::InterstitialAd>& ad) {
  InterstitialFormat::bind(*this, row_of(interstitial_table(), Tier::Medium), ad);
}
void AdmobAdsManager::RegisterSInterEventHandlers(
    const std::shared_ptr<adsdk::InterstitialAd>& ad) {
  InterstitialFormat::bind(*this, row_of(interstitial_table(), Tier::Low), ad);
}
