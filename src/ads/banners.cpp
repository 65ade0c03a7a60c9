/*
 * Runs one load, show and hide path for the small, small adaptive and medium banners. A load
 * requests the tier that the kind's flags currently select and binds four handlers to the new
 * view. When a tier with a next event fails, the flags move to the next tier and the event starts
 * the load again; a success sets the loaded flag, which blocks further loads. Past their direct
 * log lines, handlers act only while the flags still select their own tier. The public load and
 * show operations at the end only pick the kind.
 */
#include <exception>
#include <string>

#include "ads/admob_ga_helper.h"
#include "ads/banner_formats.h"
#include "ads/preference_manager.h"
#include "adsdk/simulator.h"
#include "engine/liveness.h"
#include "engine/log.h"

// The three banner waterfalls. Every step reads its differences from the kind's tier table
// (banner_tiers.cpp); the views belong to the SDK and are hidden, never destroyed.

namespace {

void write(std::string_view line) {
  AdmobAdsManager::Logging::Log(std::string(line));
}

}  // namespace

void AdmobAdsManager::BannerFormats::load(AdmobAdsManager& m, BannerKind k) {
  const BannerFormat& kind = banner_format(k);
  if (kind.load_needs_sdk && !m.isAdmobInitialized) return;
  if (!PreferenceManager::GetAdsStatus() || kind.loaded(m) || m.AdTypes == AdType::NoAd) return;
  // The null test must come first, because reading through a null member pointer is undefined.
  // Once set, the latch ends each later load here.
  if (kind.latch && m.*kind.latch) return;
  // sdk_ is dereferenced below, so a null one must stop the load here.
  if (!m.online() || !m.sdk_) return;

  const BannerTier& row = row_of(kind.tiers, kind.flags().current());
  write_line(row.request);
  report_event(row.request);
  // Subscribed before the request goes out, so a failure that raises the event finds this load
  // waiting. A row without a next event ends the walk.
  if (row.next_event) {
    // The events are class-wide and may outlive this manager.
    row.next_event->add(&m, kind.op,
                        engine::while_alive(m.alive_, [&m, load = kind.load] { (m.*load)(); }));
  }

  std::shared_ptr<adsdk::BannerView>& slot = m.*row.ad;
  // slot refers to the manager's own member, so this assignment puts the view where show, hide and
  // bind look for it. An earlier view of the same tier loses this reference.
  slot =
      adsdk::BannerView::create(*m.sdk_, m.ADMOB_ID.*row.unit, kind.size(*m.sdk_), kind.created_at);
  // The handlers go on before load_ad, so no outcome can arrive without a listener.
  bind(m, kind, row);
  slot->load_ad(adsdk::AdRequest{});
  // The SDK shows a new view; the player sees a banner only through a show call.
  slot->hide();
}

void AdmobAdsManager::BannerFormats::show(AdmobAdsManager& m, BannerKind k,
                                          adsdk::AdPosition position) {
  const BannerFormat& kind = banner_format(k);
  if (!PreferenceManager::GetAdsStatus() || !m.isAdmobInitialized || m.AdTypes == AdType::NoAd)
    return;
  // The SDK may throw from show or set_position; a banner that cannot be shown must not take
  // the caller's scene down with it.
  try {
    // The try also covers the load that show_tier may start when the view is missing.
    show_tier(m, kind, position);
  } catch (const std::exception& e) {
    AdmobAdsManager::Logging::Log(std::string(kind.show_error) + e.what());
  }
}

void AdmobAdsManager::BannerFormats::show_tier(AdmobAdsManager& m, const BannerFormat& kind,
                                               adsdk::AdPosition position) {
  const BannerTier& row = row_of(kind.tiers, kind.flags().current());
  write_line(row.show);
  report_event(row.show);

  // This copy keeps the view alive through the calls below, even if the manager's member is
  // replaced meanwhile.
  const std::shared_ptr<adsdk::BannerView> view = m.*row.ad;
  if (view) {
    write_line(row.will_display);
    // Only the two bottom corners are recorded. Bottom-left gives Show_MediumBanner and
    // Medium_BottomLeft true and Medium_BottomRight false; top-right leaves all three as they
    // were.
    if (kind.remembers_placement) {
      if (position == adsdk::AdPosition::kBottomLeft ||
          position == adsdk::AdPosition::kBottomRight) {
        m.Show_MediumBanner = true;
        m.Medium_BottomLeft = position == adsdk::AdPosition::kBottomLeft;
        m.Medium_BottomRight = position == adsdk::AdPosition::kBottomRight;
      }
    }
    view->hide();
    view->show();
    view->set_position(position);
    return;
  }
  // Without a view, only the Low tier starts a new load. On High or Medium the call ends with the
  // show line and event already sent.
  if (row.tier != Tier::Low) return;
  if (!kind.missing_low_line.empty()) write(kind.missing_low_line);
  if (kind.remembers_placement)
    m.Show_MediumBanner = m.Medium_BottomLeft = m.Medium_BottomRight = false;
  (m.*kind.load)();
}

