/*
 * Implements the banner view and the simulator's side of banners: the list of live views, queries
 * on it, and simulated clicks, impressions, payments and failed refreshes. A load is recorded and
 * scheduled, then its answer is posted to the main thread and applied to the view. Changes in what
 * is on screen are noted as show or close events. The simulator's list holds a shared reference to
 * each registered view until destroy() removes it.
 */
#include "adsdk/banner_view.h"

#include <algorithm>

#include "adsdk/internal.h"
#include "adsdk/simulator.h"

namespace adsdk {

std::shared_ptr<BannerView> BannerView::create(Simulator& sdk, std::string unit_id, AdSize size,
                                               AdPosition position) {
  sdk.assert_main_thread();
  auto banner = std::make_shared<BannerView>(sdk.link_, sdk.next_banner_id_++, std::move(unit_id),
                                             size, position);
  sdk.register_banner(banner);
  return banner;
}

BannerView::BannerView(std::shared_ptr<detail::Link> link, std::uint64_t id, std::string unit,
                       AdSize size, AdPosition position)
    : link_(std::move(link)), id_(id), unit_(std::move(unit)), size_(size), position_(position) {}

void BannerView::load_ad(const AdRequest& /*request*/) {
  Simulator* s = sim();
  if (!s || destroyed_) return;
  LoadRequest& request = s->record_load(AdFormat::kBanner, unit_);
  request.banner = id_;
  // The closure owns a reference to the view, so the view survives until the answer even if it is
  // destroyed meanwhile. It copies outcome and seq instead of keeping the reference to the
  // recorded request.
  s->schedule(
      [self = shared_from_this(), outcome = request.outcome, seq = request.seq](Host& host) {
        const detail::LoadResult result = detail::load_result(outcome, seq);
        if (!result.response && !result.error) return;  // a banner's "empty" answer is silence
        // One request may be delivered several times, or not at all when deliveries is 0, so
        // apply_load has to cope with repeats.
        for (int i = 0; i < result.deliveries; ++i) {
          host.post_to_main(
              [self, result, seq] { self->apply_load(result.response, result.error, seq); });
        }
      },
      request.latency);
}

void BannerView::apply_load(const std::optional<ResponseInfo>& response,
                            const std::optional<LoadAdError>& error, std::uint64_t request) {
  Simulator* s = sim();
  // Tested again here because destroy() may have run between the request and its answer.
  if (destroyed_ || !s) return;
  if (request != 0) {
    AdEvent e = ad_event(AdEventKind::kResult, AdFormat::kBanner, unit_, request, id_);
    e.filled = response.has_value();
    s->note(std::move(e));
  }
  // A failure changes neither loaded_ nor response_, so a banner that already holds an ad keeps
  // showing it.
  if (response) {
    // Taken before loaded_ changes, so the first load of a shown view notes a show event while a
    // reload on screen notes none. response_ is set before note_screen because the event carries
    // its request number.
    const bool was_on = on_screen();
    loaded_ = true;
    response_ = response;
    note_screen(was_on);
    // Fired last, so the handler sees the view fully updated.
    detail::fire(on_loaded);
  } else if (error) {
    detail::fire(on_load_failed, *error);
  }
}

void BannerView::show() {
  Simulator* s = sim();
  if (!s || destroyed_) return;
  s->assert_main_thread();
  // Throws before any state changes, so a failed show() leaves the view as it was.
  s->throw_if_banner_fault();
  const bool was_on = on_screen();
  visible_ = true;
  note_screen(was_on);
}

void BannerView::hide() {
  if (!sim() || destroyed_) return;
  const bool was_on = on_screen();
  visible_ = false;
  note_screen(was_on);
}

// Notes only a real change: showing a view without an ad, or hiding one already hidden, records
// nothing.
void BannerView::note_screen(bool was_on) {
  Simulator* s = sim();
  if (!s || on_screen() == was_on) return;
  s->note(ad_event(was_on ? AdEventKind::kClose : AdEventKind::kShow, AdFormat::kBanner, unit_,
                   request(), id_));
}

std::uint64_t BannerView::request() const {
  return response_ ? detail::request_of(*response_) : 0;
}

void BannerView::set_position(AdPosition position) {
  Simulator* s = sim();
  if (!s || destroyed_) return;
  s->throw_if_banner_fault();
  position_ = position;
}

void BannerView::destroy() {
  if (destroyed_) return;
  // Captured before the flags are cleared, so a banner on screen still gets its close event.
  const bool was_on = on_screen();
  destroyed_ = true;
  visible_ = false;
  note_screen(was_on);
  // Must stay last: the simulator's list may hold the last reference, and the view could be gone
  // once this returns.
  if (Simulator* s = sim()) s->forget_banner(this);
}

void Simulator::forget_banner(const BannerView* banner) {
  std::erase_if(banners_, [&](const std::shared_ptr<BannerView>& b) { return b.get() == banner; });
}

void Simulator::throw_if_banner_fault() const {
  if (banner_fault_) throw SdkError(*banner_fault_);
}

std::vector<BannerRecord> Simulator::banners() const {
  std::vector<BannerRecord> out;
  for (const auto& b : banners_) {
    out.push_back({b->id(), b->unit_id(), b->size(), b->position(), b->visible(), b->loaded()});
  }
  return out;
}

std::vector<BannerRecord> Simulator::visible_banners() const {
  std::vector<BannerRecord> out = banners();
  std::erase_if(out, [](const BannerRecord& r) { return !r.on_screen(); });
  return out;
}

// With no position given, a match anywhere on the screen counts.
bool Simulator::is_banner_visible(std::string_view unit, std::optional<AdPosition> at) const {
  return std::any_of(banners_.begin(), banners_.end(), [&](const std::shared_ptr<BannerView>& b) {
    return b->unit_id() == unit && b->visible() && b->loaded() && (!at || b->position() == *at);
  });
}

// Calls fn for each view of the unit that holds an ad, and returns how many there were. With
// on_screen_only false, hidden views count too.
int Simulator::for_each_banner(std::string_view unit, bool on_screen_only,
                               const std::function<void(const std::shared_ptr<BannerView>&)>& fn) {
  assert_main_thread();
  int count = 0;
  for (const auto& b : banners_) {
    if (b->unit_id() != unit || !b->loaded()) continue;
    if (on_screen_only && !b->visible()) continue;
    fn(b);
    ++count;
  }
  return count;
}

int Simulator::user_click_banner(std::string_view unit) {
  const int n = for_each_banner(unit, true, [&](const std::shared_ptr<BannerView>& b) {
    note_banner(*b, AdEventKind::kClick);
    // The closure holds its own reference and tests the view again when it runs, since it may have
    // been destroyed after posting.
    post([b] {
      if (!b->destroyed() && b->sim()) detail::fire(b->on_clicked);
    });
  });
  // The listener is told once per call, not once per view: two matching banners give a return
  // value of 2 and one notification. With no match it is not told.
  if (n) tell_user_listener(UserActionKind::kBannerClick, std::string(unit));
  return n;
}

int Simulator::user_close_banner_content(std::string_view unit) {
  const int n = for_each_banner(unit, true, [&](const std::shared_ptr<BannerView>& b) {
    note_banner(*b, AdEventKind::kReturn);
    post([b] {
      if (!b->destroyed() && b->sim()) detail::fire(b->on_full_screen_closed);
    });
  });
  if (n) tell_user_listener(UserActionKind::kBannerReturn, std::string(unit));
  return n;
}

int Simulator::banner_impression(std::string_view unit) {
  const int n = for_each_banner(unit, true, [&](const std::shared_ptr<BannerView>& b) {
    note_banner(*b, AdEventKind::kImpression);
    post([b] {
      if (!b->destroyed() && b->sim()) detail::fire(b->on_impression);
    });
  });
  if (n) tell_user_listener(UserActionKind::kBannerImpression, std::string(unit));
  return n;
}

// Targets a single view by id, which tells apart banners sharing a unit. It returns false if that
// view is unknown or not on screen.
bool Simulator::banner_impression(std::uint64_t banner_id) {
  assert_main_thread();
  for (const auto& b : banners_) {
    if (b->id() != banner_id || !b->on_screen()) continue;
    note_banner(*b, AdEventKind::kImpression);
    post([b] {
      if (!b->destroyed() && b->sim()) detail::fire(b->on_impression);
    });
    tell_user_listener(UserActionKind::kBannerViewImpression, b->unit_id(), {}, banner_id);
    return true;
  }
  return false;
}

int Simulator::post_banner_paid(std::string_view unit, const AdValue& value) {
  const int n = for_each_banner(unit, true, [&](const std::shared_ptr<BannerView>& b) {
    // Built here instead of through note_banner because the event also carries the amount and
    // currency.
    AdEvent e =
        ad_event(AdEventKind::kPaid, AdFormat::kBanner, b->unit_id(), b->request(), b->id());
    e.micros = value.value_micros;
    e.currency = value.currency_code;
    note(std::move(e));
    post([b, value] {
      if (!b->destroyed() && b->sim()) detail::fire(b->on_paid, value);
    });
  });
  if (n) tell_user_listener(UserActionKind::kBannerPaid, std::string(unit), value);
  return n;
}

int Simulator::fail_refresh(std::string_view unit) {
  return for_each_banner(unit, false, [&](const std::shared_ptr<BannerView>& b) {
    // Request number 0 makes apply_load skip the result event; on_load_failed still fires, and the
    // current ad stays in place. Hidden views are included.
    post([b] { b->apply_load(std::nullopt, LoadAdError(kNoFill), 0); });
  });
}

// Ties the event to the load request that brought the banner's current ad.
void Simulator::note_banner(const BannerView& b, AdEventKind kind) {
  note(ad_event(kind, AdFormat::kBanner, b.unit_id(), b.request(), b.id()));
}

}  // namespace adsdk
