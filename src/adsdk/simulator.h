#pragma once
// The simulator: the implementation of the SDK with test ads. One per program run, owned by the
// app and passed by reference to whoever calls the SDK; it must outlive nothing (SDK objects that
// outlive it turn inert), but its Host must outlive it.
//
// Time: every request completes `latency` real seconds after it arrived, when pump() finds it due;
// pump() runs the due completions in request order and posts their callbacks to the main thread.
// In worker mode the completions are built on a worker thread and posted from there, while pump()
// waits, so both modes deliver the same callbacks in the same order. In free mode pump() hands
// them to the worker and returns: they are posted while later frames run, in request order, at
// most kFreeLagSeconds late. Whatever a completion captured or made is released on the main
// thread, so no object of the game's ever dies on the worker.
//
// Full-screen layer: at most one ad (or the consent form) at a time. A shown ad stays until the
// user closes it; showing pauses the app at the end of the frame and closing resumes it (both
// configurable). Impressions are not automatic: whoever draws the ad reports the first one.
//
// Threads: every member is for the main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "adsdk/ad_value.h"
#include "adsdk/banner_view.h"
#include "adsdk/consent.h"
#include "adsdk/fill_script.h"
#include "adsdk/full_screen_ad.h"
#include "adsdk/host.h"
#include "adsdk/initialization_status.h"
#include "adsdk/simulator_records.h"
#include "adsdk/simulator_settings.h"
#include "adsdk/simulator_stats.h"

namespace adsdk {

class Worker;

class Simulator {
 public:
  explicit Simulator(Host& host, SimulatorSettings settings = {});
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  Host& host() const { return host_; }

  // The engine calls this once per frame and once per paused step. Returns how many requests
  // completed.
  std::size_t pump();
  std::size_t pending() const { return pending_.size(); }

  // Behaviour. Setters that take user text return false, changing nothing, when it is invalid.
  bool set_fill(std::string_view unit, std::string_view pattern);  // see FillScript; unit or "*"
  const FillScript& fill_script() const { return fill_; }
  bool has_request_planner() const { return static_cast<bool>(planner_); }
  // Decides every later load request's answer and latency in place of the fill script and the
  // latency setting (what-if runs draw them at random); an empty function hands back to those.
  struct RequestPlan {
    FillLetter letter = FillLetter::kFill;
    double latency_seconds = 0;
  };
  using RequestPlanner = std::function<RequestPlan(AdFormat format, const std::string& unit)>;
  void set_request_planner(RequestPlanner planner) { planner_ = std::move(planner); }
  bool set_latency(double seconds);  // >= 0; applies to new requests
  double latency() const { return settings_.latency_seconds; }
  // Completions handed to the worker before the change are all posted when this returns.
  void set_thread_mode(ThreadMode mode);
  ThreadMode thread_mode() const { return settings_.thread_mode; }
  // The worker finishes the completion it is running and drops the ones queued; from then on
  // completions run on the main thread. The host calls this before its main-thread queue goes.
  void stop_worker();
  // Adapter map entries, in the order first set; setting a class name again replaces its entry.
  void set_adapter(AdapterStatus adapter);
  void clear_adapters();
  std::vector<AdapterStatus> adapters() const;  // what initialize() reports now
  // Arms (or disarms) a failure of the next full-screen show; the show consumes it.
  void set_show_fail(bool armed) { show_fail_armed_ = armed; }
  bool show_fail_armed() const { return show_fail_armed_; }
  void set_close_order(CloseOrder order) { settings_.close_order = order; }
  CloseOrder close_order() const { return settings_.close_order; }
  void set_pause_app_on_show(bool on) { settings_.pause_app_on_show = on; }
  bool pause_app_on_show() const { return settings_.pause_app_on_show; }
  void set_screen(ScreenSize screen) { settings_.screen = screen; }
  ScreenSize screen() const { return settings_.screen; }
  void set_reward(Reward reward) { settings_.reward = std::move(reward); }
  // While on, BannerView::show() and set_position() throw SdkError(message).
  void set_banner_fault(bool on, std::string message = std::string(kDefaultBannerFaultText));
  bool banner_fault() const { return banner_fault_.has_value(); }

  // Consent behaviour (defaults: not required, a form available, no errors). An error text makes
  // every later call of that step fail with it; nullopt clears it.
  void set_consent_required(bool required) { consent_required_ = required; }
  void set_consent_form_available(bool available) { consent_form_configured_ = available; }
  void set_consent_error(ConsentStep step, std::optional<std::string> text);
  bool consent_required() const { return consent_required_; }
  bool consent_form_configured() const { return consent_form_configured_; }
  const std::optional<std::string>& consent_error(ConsentStep step) const {
    return consent_errors_[static_cast<std::size_t>(step)];
  }
  // The consent module forgets what it knew, as the SDK's reset does: the status is unknown and
  // no form is available until the next update.
  void reset_consent();

  // The user, on the full-screen ad on screen; false when there is none (or, for user_reward, it
  // is not a rewarded kind). Each posts its callback; user_reward may be repeated.
  bool user_close();  // on_closed and the app's resume, in the configured order
  bool user_click();
  bool user_reward();
  bool user_impression();
  bool post_paid(const AdValue& value);

  // The user, on banners of `unit` that are on screen (shown and holding an ad); each returns how
  // many banners it reached.
  int user_click_banner(std::string_view unit);
  int user_close_banner_content(std::string_view unit);  // back from what a click opened
  int banner_impression(std::string_view unit);
  // One banner view by its id (banners of different kinds may share a unit); false when that
  // view is not on screen.
  bool banner_impression(std::uint64_t banner_id);
  int post_banner_paid(std::string_view unit, const AdValue& value);
  // A failed refresh: on_load_failed ("No fill.") to every loaded banner of `unit`, shown or not.
  // The banner keeps showing its previous ad.
  int fail_refresh(std::string_view unit);