// Walks all the rows rather than the current one, because the flags may have moved on since a
// tier's view was created.
void AdmobAdsManager::BannerFormats::hide_views(AdmobAdsManager& m, BannerKind k) {
  for (const BannerTier& row : banner_format(k).tiers)
    if (const auto& view = m.*row.ad) view->hide();
}

// Leaves the tier flags and the loaded flag alone, so the same view can be shown again, and a new
// load is refused while the loaded flag stays set.
void AdmobAdsManager::BannerFormats::hide(AdmobAdsManager& m, BannerKind k) {
  const BannerFormat& kind = banner_format(k);
  // With views on two tiers, a per-view kind writes its line twice and the others once; with no
  // views, it writes none and the others still write one.
  if (!kind.hide_line_per_view) {
    write(kind.hide_line);
    hide_views(m, k);
  } else {
    for (const BannerTier& row : kind.tiers) {
      if (const auto& view = m.*row.ad) {
        write(kind.hide_line);
        view->hide();
      }
    }
  }
  if (kind.remembers_placement)
    m.Show_MediumBanner = m.Medium_BottomLeft = m.Medium_BottomRight = false;
}

// The handlers capture kind and row by reference, so the tier tables must outlive the views bound
// to them.
void AdmobAdsManager::BannerFormats::bind(AdmobAdsManager& m, const BannerFormat& kind,
                                          const BannerTier& row) {
  const std::shared_ptr<adsdk::BannerView>& view = m.*row.ad;
  if (!view) return;
  // The handlers reach the manager only while it lives, and the view only weakly: the view owns
  // them, so holding it strongly would keep it alive for ever.
  const std::weak_ptr<adsdk::BannerView> weak = view;
  view->on_loaded = engine::while_alive(m.alive_, [&m, &kind, &row, weak] {
    const auto v = weak.lock();
    on_loaded(m, kind, row, v.get());
  });
  view->on_load_failed = engine::while_alive(
      m.alive_,
      [&m, &kind, &row](const adsdk::LoadAdError& error) { on_failed(m, kind, row, error); });
  view->on_clicked = engine::while_alive(m.alive_, [&m, &kind, &row] { on_clicked(m, kind, row); });
  view->on_full_screen_closed =
      engine::while_alive(m.alive_, [&m, &kind, &row] { on_closed(m, kind, row); });
}

// For a Medium row, kEnableSelf enables Medium again, while kReset enables whatever tier
// reset_tier returns for the manager.
void AdmobAdsManager::BannerFormats::apply(AdmobAdsManager& m, const BannerFormat& kind,
                                           const BannerTier& row, BannerMove move) {
  switch (move) {
    case BannerMove::kNone:
      return;
    case BannerMove::kEnableSelf:
      kind.flags().enable(row.tier);
      return;
    case BannerMove::kReset:
      kind.flags().enable(kind.reset_tier(m));
      return;
  }
}

void AdmobAdsManager::BannerFormats::on_loaded(AdmobAdsManager& m, const BannerFormat& kind,
                                               const BannerTier& row,
                                               const adsdk::BannerView* view) {
  if (!row.own.direct_loaded.empty()) {
    // With the view gone or no response info, the line is written without response text.
    const bool has = view && view->response_info();
    engine::Log::info(std::string(row.own.direct_loaded) +
                      (has ? view->response_info()->to_string() : std::string()));
  }
  // A late answer from a tier the flags have left changes no status, loaded flag or subscription.
  if (!kind.flags().is(row.tier)) return;
  *kind.status = AdLoadingStatus::Loaded;
  write_line(row.loaded);
  report_event(row.loaded);
  kind.loaded(m) = true;
  kind.flags().enable(row.tier);
  // A subscription left in place would let a later raise of the class-wide event call this load
  // again.
  if (row.next_event) row.next_event->remove(&m, kind.op);
}

void AdmobAdsManager::BannerFormats::on_failed(AdmobAdsManager& m, const BannerFormat& kind,
                                               const BannerTier& row,
                                               const adsdk::LoadAdError& error) {
  if (!row.own.direct_failed.empty())
    engine::Log::error(std::string(row.own.direct_failed) + error.to_string());
  if (!kind.flags().is(row.tier)) return;
  *kind.status = kind.failed_status;
  write_line(row.no_inventory, " :: " + error.to_string());
  report_event(row.no_inventory);
  kind.loaded(m) = false;
  if (row.next_event) {
    // The flags must move before the raise: the load it triggers reads the current tier, and would
    // otherwise request the failed one again. If High fails and row.next is Medium, that load uses
    // the Medium row.
    kind.flags().enable(row.next);
    row.next_event->raise();
    return;
  }
  // The walk ends here without a retry. The flags return to the reset tier, where a later load
  // starts unless the latch stops it.
  kind.flags().enable(kind.reset_tier(m));
  if (kind.latch) m.*kind.latch = true;
}

