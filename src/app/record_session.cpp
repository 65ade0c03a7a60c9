/*
 * Turns a live session into scenario text. starting_lines() describes the program before boot,
 * start() writes that and attaches the recorder, and from then on UI callbacks, simulator acts and
 * driver seat taps all become commands that pass through input(). A step counter raised by an
 * engine hook places each command: input() first writes the frames passed since the last one.
 * finish() detaches the listeners, adds the closing expectations and closes the file. The program
 * must outlive the recorder, which reads it until finish() is done.
 */
#include "app/record_session.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "app/object_naming.h"
#include "app/scenario_text.h"
#include "engine/reflect.h"
#include "gameplay/truck_driver.h"
#include "state/keys.h"
#include "vehicle/truck.h"

namespace app {
namespace {

using engine::reflect_detail::float_text;

engine::Error bad(std::string message) {
  return engine::make_error(engine::ErrorKind::kInvalidArgument, std::move(message));
}

// The command an act of the user on the simulator's screen equals.
std::vector<std::string> command_of(const adsdk::UserAction& a) {
  using K = adsdk::UserActionKind;
  const std::string micros = std::to_string(a.value.value_micros);
  switch (a.kind) {
    case K::kClose:
      return {"ad", "close"};
    case K::kClick:
      return {"ad", "click"};
    case K::kReward:
      return {"ad", "reward"};
    case K::kImpression:
      return {"ad", "impression"};
    case K::kPaid:
      return {"ad", "paid", micros, a.value.currency_code};
    case K::kBannerClick:
      return {"banner", "click", a.unit};
    case K::kBannerReturn:
      return {"banner", "return", a.unit};
    case K::kBannerImpression:
      return {"banner", "impression", a.unit};
    case K::kBannerViewImpression:
      return {"bannerview", "impression", std::to_string(a.banner)};
    case K::kBannerPaid:
      return {"banner", "paid", a.unit, micros, a.value.currency_code};
    case K::kConsentAccept:
      return {"consent", "accept"};
    case K::kConsentDismiss:
      return {"consent", "dismiss"};
    case K::kConsentDecline:
      return {"consent", "decline"};
  }
  // A kind outside the switch gives an empty list, which input() drops.
  return {};
}

// The words that the closing "expect shown" lines use for the full-screen formats.
constexpr std::array<std::pair<adsdk::AdFormat, const char*>, 4> kFullScreenFormats{{
    {adsdk::AdFormat::kInterstitial, "interstitial"},
    {adsdk::AdFormat::kRewarded, "rewarded"},
    {adsdk::AdFormat::kRewardedInterstitial, "rewardedinterstitial"},
    {adsdk::AdFormat::kAppOpen, "appopen"},
}};

}  // namespace

// What the engine's step hook and the driver seats' taps reach; they may outlive the recorder.
struct SessionRecorder::Shared {
  // Cleared by finish(). The step hook and the taps stay registered after that, so they test it
  // before doing anything.
  SessionRecorder* recorder = nullptr;
  long steps = 0;  // steps started so far
  // Empty until the first tap, so the first drive input is written even when it is all zeros.
  std::optional<vehicle::DriverInput> last_drive;
};

// The order matters to the replay: an empty store, the saved values, then the simulator's
// settings. The first value that cannot be put on a command line fails the whole call.
engine::Expected<std::vector<std::string>> starting_lines(Program& program) {
  std::vector<std::string> out{"store memory"};
  auto add = [&](const std::vector<std::string>& args) -> engine::Status {
    auto text = command_line(args);
    if (!text) return text.error();
    out.push_back(*text);
    return {};
  };
  for (const engine::PrefEntry& e : program.engine().prefs().entries()) {
    // A saved value holds one type at a time, so just one of the three tests below fills the
    // arguments.
    std::vector<std::string> args;
    if (auto* i = std::get_if<std::int32_t>(&e.value))
      args = {"pref", "int", e.key, std::to_string(*i)};
    if (auto* f = std::get_if<float>(&e.value)) args = {"pref", "float", e.key, float_text(*f)};
    if (auto* s = std::get_if<std::string>(&e.value)) args = {"pref", "string", e.key, *s};
    if (auto st = add(args); !st)
      return bad("the saved value of \"" + e.key + "\": " + st.message());
  }
  const adsdk::Simulator& sdk = program.sdk();
  // Random answers would differ between the session and its replay, so such a program is refused
  // before anything is written.
  if (sdk.has_request_planner())
    return bad("the simulator draws its answers at random here: no scenario replays them");
  // The "*" fill pattern is the general one; the patterns of single units follow it.
  std::vector<std::vector<std::string>> sim = {
      {"sdk", "latency", float_text(static_cast<float>(sdk.latency()))},
      {"sdk", "thread", std::string(adsdk::to_string(sdk.thread_mode()))},
      {"sdk", "pauseapp", sdk.pause_app_on_show() ? "on" : "off"},
      {"sdk", "closeorder", std::string(adsdk::to_string(sdk.close_order()))},
      {"sdk", "showfail", sdk.show_fail_armed() ? "on" : "off"},
      {"sdk", "bannerfault", sdk.banner_fault() ? "on" : "off"},
      {"sdk", "fill", "*", sdk.fill_script().any_pattern()},
  };
  for (const auto& [unit, pattern] : sdk.fill_script().unit_patterns())
    sim.push_back({"sdk", "fill", unit, pattern});
  const std::vector<adsdk::AdapterStatus> adapters = sdk.adapters();
  // A lone, ready SDK adapter is taken as the simulator's default and gets no line. Any other set
  // is written out in full.
  const bool default_map = adapters.size() == 1 &&
                           adapters[0].class_name == adsdk::kSdkAdapterClassName &&
                           adapters[0].state == adsdk::AdapterState::kReady;
  if (!default_map)
    for (const adsdk::AdapterStatus& a : adapters)
      sim.push_back({"sdk", "adapter", a.class_name,
                     a.state == adsdk::AdapterState::kReady ? "ready" : "notready", a.description});
  sim.push_back({"consent", sdk.consent_required() ? "required" : "notrequired"});
  sim.push_back({"consent", "form", sdk.consent_form_configured() ? "yes" : "no"});
  for (const auto& [step, word] :
       {std::pair{adsdk::ConsentStep::kUpdate, "update"},
        std::pair{adsdk::ConsentStep::kLoad, "load"}, std::pair{adsdk::ConsentStep::kShow, "show"}})
    if (const auto& text = sdk.consent_error(step))
      sim.push_back({"consent", "error", word, *text});
  sim.push_back({"net", engine::reachability_word(program.engine().app().reachability())});
  for (const auto& args : sim)
    if (auto st = add(args); !st) return bad("the simulator's settings: " + st.message());
  return out;
}

// Whatever can refuse the session is checked before the file is opened, because opening it for
// writing empties a recording already there.
engine::Expected<std::unique_ptr<SessionRecorder>> SessionRecorder::start(Program& program,
                                                                          RecordOptions options) {
  if (program.booted())
    return engine::make_error(engine::ErrorKind::kInternal,
                              "a session is recorded from before its boot");
  // A scenario's seconds are floats: the session runs on the latency its replay will read back.
  (void)program.sdk().set_latency(static_cast<float>(program.sdk().latency()));
  auto lines = starting_lines(program);
  if (!lines) return lines.error();
  std::FILE* out = std::fopen(options.path.c_str(), "w");
  if (!out)
    return engine::make_error(engine::ErrorKind::kIo, "cannot write the recording " + options.path +
                                                          ": " + std::strerror(errno));
  // From here the recorder owns the file, and finish() closes it.
  std::unique_ptr<SessionRecorder> r(new SessionRecorder(program, std::move(options), out));
  r->line("# A session recorded by `" + r->options_.made_by +
          "`, one frame per 1/60 s of real time.");
  r->line(r->options_.config_path.empty()
              ? "# Replay: truckgame script FILE"
              : "# Replay with the same settings: truckgame script FILE --config " +
                    r->options_.config_path);
  for (const std::string& l : *lines) r->line(l);
  // Only the text of the command: the caller boots the program itself once this returns.
  r->line("boot");
  return r;
}

// Registers the recorder with the engine, the simulator and, through the step hook, each driver
// seat. The callbacks given to the last three hold the shared block instead of the recorder, so
// they stay valid after it is gone.
SessionRecorder::SessionRecorder(Program& program, RecordOptions options, std::FILE* out)
    : program_(program),
      options_(std::move(options)),
      out_(out),
      shared_(std::make_shared<Shared>()) {
  shared_->recorder = this;
  engine::Engine& e = program_.engine();
  e.set_ui_listener(this);
  program_.sdk().set_user_listener([shared = shared_](const adsdk::UserAction& a) {
    if (shared->recorder) shared->recorder->input(command_of(a));
  });
  e.add_step_hook([shared = shared_, &e] {
    if (!shared->recorder) return;
    ++shared->steps;
    // A new scene brings new seats: each gets a tap before its first frame.
    for (engine::Component* c : e.all_components()) {
      // Scans the components at each step, as seats can appear with any scene. The has_input_tap()
      // test keeps a seat from being tapped twice.
      auto* seat = dynamic_cast<TruckDriver*>(c);
      if (!seat || seat->has_input_tap()) continue;
      seat->set_input_tap([shared](const vehicle::DriverInput& in) {
        if (!shared->recorder) return;
        const auto& last = shared->last_drive;
        // Only a change is written. Holding full throttle for 200 steps gives one drive line,
        // since the replay keeps the last values set.
        if (last && last->steer == in.steer && last->throttle == in.throttle &&
            last->brake == in.brake)
          return;
        shared->last_drive = in;
        shared->recorder->input(
            {"drive", float_text(in.steer), float_text(in.throttle), float_text(in.brake)}, true);
      });
    }
  });
}

// Covers the paths that leave without calling finish(). The error has nowhere to go here, so
// callers that need it call finish() themselves.
SessionRecorder::~SessionRecorder() {
  if (!finished_) (void)finish();
}

// A write error is remembered, not returned, and finish() reports it. After the file is closed
// this does nothing.
void SessionRecorder::line(const std::string& text) {
  if (!out_) return;
  if (std::fputs(text.c_str(), out_) < 0 || std::fputc('\n', out_) == EOF) write_failed_ = true;
}

// Places a command in time. With 5 steps started and 2 frames written, a press gives "frames 3"
// and then the press. A drive told from inside the fifth step belongs before it, so it counts 4
// and gives "frames 2".
void SessionRecorder::input(const std::vector<std::string>& args, bool during_step) {
  if (finished_ || args.empty()) return;
  const long at = during_step ? shared_->steps - 1 : shared_->steps;
  // Inputs at the same point share one frames line. A position behind the frames already written
  // adds none, so the count never goes back.
  if (at > written_frames_) {
    line("frames " + std::to_string(at - written_frames_));
    written_frames_ = at;
  }
  auto text = command_line(args);
  if (!text) return unrecordable(args[0] + ": " + text.message());
  line(*text);
  // Each input is on disk when it returns: a session that dies keeps all it did.
  if (out_ && std::fflush(out_) != 0) write_failed_ = true;
}

// Kept twice: in the list that makes finish() fail, and as a comment at this point of the file.
// Control characters are escaped so the note cannot spill onto a line that would be read as a
// command.
void SessionRecorder::unrecordable(const std::string& what) {
  problems_.push_back(what);
  line("# NOT RECORDED: " + escape_controls(what));
}

// A replay can only reach a widget through a controller's field. Without such a path the act is
// noted as missing and the caller writes no command.
std::optional<std::string> SessionRecorder::name_of(const engine::Widget& widget,
                                                    const char* what) {
  auto path = path_of(program_.engine(), widget.game_object());
  if (!path)
    unrecordable(std::string(what) + " on \"" + widget.game_object().name() +
                 "\", which no controller's field names");
  return path;
}

void SessionRecorder::pressing(engine::Button& button) {
  if (auto path = name_of(button, "a press")) input({"press", *path});
}

void SessionRecorder::typing(engine::InputField& field, const std::string& text) {
  if (auto path = name_of(field, "typing")) input({"type", *path, text});
}

void SessionRecorder::sliding(engine::Slider& slider, float value) {
  if (auto path = name_of(slider, "a slide")) input({"slide", *path, float_text(value)});
}

void SessionRecorder::app_paused(bool paused) {
  input({"app", paused ? "pause" : "resume"});
}

// Adds the same leading word with which the window runs the command, so the recorded line equals
// the one executed.
void SessionRecorder::inspector(const std::vector<std::string>& args) {
  std::vector<std::string> full{"inspector"};
  full.insert(full.end(), args.begin(), args.end());
  input(full);
}

// Later calls return at once with success, so the result of the first call is the one to check.
engine::Status SessionRecorder::finish() {
  if (finished_) return {};
  const long total = shared_->steps;
  // The frames after the last input: 100 steps with 40 written gives "frames 60".
  if (total > written_frames_) line("frames " + std::to_string(total - written_frames_));
  written_frames_ = total;
  finished_ = true;
  // From here the hook and the taps do nothing, so no input can land among the expectations.
  shared_->recorder = nullptr;
  engine::Engine& e = program_.engine();
  // Another listener may have taken the place since; it is left alone.
  if (e.ui_listener() == this) e.set_ui_listener(nullptr);
  program_.sdk().set_user_listener(nullptr);

  line("");
  line("# Where the session ended.");
  const std::string& scene = e.active_scene_name();
  // A scene without a name, or with one that cannot be quoted, is expected by its index.
  auto scene_arg = quote_argument(scene.empty() ? std::to_string(e.active_scene_index()) : scene);
  line("expect scene " + (scene_arg ? *scene_arg : std::to_string(e.active_scene_index())));
  // A key never saved is written as "absent", which keeps it apart from a saved 0.
  for (const std::string_view key : {keys::kTotalCoins, keys::kMissionCheck}) {
    const std::string value =
        e.prefs().has(key) ? std::to_string(e.prefs().get_int(key)) : "absent";
    line("expect pref " + std::string(key) + " " + value);
  }
  line("expect onscreen " + std::string(adsdk::to_string(program_.sdk().onscreen())));
  // Where the driven truck ended: the drive replayed, not only its consequences in the log.
  for (engine::Component* c : e.all_components()) {
    auto* seat = dynamic_cast<TruckDriver*>(c);
    const vehicle::Truck* truck = seat ? seat->truck() : nullptr;
    // Seats without a truck are passed over. The first one with a truck ends the search, even if
    // no path names that truck and no position is written.
    if (!truck) continue;
    if (const auto path = path_of(e, truck->game_object())) {
      const engine::Vec3 p = truck->game_object().transform().position();
      line("expect position " + *path + " " + float_text(p.x) + " " + float_text(p.y) + " " +
           float_text(p.z));
    }
    break;
  }
  for (const auto& [format, word] : kFullScreenFormats)
    line(std::string("expect shown ") + word + " " + std::to_string(program_.sdk().shows(format)));

  bool closed_ok = true;
  if (out_) {
    // Buffered text may fail to reach the disk only now, so a failed close counts as a failed
    // write.
    closed_ok = std::fclose(out_) == 0;
    out_ = nullptr;
  }
  // A write failure is reported ahead of missed inputs, as the file itself is then incomplete.
  if (write_failed_ || !closed_ok)
    return engine::make_error(engine::ErrorKind::kIo,
                              "the recording " + options_.path + " could not be written");
  if (!problems_.empty()) {
    std::string msg = "the recording " + options_.path + " misses " +
                      std::to_string(problems_.size()) +
                      " input(s); the first: " + problems_.front();
    return engine::make_error(engine::ErrorKind::kInternal, msg);
  }
  return {};
}

}  // namespace app
