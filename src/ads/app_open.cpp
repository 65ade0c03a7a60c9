/*
 * Loads and shows app-open ads one tier at a time. LoadAppOpenAd passes the current tier's row to
 * request; the result reaches on_load_result, which posts loaded_step or no_inventory_step to the
 * main thread. A miss with a follow-up tier selects it and raises row.next_event, which runs
 * LoadAppOpenAd again. A return to the foreground leads through on_application_pause to
 * ShowAppOpenAd, and the ad's callbacks then drop it and reset the state. The current tier,
 * aoAdStatus and the loaded flags are shared by all these steps.
 */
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

// App-open ads: the waterfall over the tier table of app_open_tiers.cpp, the show behind the
// loading overlay on a return to the foreground, and the banners put back after the ad.

namespace {

// Compared with a strict less-than: an ad 3.9 hours old still counts as available, one of exactly
// 4.0 does not.
constexpr double kFreshHours = 4.0;

void set_overlay(engine::GameObject* overlay, bool on) {
  if (overlay) overlay->set_active(on);
}

}  // namespace

// --- Load ----------------------------------------------------------------------------------------

bool AdmobAdsManager::IsAppOpenAdAvailable() const {
  // Looks at the current tier alone; an ad held by another tier does not count.
  if (!(this->*row_of(app_open_table(), app_open_tiers().current()).ad)) return false;
  // Converts the clock difference to fractional hours, so 90 minutes becomes 1.5 instead of being
  // cut to 1.
  const std::chrono::duration<double, std::ratio<3600>> age =
      engine().app().utc_now() - AppOpenAdloadTime;
  return age.count() < kFreshHours;
}

// Serves as first request and as the handler that continues after a miss. The Loading test keeps a
// second request from starting while one is pending, and an ad past its age limit no longer blocks
// a new one.
void AdmobAdsManager::LoadAppOpenAd() {
  if (!isAdmobInitialized || IsAppOpenAdAvailable() || aoAdStatus == AdLoadingStatus::Loading ||
      engine().prefs().get_int(ad_keys::kCanShowAppOpen, 0) == 0 || !canShowAppOpen) {
    engine::Log::info("Returning from loading app open ad");
    return;
  }
  if (!online() || !sdk_) return;
  AppOpenFormat::request(*this, row_of(app_open_table(), app_open_tiers().current()));
}

void AdmobAdsManager::AppOpenFormat::request(AdmobAdsManager& m, const AppOpenTier& row) {
  // Subscribed before the load starts, so that no_inventory_step finds a handler when it raises
  // the event. Without it a miss would select the next tier but request nothing.
  if (row.next_event) {
    row.next_event->add(&m, kOpLoadAppOpenAd,
                        engine::while_alive(m.alive_, [&m] { m.LoadAppOpenAd(); }));
  }
  if (row.request_removes) row.request_removes->remove(&m, kOpLoadAppOpenAd);
  write_line(row.request);
  report_event(row.request);
  aoAdStatus = AdLoadingStatus::Loading;
  // The callback keeps the row by reference, so the row must outlive the request.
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
    AdmobAdsManager& m, const AppOpenTier& row, std::shared_ptr<adsdk::AppOpenAd> ad,
    const std::optional<adsdk::LoadAdError>& error) {
  // A completion with neither ad nor error counts as a miss too, with an empty error text.
  if (error || !ad) {
    std::string text = error ? error->to_string() : std::string();
    engine::Log::info(fill_pattern(row.own.load_failed_line, text));
    adsdk::MobileAds::run_on_main_thread(
        *m.sdk_, engine::while_alive(m.alive_, [&m, &row, text = std::move(text)] {
          no_inventory_step(m, row, text);
        }));
    return;
  }
  adsdk::MobileAds::run_on_main_thread(
      *m.sdk_, engine::while_alive(m.alive_, [&m, &row] { loaded_step(m, row); }));
  m.*row.ad = std::move(ad);
  m.AppOpenAdloadTime = m.engine().app().utc_now();
  // The parameter has been moved from and is empty now, so the stored pointer is passed; bind
  // would return at once on a null one.
  bind(m, row, m.*row.ad);
}

void AdmobAdsManager::AppOpenFormat::loaded_step(AdmobAdsManager& m, const AppOpenTier& row) {
  // By the time this step runs another tier may be current; a late result must not change that
  // tier's state.
  if (!app_open_tiers().is(row.tier)) return;
  aoAdStatus = AdLoadingStatus::Loaded;
  write_line(row.loaded);
  report_event(row.loaded);
  if (row.next_event) row.next_event->remove(&m, kOpLoadAppOpenAd);
  m.*row.own.loaded = true;
  app_open_tiers().enable(row.tier);
}

