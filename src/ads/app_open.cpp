#include <chrono>
#include <string>

#include "ads/ad_state_keys.h"
#include "ads/admob_ga_helper.h"
#include "ads/app_open_format.h"
#include "ads/banner_formats.h"
#include "ads/preference_manager.h"
#include "adsdk/mobile_ads.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/liveness.h"
#include "engine/log.h"
#include "engine/planted_fault.h"

// App-open ads: the waterfall over the tier rows of app_open_table.cpp, the show behind the
// loading overlay on a return to the foreground, and the banners put back after the ad.

namespace {

constexpr double kFreshHours = 4.0;

// "GG >> Admob:aoad:<step>_<T>_Ecpm"
std::string aoad(std::string_view step, char letter) {
  return "GG >> Admob:aoad:" + std::string(step) + "_" + letter + "_Ecpm";
}

void set_overlay(engine::GameObject* overlay, bool on) {
  if (overlay) overlay->set_active(on);
}

}  // namespace

// --- Load ----------------------------------------------------------------------------------------

bool AdmobAdsManager::IsAppOpenAdAvailable() const {
  if (!(this->*AppOpenFormat::row(app_open_tiers().current()).slot)) return false;
  const std::chrono::duration<double, std::ratio<3600>> age =
      engine().app().utc_now() - AppOpenAdloadTime;
  return age.count() < kFreshHours;
}

void AdmobAdsManager::LoadAppOpenAd() {
  if (!isAdmobInitialized || IsAppOpenAdAvailable() || aoAdStatus == AdLoadingStatus::Loading ||
      engine().prefs().get_int(ad_keys::kCanShowAppOpen, 0) == 0 || !canShowAppOpen) {
    engine::Log::info("Returning from loading app open ad");
    return;
  }
  if (!online() || !sdk_) return;
  AppOpenFormat::request(*this, AppOpenFormat::row(app_open_tiers().current()));
}

void AdmobAdsManager::AppOpenFormat::request(AdmobAdsManager& m, const TierRow& row) {
  if (row.next_event) {
    row.next_event->add(&m, kOpLoadAppOpenAd,
                        engine::while_alive(m.alive_, [&m] { m.LoadAppOpenAd(); }));
  }
  if (row.request_empties) row.request_empties->remove(&m, kOpLoadAppOpenAd);
  Logging::Log(aoad("LoadRequest", row.letter));
  AdmobGA_Helper::GA_Log(row.request);
  aoAdStatus = AdLoadingStatus::Loading;
  adsdk::AppOpenAd::load(
      *m.sdk_, m.ADMOB_ID.*row.unit, adsdk::AdRequest{},
      engine::while_alive(m.alive_, [&m, &row](std::shared_ptr<adsdk::AppOpenAd> ad,
                                               std::optional<adsdk::LoadAdError> error) {
        on_load_result(m, row, std::move(ad), error);
      }));
}

// The ad object is kept at once; the tier bookkeeping waits for the next frame, as the SDK's
// completion may come from elsewhere than the main loop on a device.
void AdmobAdsManager::AppOpenFormat::on_load_result(
    AdmobAdsManager& m, const TierRow& row, std::shared_ptr<adsdk::AppOpenAd> ad,
    const std::optional<adsdk::LoadAdError>& error) {
  if (error || !ad) {
    std::string text = error ? error->to_string() : std::string();
    engine::Log::info(fill_pattern(row.load_failed, text));
    adsdk::MobileAds::run_on_main_thread(
        *m.sdk_, engine::while_alive(m.alive_, [&m, &row, text = std::move(text)] {
          no_inventory_step(m, row, text);
        }));
    return;
  }
  adsdk::MobileAds::run_on_main_thread(
      *m.sdk_, engine::while_alive(m.alive_, [&m, &row] { loaded_step(m, row); }));
  m.*row.slot = std::move(ad);
  m.AppOpenAdloadTime = m.engine().app().utc_now();
  (m.*row.bind)(m.*row.slot);
}

