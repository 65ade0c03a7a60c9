/*
 * Takes a full-screen ad from load request to close. A load is recorded with its outcome at once,
 * and after the latency the result is built, possibly on the worker thread, and posted to the main
 * thread. Showing puts the ad in the simulator's single on-screen slot, and the user actions work
 * on that slot, returning false when it is empty. Each action first notes an event for the
 * statistics, then posts the ad's callback, and last tells the user listener. Callbacks are
 * therefore still queued when the listener hears of the action.
 */
#include "adsdk/full_screen_ad.h"

#include "adsdk/internal.h"
#include "adsdk/simulator.h"

namespace adsdk {

bool FullScreenAd::can_show() const {
  return state_ == State::kReady && link_ && link_->sim != nullptr;
}

// Changes the state alone. The on-screen slot owns the ad through its own shared_ptr, so
// destroying a showing ad neither closes it nor stops its callbacks.
void FullScreenAd::destroy() {
  state_ = State::kDestroyed;
}

void FullScreenAd::start_load(Simulator& sdk, AdFormat format, std::string unit_id, Factory make,
                              Completion done) {
  const LoadRequest& request = sdk.record_load(format, unit_id);
  // Outcome and number are copied out of the record, so the completion does not touch the request
  // list from the worker thread.
  sdk.schedule(
      [link = sdk.link_, unit = std::move(unit_id), outcome = request.outcome, seq = request.seq,
       format, make, done = std::move(done)](Host& host) {
        const detail::LoadResult result = detail::load_result(outcome, seq);
        std::shared_ptr<FullScreenAd> ad;
        // An empty outcome has neither response nor error, so done is called with a null ad and no
        // error.
        if (result.response) ad = make(detail::AdInit{link, unit, *result.response});
        for (int i = 0; i < result.deliveries; ++i) {
          // The last delivery takes the ad along: an ad nobody keeps dies on the main thread.
          std::shared_ptr<FullScreenAd> delivered = ad;
          if (i + 1 == result.deliveries) ad.reset();
          host.post_to_main(
              [link, done, ad = std::move(delivered), error = result.error, format, unit, seq] {
                if (!link->sim) return;
                // Noted per delivery: a doubled load leaves two result events with the same
                // number, which unit_stats counts once.
                AdEvent e = ad_event(AdEventKind::kResult, format, unit, seq);
                e.filled = ad != nullptr;
                link->sim->note(std::move(e));
                done(ad, error);
              });
        }
      },
      request.latency);
}

// Reads the number back from the response id, so "sim-17" gives 17.
std::uint64_t FullScreenAd::request() const {
  return detail::request_of(response_);
}

void FullScreenAd::show_impl(RewardCallback on_reward) {
  if (Simulator* sim = link_ ? link_->sim : nullptr) {
    sim->show_full_screen(shared_from_this(), std::move(on_reward));
  }
}

void Simulator::show_full_screen(const std::shared_ptr<FullScreenAd>& ad,
                                 FullScreenAd::RewardCallback on_reward) {
  assert_main_thread();
  // The posted failure holds the ad, so its handler can still run after the caller has dropped it.
  auto fail = [&](ErrorKind kind) {
    post([link = link_, ad, error = AdError(kind)] {
      if (link->sim) detail::fire(ad->on_failed_to_open, error);
    });
  };
  using State = FullScreenAd::State;
  // Records the failure for the statistics as well as posting it; every refusal below goes through
  // here.
  auto failed = [&](ErrorKind kind) {
    AdEvent e = ad_event(AdEventKind::kShowFailed, ad->format(), ad->unit_id(), ad->request());
    e.reason = kind.message;
    note(std::move(e));
    fail(kind);
  };
  if (ad->state_ == State::kDestroyed) return failed(kAdNotReady);
  if (ad->state_ == State::kUsed) return failed(kAdReused);
  // Single use: a show attempt spends the ad whether or not it opens.
  ad->state_ = State::kUsed;
  // The armed failure serves one attempt. A destroyed or used ad is refused above and leaves it
  // armed for the next ad.
  if (show_fail_armed_) {
    show_fail_armed_ = false;
    return failed(kShowFailed);
  }
  if (onscreen() != Onscreen::kNone) return failed(kAnotherAdShowing);

  note_onscreen(*ad, AdEventKind::kShow);
  // The pause setting is copied into the slot, so closing resumes the app only if this show paused
  // it, even if the setting changes in between.
  onscreen_ = OnscreenSlot{ad, std::move(on_reward), settings_.pause_app_on_show};
  post([link = link_, ad] {
    if (link->sim) detail::fire(ad->on_opened);
  });
  if (onscreen_->paused_app) host_.pause_app_at_end_of_frame();
}

bool Simulator::user_close() {
  assert_main_thread();
  if (!onscreen_) return false;
  // The slot is emptied before the close is noted and the listener told, so the screen already
  // counts as free and the listener may show another ad. The local copy keeps the closed ad alive
  // meanwhile.
  const OnscreenSlot slot = std::move(*onscreen_);
  onscreen_.reset();
  note_onscreen(*slot.ad, AdEventKind::kClose);
  auto closed = [link = link_, ad = slot.ad] {
    if (link->sim) detail::fire(ad->on_closed);
  };
  auto resume = [link = link_, host = &host_] {
    if (link->sim) host->resume_app();
  };
  // An app that was not paused gets no resume. Otherwise the configured order decides which of the
  // two is posted first, and so which runs first.
  if (!slot.paused_app) {
    post(closed);
  } else if (settings_.close_order == CloseOrder::kClosedFirst) {
    post(closed);
    post(resume);
  } else {
    post(resume);
    post(closed);
  }
  tell_user_listener(UserActionKind::kClose);
  return true;
}

bool Simulator::user_click() {
  assert_main_thread();
  if (!onscreen_) return false;
  note_onscreen(*onscreen_->ad, AdEventKind::kClick);
  post([link = link_, ad = onscreen_->ad] {
    if (link->sim) detail::fire(ad->on_clicked);
  });
  tell_user_listener(UserActionKind::kClick);
  return true;
}

bool Simulator::user_reward() {
  assert_main_thread();
  if (!onscreen_) return false;
  const AdFormat format = onscreen_->ad->format();
  // Other formats have no reward to earn, so the action is refused before anything is noted.
  if (format != AdFormat::kRewarded && format != AdFormat::kRewardedInterstitial) return false;
  note_onscreen(*onscreen_->ad, AdEventKind::kReward);
  // The callback is copied and stays in the slot, so a second reward action on the same showing
  // grants again.
  post([link = link_, cb = onscreen_->on_reward, reward = settings_.reward] {
    if (link->sim) detail::fire(cb, reward);
  });
  tell_user_listener(UserActionKind::kReward);
  return true;
}

bool Simulator::user_impression() {
  assert_main_thread();
  if (!onscreen_) return false;
  note_onscreen(*onscreen_->ad, AdEventKind::kImpression);
  post([link = link_, ad = onscreen_->ad] {
    if (link->sim) detail::fire(ad->on_impression);
  });
  tell_user_listener(UserActionKind::kImpression);
  return true;
}

bool Simulator::post_paid(const AdValue& value) {
  assert_main_thread();
  if (!onscreen_) return false;
  // Built here instead of through note_onscreen because the event also carries the amount and
  // currency that unit_stats adds up.
  AdEvent paid = ad_event(AdEventKind::kPaid, onscreen_->ad->format(), onscreen_->ad->unit_id(),
                          onscreen_->ad->request());
  paid.micros = value.value_micros;
  paid.currency = value.currency_code;
  note(std::move(paid));
  post([link = link_, ad = onscreen_->ad, value] {
    if (link->sim) detail::fire(ad->on_paid, value);
  });
  tell_user_listener(UserActionKind::kPaid, {}, value);
  return true;
}

void Simulator::note_onscreen(const FullScreenAd& ad, AdEventKind kind) {
  note(ad_event(kind, ad.format(), ad.unit_id(), ad.request()));
}

}  // namespace adsdk