void AdmobAdsManager::AppOpenFormat::no_inventory_step(AdmobAdsManager& m, const AppOpenTier& row,
                                                       const std::string& error_text) {
  if (!app_open_tiers().is(row.tier)) return;
  aoAdStatus = AdLoadingStatus::NoInventory;
  write_line(row.no_inventory, " :: " + error_text);
  report_event(row.no_inventory);
  if (row.next_event) {
    // Both the status and the tier must be set before the raise: LoadAppOpenAd refuses to run
    // while the status is Loading, and it requests whichever tier is current.
    app_open_tiers().enable(row.next);
    row.next_event->raise();
  } else {
    // The last tier has no follow-up, so the sequence goes back to its start without a request; a
    // later LoadAppOpenAd call begins again.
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
  for (const AppOpenTier& row : app_open_table()) {
    // A copy of the shared pointer, which keeps the ad alive through show() even if a callback
    // resets the member meanwhile.
    const std::shared_ptr<adsdk::AppOpenAd> ad = this->*row.ad;
    if (!app_open_tiers().is(row.tier) || !(this->*row.own.loaded) || !ad) continue;
    write_line(row.show);
    report_event(row.show);
    write_line(row.will_display);
    ad->show();
    return;
  }
  // No ad fits the current tier: the overlay put up by on_application_pause comes down and a load
  // is tried instead.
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

// Acts on a return to the foreground outside scene 0. A set ForeGroundedAD is used up by one
// return, so the following one is handled normally.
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
  // The three Register methods just fix the tier; bind does the work and ignores a null ad.
  AppOpenFormat::bind(*this, row_of(app_open_table(), Tier::High), ad);
}
void AdmobAdsManager::RegisterMAppOpenEventHandlers(const std::shared_ptr<adsdk::AppOpenAd>& ad) {
  AppOpenFormat::bind(*this, row_of(app_open_table(), Tier::Medium), ad);
}
void AdmobAdsManager::RegisterSAppOpenEventHandlers(const std::shared_ptr<adsdk::AppOpenAd>& ad) {
  AppOpenFormat::bind(*this, row_of(app_open_table(), Tier::Low), ad);
}

// The handlers hold the manager weakly and the ad not at all: the ad owns them.
void AdmobAdsManager::AppOpenFormat::bind(AdmobAdsManager& m, const AppOpenTier& row,
                                          const std::shared_ptr<adsdk::AppOpenAd>& ad) {
  if (!ad) return;
  // The amount is logged in micros, unconverted: 12500 stands for 0.0125 of the currency.
  ad->on_paid = engine::while_alive(m.alive_, [&row](const adsdk::AdValue& value) {
    engine::Log::info(
        fill_pattern(row.own.paid_line, std::to_string(value.value_micros), value.currency_code));
  });
  ad->on_impression =
      engine::while_alive(m.alive_, [&row] { engine::Log::info(row.own.impression_line); });
  ad->on_clicked =
      engine::while_alive(m.alive_, [&row] { engine::Log::info(row.own.clicked_line); });
  ad->on_opened = engine::while_alive(m.alive_, [&m, &row] { on_opened(m, row); });
  ad->on_closed = engine::while_alive(m.alive_, [&m, &row] { on_closed(m, row); });
  ad->on_failed_to_open = engine::while_alive(
      m.alive_, [&m, &row](const adsdk::AdError& error) { on_failed_to_open(m, row, error); });
}

void AdmobAdsManager::AppOpenFormat::on_opened(AdmobAdsManager& m, const AppOpenTier& row) {
  engine::Log::info(row.own.opened_line);
  report_event(row.opened);
  write_line(row.opened);
  if (row.next_event) row.next_event->remove(&m, kOpLoadAppOpenAd);
  // Makes ShowAppOpenAd refuse a second ad until on_closed clears the flag.
  m.isShowingAppOpenAd = true;
}

// Shared by close and failed open. False tells the caller that another tier has become current, so
// the rest of its clean-up is skipped.
bool AdmobAdsManager::AppOpenFormat::release(AdmobAdsManager& m, const AppOpenTier& row) {
  if (!app_open_tiers().is(row.tier)) return false;
  if (row.next_event) row.next_event->remove(&m, kOpLoadAppOpenAd);
  m.*row.own.loaded = false;
  // The row decides whether the next load starts over from full_screen_start() or stays on this
  // tier.
  app_open_tiers().enable(row.own.close_resets ? m.full_screen_start() : row.tier);
  return true;
}

void AdmobAdsManager::AppOpenFormat::on_closed(AdmobAdsManager& m, const AppOpenTier& row) {
  engine::Log::info(row.own.closed_line);
  (m.*row.ad).reset();
  // Cleared before release can return early; otherwise a tier change would leave later shows
  // blocked.
  m.isShowingAppOpenAd = false;
  report_event(row.closed);
  aoAdStatus = AdLoadingStatus::NotLoaded;
  if (!release(m, row)) return;
  write_line(row.closed);
  set_overlay(m.Loading, false);
  if (m.engine().active_scene_index() == 0) return;
  put_banners_back(m);
}

void AdmobAdsManager::AppOpenFormat::on_failed_to_open(AdmobAdsManager& m, const AppOpenTier& row,
                                                       const adsdk::AdError& error) {
  // The row chooses between the bare message and the full error text, and below also the log
  // level.
  const std::string line =
      fill_pattern(row.own.failed_to_open_line,
                   row.own.failed_to_open_uses_message ? error.message() : error.to_string());
  if (row.own.failed_to_open_is_error) {
    engine::Log::error(line);
  } else {
    engine::Log::info(line);
  }
  (m.*row.ad).reset();
  report_event(row.failed_to_open);
  aoAdStatus = AdLoadingStatus::NotLoaded;
  if (!release(m, row)) return;
  write_line(row.failed_to_open);
}

// The small banner goes to the top right. The medium one returns if Show_MediumBanner and a corner
// flag are set; bottom left wins when both corners are set, and with neither it stays hidden.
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