void AdmobAdsManager::AppOpenFormat::loaded_step(AdmobAdsManager& m, const TierRow& row) {
  if (!app_open_tiers().is(row.tier)) return;
  aoAdStatus = AdLoadingStatus::Loaded;
  Logging::Log(aoad("Loaded", row.letter));
  AdmobGA_Helper::GA_Log(row.loaded_event);
  if (row.next_event) row.next_event->remove(&m, kOpLoadAppOpenAd);
  m.*row.loaded = true;
  app_open_tiers().enable(row.tier);
}

void AdmobAdsManager::AppOpenFormat::no_inventory_step(AdmobAdsManager& m, const TierRow& row,
                                                       const std::string& error_text) {
  if (!app_open_tiers().is(row.tier)) return;
  aoAdStatus = AdLoadingStatus::NoInventory;
  Logging::Log(aoad("NoInventory", row.letter) + " :: " + error_text);
  AdmobGA_Helper::GA_Log(row.no_inventory);
  if (row.next_event) {
    app_open_tiers().enable(row.next);
    row.next_event->raise();
  } else {
    app_open_tiers().enable(m.full_screen_start());
  }
}

// --- Show ----------------------------------------------------------------------------------------

void AdmobAdsManager::ShowAppOpenAd() {
  if (!PreferenceManager::GetAdsStatus() || !isAdmobInitialized || !online()) return;
  if (isShowingAppOpenAd || engine().prefs().get_int(ad_keys::kCanShowAppOpen, 0) == 0 ||
      !canShowAppOpen) {
    Logging::Log("GG >> Admob: App Open Fail");
    return;
  }
  for (const AppOpenFormat::TierRow& row : AppOpenFormat::tiers()) {
    const std::shared_ptr<adsdk::AppOpenAd> ad = this->*row.slot;
    if (!app_open_tiers().is(row.tier) || !(this->*row.loaded) || !ad) continue;
    Logging::Log(aoad("ShowCall", row.letter));
    AdmobGA_Helper::GA_Log(row.show_call);
    Logging::Log(aoad("WillDisplay", row.letter));
    ad->show();
    return;
  }
  set_overlay(Loading, false);
  LoadAppOpenAd();
}

void AdmobAdsManager::showLoading() {
  engine::Log::info("GG >> Showing loading Screen for App Open AD");
  set_overlay(Loading, true);
}

// Leaves the placement memory alone so that the close can put the banner back at its corner.
void AdmobAdsManager::HideMediumBannerApOpen() {
  Logging::Log("GG >> Admob:mediumBanner:Hide");
  BannerFormats::hide_views(*this, BannerKind::kMedium);
}

void AdmobAdsManager::on_application_pause(bool paused) {
  if (paused || engine().active_scene_index() == 0) return;
  TG_PLANT(kAppOpenAfterOwnAd, ForeGroundedAD = false);
  if (ForeGroundedAD) {
    // The return from one of our own full-screen ads.
    ForeGroundedAD = false;
    return;
  }
  if (appopenHighECPMLoaded || appopenMediumECPMLoaded || appopenLowECPMLoaded) {
    HideSmallAdaptiveBanner();
    HideMediumBannerApOpen();
    showLoading();
    ShowAppOpenAd();
  } else {
    LoadAppOpenAd();
  }
}

// --- The ad's own callbacks ----------------------------------------------------------------------

void AdmobAdsManager::RegisterHAppOpenEventHandlers(const std::shared_ptr<adsdk::AppOpenAd>& ad) {
  AppOpenFormat::bind(*this, AppOpenFormat::row(Tier::High), ad);
}
void AdmobAdsManager::RegisterMAppOpenEventHandlers(const std::shared_ptr<adsdk::AppOpenAd>& ad) {
  AppOpenFormat::bind(*this, AppOpenFormat::row(Tier::Medium), ad);
}
void AdmobAdsManager::RegisterSAppOpenEventHandlers(const std::shared_ptr<adsdk::AppOpenAd>& ad) {
  AppOpenFormat::bind(*this, AppOpenFormat::row(Tier::Low), ad);
}