  // The user, on the consent form on screen; false when there is none. Accepting or declining is
  // a choice made: either makes the status kObtained before the form's callback runs, so the form
  // is not asked for again; dismissing (closing it without a choice) leaves the status as it is.
  bool user_dismiss_consent();
  bool user_accept_consent();
  bool user_decline_consent();
  // The last choice the user made on a form: none yet, accepted or declined.
  enum class ConsentChoice { kNone, kAccepted, kDeclined };
  ConsentChoice consent_choice() const { return consent_choice_; }

  // Records.
  const std::vector<LoadRequest>& requests() const { return requests_; }
  const std::vector<AdEvent>& events() const { return events_; }
  int requests(std::string_view unit) const;
  std::vector<BannerRecord> banners() const;  // every banner not destroyed, in creation order
  std::vector<BannerRecord> visible_banners() const;  // those on screen
  bool is_banner_visible(std::string_view unit, std::optional<AdPosition> at = std::nullopt) const;
  Onscreen onscreen() const;
  std::optional<OnscreenAd> onscreen_ad() const;
  ConsentStatus consent_status() const { return consent_status_; }
  bool consent_form_available() const { return consent_form_available_; }
  const std::optional<ConsentRequestParameters>& last_consent_parameters() const {
    return last_consent_parameters_;
  }
  int initialize_calls() const { return initialize_calls_; }
  int consent_updates() const { return consent_updates_; }
  int consent_form_loads() const { return consent_form_loads_; }
  // Per format and unit, from the requests and the events so far (see UnitStats).
  std::map<UnitKey, UnitStats> unit_stats() const;
  UnitStats unit_stats(AdFormat format, std::string_view unit) const;
  // Full-screen ads of `format` that opened on screen since the simulator started.
  int shows(AdFormat format) const;

  // Told of every act of the user that reached something (an ad on screen, a banner, the consent
  // form), right after it was posted; one listener, empty to stop.
  void set_user_listener(std::function<void(const UserAction&)> listener) {
    user_listener_ = std::move(listener);
  }

 private:
  friend class BannerView;
  friend class FullScreenAd;
  friend class MobileAds;
  friend class ConsentInformation;
  friend class ConsentForm;

  // A request in flight: `finish` runs when it is due (on the worker in worker mode) and posts.
  struct PendingOp {
    double due = 0;
    std::function<void(Host&)> finish;
  };
  struct OnscreenSlot {
    std::shared_ptr<FullScreenAd> ad;
    FullScreenAd::RewardCallback on_reward;
    bool paused_app = false;
  };

  void assert_main_thread() const;
  // Records an event of the ad layer's ads at the present real time.
  void note(AdEvent event);
  void note_onscreen(const FullScreenAd& ad, AdEventKind kind);
  void note_banner(const BannerView& banner, AdEventKind kind);
  // Records a load request and decides its outcome now, from the fill script and the network.
  LoadRequest& record_load(AdFormat format, const std::string& unit);
  void schedule(std::function<void(Host&)> finish);
  void schedule(std::function<void(Host&)> finish, double latency_seconds);
  void post(std::function<void()> action) { host_.post_to_main(std::move(action)); }
  void tell_user_listener(UserActionKind kind, std::string unit = {}, AdValue value = {},
                          std::uint64_t banner = 0);

  void show_full_screen(const std::shared_ptr<FullScreenAd>& ad,
                        FullScreenAd::RewardCallback on_reward);
  void register_banner(std::shared_ptr<BannerView> banner) {
    banners_.push_back(std::move(banner));
  }
  void forget_banner(const BannerView* banner);
  void throw_if_banner_fault() const;
  int for_each_banner(std::string_view unit, bool on_screen_only,
                      const std::function<void(const std::shared_ptr<BannerView>&)>& fn);
  void show_consent_form(const std::shared_ptr<ConsentForm>& form, ConsentForm::ShowCallback cb);
  bool finish_consent_form();

  Host& host_;
  SimulatorSettings settings_;
  std::shared_ptr<detail::Link> link_;
  std::thread::id main_thread_;
  std::unique_ptr<Worker> worker_;
  // Free mode: batches handed to the worker and not yet known to be done, oldest first.
  struct FreeBatch {
    std::uint64_t ticket = 0;
    double handed_at = 0;
  };
  std::vector<FreeBatch> free_batches_;
  FillScript fill_;
  RequestPlanner planner_;
  std::vector<AdapterStatus> adapters_;
  std::vector<PendingOp> pending_;
  std::vector<LoadRequest> requests_;
  std::vector<AdEvent> events_;
  std::uint64_t next_banner_id_ = 1;
  std::vector<std::shared_ptr<BannerView>> banners_;
  std::optional<OnscreenSlot> onscreen_;
  bool show_fail_armed_ = false;
  std::optional<std::string> banner_fault_;
  int initialize_calls_ = 0;

  bool consent_required_ = false;
  bool consent_form_configured_ = true;
  std::array<std::optional<std::string>, 3> consent_errors_;  // by ConsentStep
  ConsentStatus consent_status_ = ConsentStatus::kUnknown;
  bool consent_form_available_ = false;
  std::shared_ptr<ConsentForm> consent_on_screen_;
  ConsentForm::ShowCallback consent_on_dismissed_;
  ConsentChoice consent_choice_ = ConsentChoice::kNone;
  std::optional<ConsentRequestParameters> last_consent_parameters_;
  int consent_updates_ = 0;
  int consent_form_loads_ = 0;

  std::function<void(const UserAction&)> user_listener_;
};

}  // namespace adsdk
