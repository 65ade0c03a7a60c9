/*
 * Runs the simulated SDK's clock, load outcomes and records. Requests are given their outcome when
 * made and queued with a due time; pump, which has to be called repeatedly, takes the due ones and
 * runs their completions on the main thread or the worker, depending on the thread mode.
 * Completions post to the host, and what happens to ads is noted as events. The statistics are
 * computed from the request and event lists on demand, so there are no separate counters to keep
 * in step.
 */
#include "adsdk/simulator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <set>
#include <utility>

#include "adsdk/internal.h"
#include "adsdk/worker.h"

namespace adsdk {
namespace {

// Real time comes in as seconds computed from frame counts; a request made 30 frames before is
// due now even when the two sums round apart by an ulp.
constexpr double kDueSlackSeconds = 1e-6;

}  // namespace

std::string_view to_string(CloseOrder order) {
  return order == CloseOrder::kResumeFirst ? "resume-first" : "closed-first";
}

std::optional<CloseOrder> parse_close_order(std::string_view text) {
  if (text == "closed-first") return CloseOrder::kClosedFirst;
  if (text == "resume-first") return CloseOrder::kResumeFirst;
  return std::nullopt;
}

std::optional<ConsentStep> parse_consent_step(std::string_view text) {
  if (text == "update") return ConsentStep::kUpdate;
  if (text == "load") return ConsentStep::kLoad;
  if (text == "show") return ConsentStep::kShow;
  return std::nullopt;
}

std::string_view to_string(LoadOutcome outcome) {
  switch (outcome) {
    case LoadOutcome::kFill:
      return "fill";
    case LoadOutcome::kNoFill:
      return "nofill";
    case LoadOutcome::kEmpty:
      return "empty";
    case LoadOutcome::kDouble:
      return "double";
    case LoadOutcome::kNetworkError:
      return "network";
  }
  return "unknown";
}

std::string_view to_string(AdEventKind kind) {
  switch (kind) {
    case AdEventKind::kResult:
      return "result";
    case AdEventKind::kShow:
      return "show";
    case AdEventKind::kShowFailed:
      return "showfail";
    case AdEventKind::kImpression:
      return "impression";
    case AdEventKind::kClick:
      return "click";
    case AdEventKind::kReward:
      return "reward";
    case AdEventKind::kPaid:
      return "paid";
    case AdEventKind::kClose:
      return "close";
    case AdEventKind::kReturn:
      return "return";
  }
  return "unknown";
}

// Compares against to_string, so the two directions cannot disagree on a spelling. A new kind must
// be added to this list too, or its text will not parse.
std::optional<AdEventKind> parse_ad_event_kind(std::string_view text) {
  for (AdEventKind k : {AdEventKind::kResult, AdEventKind::kShow, AdEventKind::kShowFailed,
                        AdEventKind::kImpression, AdEventKind::kClick, AdEventKind::kReward,
                        AdEventKind::kPaid, AdEventKind::kClose, AdEventKind::kReturn})
    if (to_string(k) == text) return k;
  return std::nullopt;
}

// The constructing thread becomes the main thread that assert_main_thread checks against. The link
// points back here for the objects and completions that may outlive the simulator.
Simulator::Simulator(Host& host, SimulatorSettings settings)
    : host_(host),
      settings_(std::move(settings)),
      link_(std::make_shared<detail::Link>(detail::Link{this})),
      main_thread_(std::this_thread::get_id()) {
  assert(settings_.latency_seconds >= 0 && "latency must not be negative");
  if (settings_.thread_mode != ThreadMode::kMain) worker_ = std::make_unique<Worker>();
}

Simulator::~Simulator() {
  // Cleared before the worker goes, so completions still queued at the host find no simulator and
  // do nothing.
  link_->sim = nullptr;
  worker_.reset();
}

void Simulator::assert_main_thread() const {
  assert(std::this_thread::get_id() == main_thread_ && "the ads SDK is main-thread only");
}

// Runs the completions that are due and returns how many were taken. In free mode they may still
// be running when it returns.
std::size_t Simulator::pump() {
  assert_main_thread();
  const double now = host_.real_time_seconds();
  // Free mode: a batch handed over kFreeLagSeconds ago is waited for, so none arrives later.
  auto caught_up = free_batches_.begin();
  // Batches are appended in the order handed over, so the loop can stop at the first one that is
  // still recent enough to be left alone.
  for (; caught_up != free_batches_.end() &&
         caught_up->handed_at + kFreeLagSeconds <= now + kDueSlackSeconds;
       ++caught_up)
    worker_->wait_for(caught_up->ticket);
  free_batches_.erase(free_batches_.begin(), caught_up);

  std::vector<std::function<void()>> jobs;
  // Due operations run in the order requested, not by due time: if A is requested with a latency
  // of 2 s and then B with 1 s, a single pump after 2 s finishes A before B. The stable partition
  // also keeps that order for those left waiting.
  auto first_late =
      std::stable_partition(pending_.begin(), pending_.end(),
                            [&](const PendingOp& op) { return op.due <= now + kDueSlackSeconds; });
  for (auto it = pending_.begin(); it != first_late; ++it) {
    jobs.push_back([finish = std::move(it->finish), &host = host_] { finish(host); });
  }
  // Removed before any completion runs, so one that schedules new work on the main thread adds to
  // a settled list and is not run twice.
  pending_.erase(pending_.begin(), first_late);
  const std::size_t count = jobs.size();
  if (settings_.thread_mode == ThreadMode::kFree) {
    for (auto& job : jobs) {
      // What the completion captured goes back to the main thread to be released there.
      job = [inner = std::move(job), &host = host_]() mutable {
        inner();
        host.post_to_main([spent = std::move(inner)] {});
      };
    }
    // The ticket is kept with the time of handing over so that a later pump can wait for the
    // batch; a ticket of 0 is not tracked.
    if (const std::uint64_t ticket = worker_->submit(std::move(jobs)))
      free_batches_.push_back({ticket, now});
  } else if (worker_) {
    worker_->run(std::move(jobs));
  } else {
    for (auto& job : jobs) job();
  }
  return count;
}

bool Simulator::set_fill(std::string_view unit, std::string_view pattern) {
  return fill_.set(unit, pattern);
}

bool Simulator::set_latency(double seconds) {
  // Written as a negated comparison so that NaN is refused along with negative values. Requests
  // already pending keep their due time.
  if (!(seconds >= 0) || !std::isfinite(seconds)) return false;
  settings_.latency_seconds = seconds;
  return true;
}

void Simulator::set_thread_mode(ThreadMode mode) {
  assert_main_thread();
  // The worker is drained and its tickets dropped before the mode changes, so pump does not later
  // wait on a ticket from a worker that has been replaced. A switch between the two worker modes
  // keeps the same worker.
  if (worker_) worker_->drain();
  free_batches_.clear();
  settings_.thread_mode = mode;
  if (mode != ThreadMode::kMain && !worker_) worker_ = std::make_unique<Worker>();
  if (mode == ThreadMode::kMain) worker_.reset();
}

// Falls back to main mode, so operations still pending are finished by pump on the main thread.
void Simulator::stop_worker() {
  assert_main_thread();
  worker_.reset();
  free_batches_.clear();
  settings_.thread_mode = ThreadMode::kMain;
}

// A known class name is replaced in place and keeps its position; a new one goes to the end. The
// order matters because initialization reports it.
void Simulator::set_adapter(AdapterStatus adapter) {
  auto it = std::find_if(adapters_.begin(), adapters_.end(), [&](const AdapterStatus& a) {
    return a.class_name == adapter.class_name;
  });
  if (it != adapters_.end()) {
    *it = std::move(adapter);
  } else {
    adapters_.push_back(std::move(adapter));
  }
}

void Simulator::clear_adapters() {
  adapters_.clear();
}

// With nothing configured the SDK's own entry stands in, so an initialization result is not empty.
std::vector<AdapterStatus> Simulator::adapters() const {
  if (!adapters_.empty()) return adapters_;
  return {AdapterStatus{std::string(kSdkAdapterClassName), AdapterState::kReady, "Ready."}};
}

void Simulator::set_banner_fault(bool on, std::string message) {
  // Turning the fault off discards the message. Turned on with an empty message it still counts as
  // on.
  banner_fault_ = on ? std::optional<std::string>(std::move(message)) : std::nullopt;
}

// Passing no text clears the error for that step; a set error stays for every later use of the
// step until then.
void Simulator::set_consent_error(ConsentStep step, std::optional<std::string> text) {
  consent_errors_[static_cast<std::size_t>(step)] = std::move(text);
}

// Decides the outcome when the request is made, so losing the network during the latency does not
// change it. The request is added to the list that unit_stats reads.
LoadRequest& Simulator::record_load(AdFormat format, const std::string& unit) {
  assert_main_thread();
  LoadRequest request;
  // Numbers start at 1 and follow the list, so request n is at index n - 1, which unit_stats
  // relies on; 0 is left to mean no request. Removing entries would break both.
  request.seq = requests_.size() + 1;
  request.unit = unit;
  request.format = format;
  request.real_time = host_.real_time_seconds();
  // Every request uses up its letter, also one that the network then fails.
  RequestPlan plan{FillLetter::kFill, settings_.latency_seconds};
  // A planner replaces both the fill script and the configured latency, and while it is set the
  // script's positions do not advance.
  if (planner_) {
    plan = planner_(format, unit);
    assert(plan.latency_seconds >= 0 && std::isfinite(plan.latency_seconds) &&
           "a latency is a duration");
    // Where asserts are compiled out, a negative, infinite or NaN latency becomes 0, as a due time
    // made from it could otherwise keep the operation pending for ever.
    if (!(plan.latency_seconds >= 0) || !std::isfinite(plan.latency_seconds))
      plan.latency_seconds = 0;
  } else {
    plan.letter = fill_.next(unit);
  }
  const FillLetter letter = plan.letter;
  // An unreachable network overrides the letter: with "FN", a first request made offline fails and
  // the next one online gets N.
  if (host_.reachability() == Reachability::kNotReachable) {
    request.outcome = LoadOutcome::kNetworkError;
  } else {
    switch (letter) {
      case FillLetter::kFill:
        request.outcome = LoadOutcome::kFill;
        break;
      case FillLetter::kNoFill:
        request.outcome = LoadOutcome::kNoFill;
        break;
      case FillLetter::kEmpty:
        request.outcome = LoadOutcome::kEmpty;
        break;
      case FillLetter::kDouble:
        request.outcome = LoadOutcome::kDouble;
        break;
    }
  }
  request.latency = plan.latency_seconds;
  requests_.push_back(std::move(request));
  return requests_.back();
}

void Simulator::schedule(std::function<void(Host&)> finish) {
  schedule(std::move(finish), settings_.latency_seconds);
}

void Simulator::schedule(std::function<void(Host&)> finish, double latency_seconds) {
  assert_main_thread();
  // Due times count from the call: a request at 10 s with a latency of 0.5 s is finished by the
  // first pump from 10.5 s on, give or take the slack.
  pending_.push_back({host_.real_time_seconds() + latency_seconds, std::move(finish)});
}

void Simulator::note(AdEvent event) {
  assert_main_thread();
  // The time is stamped here, so a value the caller put in the event is overwritten.
  event.real_time = host_.real_time_seconds();
  events_.push_back(std::move(event));
}

// Rebuilds the whole table from the lists on each call. A unit appears as soon as it has a request
// or an event, and requests without a result yet count only as requests.
std::map<UnitKey, UnitStats> Simulator::unit_stats() const {
  std::map<UnitKey, UnitStats> out;
  for (const LoadRequest& r : requests_) ++out[UnitKey{r.format, r.unit}].requests;
  std::set<std::uint64_t> answered;  // a duplicated completion answers its request once
  for (const AdEvent& e : events_) {
    UnitStats& s = out[UnitKey{e.format, e.unit}];
    switch (e.kind) {
      case AdEventKind::kResult: {
        // Skips results that match no recorded request, and the second result of a doubled load:
        // two deliveries for request 5 add one fill.
        if (e.request == 0 || e.request > requests_.size() || !answered.insert(e.request).second)
          break;
        const LoadRequest& r = requests_[e.request - 1];
        // The event says only whether an ad came, so the result is derived again from the recorded
        // outcome to tell an error from an empty answer and to get its text. Network errors
        // therefore count under no_fills too.
        const detail::LoadResult result = detail::load_result(r.outcome, r.seq);
        if (e.filled) {
          ++s.fills;
        } else if (result.error) {
          ++s.no_fills;
          s.last_error = result.error->to_string();
        } else {
          ++s.empties;
        }
        break;
      }
      case AdEventKind::kShow:
        // Banner show events are left out of the count, as they are in shows().
        if (e.format != AdFormat::kBanner) ++s.shows;
        break;
      case AdEventKind::kShowFailed:
        ++s.show_failures;
        break;
      case AdEventKind::kImpression:
        ++s.impressions;
        break;
      case AdEventKind::kClick:
        ++s.clicks;
        break;
      case AdEventKind::kReward:
        ++s.rewards;
        break;
      case AdEventKind::kPaid:
        // Summed per currency, since amounts in different currencies cannot be added; a new
        // currency starts at 0.
        s.paid_micros[e.currency] += e.micros;
        break;
      case AdEventKind::kClose:
      case AdEventKind::kReturn:
        break;
    }
  }
  return out;
}

UnitStats Simulator::unit_stats(AdFormat format, std::string_view unit) const {
  const std::map<UnitKey, UnitStats> all = unit_stats();
  const auto it = all.find(UnitKey{format, std::string(unit)});
  // A unit without requests or events gives all-default statistics rather than an error.
  return it == all.end() ? UnitStats{} : it->second;
}

int Simulator::shows(AdFormat format) const {
  return static_cast<int>(std::count_if(events_.begin(), events_.end(), [format](const AdEvent& e) {
    return e.kind == AdEventKind::kShow && e.format == format && format != AdFormat::kBanner;
  }));
}

void Simulator::tell_user_listener(UserActionKind kind, std::string unit, AdValue value,
                                   std::uint64_t banner) {
  if (user_listener_) user_listener_(UserAction{kind, std::move(unit), std::move(value), banner});
}

// Counts requests of the unit across formats, unlike unit_stats, which keeps formats apart.
int Simulator::requests(std::string_view unit) const {
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                        [&](const LoadRequest& r) { return r.unit == unit; }));
}

// Both show functions refuse unless this gives kNone, which keeps an ad and a consent form from
// being on screen together.
Onscreen Simulator::onscreen() const {
  if (onscreen_) return onscreen_of(onscreen_->ad->format());
  if (consent_on_screen_) return Onscreen::kConsent;
  return Onscreen::kNone;
}

std::optional<OnscreenAd> Simulator::onscreen_ad() const {
  if (!onscreen_) return std::nullopt;
  // The result shares ownership of the ad, so it stays valid after the ad has been closed.
  return OnscreenAd{onscreen_->ad->format(), onscreen_->ad->unit_id(), onscreen_->ad};
}

}  // namespace adsdk