// The handlers hold the manager weakly and the ad not at all: the ad owns them.
void AdmobAdsManager::AppOpenFormat::bind(AdmobAdsManager& m, const TierRow& row,
                                          const std::shared_ptr<adsdk::AppOpenAd>& ad) {
  if (!ad) return;
  ad->on_paid = engine::while_alive(m.alive_, [&row](const adsdk::AdValue& value) {
    engine::Log::info(
        fill_pattern(row.paid, std::to_string(value.value_micros), value.currency_code));
  });
  ad->on_impression = engine::while_alive(m.alive_, [&row] { engine::Log::info(row.impression); });
  ad->on_clicked = engine::while_alive(m.alive_, [&row] { engine::Log::info(row.clicked); });
  ad->on_opened = engine::while_alive(m.alive_, [&m, &row] { on_opened(m, row); });
  ad->on_closed = engine::while_alive(m.alive_, [&m, &row] { on_closed(m, row); });
  ad->on_failed_to_open = engine::while_alive(
      m.alive_, [&m, &row](const adsdk::AdError& error) { on_failed_to_open(m, row, error); });
}

void AdmobAdsManager::AppOpenFormat::on_opened(AdmobAdsManager& m, const TierRow& row) {
  engine::Log::info(row.opened_line);
  if (row.opened) {
    AdmobGA_Helper::GA_Log(*row.opened);
    Logging::Log(aoad("Displayed", row.letter));
  }
  if (row.next_event) row.next_event->remove(&m, kOpLoadAppOpenAd);
  m.isShowingAppOpenAd = true;
}

bool AdmobAdsManager::AppOpenFormat::release(AdmobAdsManager& m, const TierRow& row) {
  if (!app_open_tiers().is(row.tier)) return false;
  if (row.next_event) row.next_event->remove(&m, kOpLoadAppOpenAd);
  m.*row.loaded = false;
  app_open_tiers().enable(row.close_resets ? m.full_screen_start() : row.tier);
  return true;
}

void AdmobAdsManager::AppOpenFormat::on_closed(AdmobAdsManager& m, const TierRow& row) {
  engine::Log::info(row.closed_line);
  (m.*row.slot).reset();
  m.isShowingAppOpenAd = false;
  AdmobGA_Helper::GA_Log(row.closed);
  aoAdStatus = AdLoadingStatus::NotLoaded;
  if (!release(m, row)) return;
  Logging::Log(aoad("Closed", row.letter));
  set_overlay(m.Loading, false);
  if (m.engine().active_scene_index() == 0) return;
  put_banners_back(m);
}

void AdmobAdsManager::AppOpenFormat::on_failed_to_open(AdmobAdsManager& m, const TierRow& row,
                                                       const adsdk::AdError& error) {
  const std::string line = fill_pattern(
      row.failed_to_open, row.failed_to_open_uses_message ? error.message() : error.to_string());
  if (row.failed_to_open_is_error) {
    engine::Log::error(line);
  } else {
    engine::Log::info(line);
  }
  (m.*row.slot).reset();
  AdmobGA_Helper::GA_Log(row.closed);
  aoAdStatus = AdLoadingStatus::NotLoaded;
  if (!release(m, row)) return;
  Logging::Log(aoad("FailedToShow", row.letter));
}

void AdmobAdsManager::AppOpenFormat::put_banners_back(AdmobAdsManager& m) {
  engine::Log::info("GG >> Showing Small Banner After App Open Ad");
  m.ShowSmallBanner(adsdk::AdPosition::kTopRight);
  if (!m.Show_MediumBanner) return;
  if (m.Medium_BottomLeft) {
    m.ShowMediumBanner(adsdk::AdPosition::kBottomLeft);
  } else if (m.Medium_BottomRight) {
    m.ShowMediumBanner(adsdk::AdPosition::kBottomRight);
  }
}