void AdmobAdsManager::BannerFormats::on_clicked(AdmobAdsManager& m, const BannerFormat& kind,
                                                const BannerTier& row) {
  if (!row.own.direct_clicked.empty()) engine::Log::info(row.own.direct_clicked);
  if (!kind.flags().is(row.tier)) return;
  write_line(row.clicked);
  report_event(row.clicked);
  if (row.next_event) row.next_event->remove(&m, kind.op);
  apply(m, kind, row, row.own.on_click);
}

// Follows the same order as a click, but takes its move from on_close, which is kReset unless the
// row sets another.
void AdmobAdsManager::BannerFormats::on_closed(AdmobAdsManager& m, const BannerFormat& kind,
                                               const BannerTier& row) {
  if (!row.own.direct_closed.empty()) engine::Log::info(row.own.direct_closed);
  if (!kind.flags().is(row.tier)) return;
  write_line(row.closed);
  report_event(row.closed);
  if (row.next_event) row.next_event->remove(&m, kind.op);
  apply(m, kind, row, row.own.on_close);
}

// --- The contract's banner operations ------------------------------------------------------------

bool AdmobAdsManager::IsMediumBannerReady() {
  return isMediumBannerLoaded;
}
bool AdmobAdsManager::IsSmallBannerReady() {
  return isSmallBannerLoaded;
}
bool AdmobAdsManager::IsSmallAdaptiveBannerReady() {
  return isSmallAdaptiveBannerLoaded;
}
// No operation ever creates a smart banner, so this stays false.
bool AdmobAdsManager::IsSmallSmartBannerReady() {
  return isSmallSmartBannerLoaded;
}

void AdmobAdsManager::LoadSmallBanner() {
  BannerFormats::load(*this, BannerKind::kSmall);
}
void AdmobAdsManager::LoadMediumBanner() {
  BannerFormats::load(*this, BannerKind::kMedium);
}
void AdmobAdsManager::LoadSmallAdaptiveBanner() {
  BannerFormats::load(*this, BannerKind::kAdaptive);
}

void AdmobAdsManager::ShowSmallBanner(adsdk::AdPosition p) {
  BannerFormats::show(*this, BannerKind::kSmall, p);
}
void AdmobAdsManager::ShowSmallAdaptiveBanner(adsdk::AdPosition p) {
  BannerFormats::show(*this, BannerKind::kAdaptive, p);
}
void AdmobAdsManager::ShowMediumBanner(adsdk::AdPosition p) {
  BannerFormats::show(*this, BannerKind::kMedium, p);
}

void AdmobAdsManager::HideSmallBannerEvent() {
  BannerFormats::hide(*this, BannerKind::kSmall);
}
void AdmobAdsManager::HideSmallAdaptiveBannerEvent() {
  BannerFormats::hide(*this, BannerKind::kAdaptive);
}
void AdmobAdsManager::HideMediumBannerEvent() {
  BannerFormats::hide(*this, BannerKind::kMedium);
}

// Looks at the current smart tier alone, and writes no line when that tier has no view.
void AdmobAdsManager::HideSmallSmartBannerEvent() {
  const std::shared_ptr<adsdk::BannerView>& view =
      this->*row_of(smart_banner_table(), smart_banner_tiers().current()).ad;
  if (!view) return;
  Logging::Log("GG >> Admob:smallSmartBanner:Hide");
  view->hide();
}

// The suffix picks the tier: none is High, 2 is Medium and 3 is Low, for all three kinds below.
void AdmobAdsManager::BindSmallBannerEvents() {
  BannerFormats::bind(*this, BannerKind::kSmall, Tier::High);
}
void AdmobAdsManager::BindSmallBannerEvents2() {
  BannerFormats::bind(*this, BannerKind::kSmall, Tier::Medium);
}
void AdmobAdsManager::BindSmallBannerEvents3() {
  BannerFormats::bind(*this, BannerKind::kSmall, Tier::Low);
}
void AdmobAdsManager::BindSmallAdaptiveBannerEvents() {
  BannerFormats::bind(*this, BannerKind::kAdaptive, Tier::High);
}
void AdmobAdsManager::BindSmallAdaptiveBannerEvents2() {
  BannerFormats::bind(*this, BannerKind::kAdaptive, Tier::Medium);
}
void AdmobAdsManager::BindSmallAdaptiveBannerEvents3() {
  BannerFormats::bind(*this, BannerKind::kAdaptive, Tier::Low);
}
void AdmobAdsManager::BindMediumBannerEvents() {
  BannerFormats::bind(*this, BannerKind::kMedium, Tier::High);
}
void AdmobAdsManager::BindMediumBannerEvents2() {
  BannerFormats::bind(*this, BannerKind::kMedium, Tier::Medium);
}
void AdmobAdsManager::BindMediumBannerEvents3() {
  BannerFormats::bind(*this, BannerKind::kMedium, Tier::Low);
}
