// Commands that recorded sessions and the window's inspector need:
//   drive STEER GAS BRAKE      the driver's input from now on (steer -1..1, gas and brake 0..1),
//                              held until the next `drive`; what a recorded session replays
//   inspector COMMAND...       a change made by hand in the inspector: writes the log line
//                              "inspector: COMMAND..." and runs COMMAND (an sdk, net or consent
//                              command), so a recorded session replays the inspector's log too
//   consent reset              the consent module forgets the user's choice (status unknown, no
//                              form until the next update), as the SDK's reset does
//   consent clear STEP         the consent module's update, load or show step no longer fails
//   bannerview impression ID   the banner view of that id (1, 2, ... in creation order) records an
//                              impression, as the window reports each banner it draws
//   expect shown FORMAT N      full-screen ads of FORMAT (interstitial, rewarded,
//                              rewardedinterstitial, appopen) opened on screen since boot
//   OBJECT/CHILD/...           in any object path: the first direct child of that name, step by
//                              step, under the object a field names (`Timer.failpanel/HomeButton`)
//   /ROOT/CHILD/...            an object no field reaches: from the first live root object of that
//                              name (the scene's, then the survivors'), child by child
#include <cmath>
#include <cstdio>

#include "app/object_naming.h"
#include "app/scenario_session.h"
#include "app/scenario_text.h"
#include "engine/reflect.h"
#include "gameplay/truck_driver.h"

namespace app {
namespace {

engine::Expected<float> input_in(const std::string& text, float lo, float hi, const char* what) {
  const auto v = engine::reflect_detail::parse_float(text);
  if (!v || !std::isfinite(*v) || *v < lo || *v > hi)
    return script_error(std::string("`drive` ") + what + " must be a number in " +
                        engine::reflect_detail::float_text(lo) + ".." +
                        engine::reflect_detail::float_text(hi) + ", got '" + text + "'");
  return *v;
}

}  // namespace

engine::Status ScenarioSession::cmd_drive(const Args& a) {
  if (a.size() != 4) return script_error("`drive STEER GAS BRAKE`");
  const auto steer = input_in(a[1], -1, 1, "STEER");
  if (!steer) return steer.error();
  const auto gas = input_in(a[2], 0, 1, "GAS");
  if (!gas) return gas.error();
  const auto brake = input_in(a[3], 0, 1, "BRAKE");
  if (!brake) return brake.error();
  if (!drive_) drive_ = std::make_shared<vehicle::DriverInput>();
  *drive_ = vehicle::DriverInput{*steer, *gas, *brake};
  return {};
}

void ScenarioSession::feed_driver() {
  if (!drive_ || !program_ || !program_->booted()) return;
  for (engine::Component* c : engine().all_components()) {
    auto* seat = dynamic_cast<TruckDriver*>(c);
    if (!seat || seat->has_source()) continue;
    seat->set_source([held = drive_](const vehicle::Truck&, float) { return *held; });
  }
}

engine::Status ScenarioSession::cmd_inspector(const Args& a) {
  if (a.size() < 2 || (a[1] != "sdk" && a[1] != "net" && a[1] != "consent"))
    return script_error("`inspector` runs an sdk, net or consent command");
  ScenarioCommand inner{line_, Args(a.begin() + 1, a.end())};
  const auto text = command_line(inner.args);
  if (!text) return script_error(text.message());
  TG_TRY(start_program());  // the line is written by the program under test, on its clock
  // Written once the command took: a refused one changed nothing and says so as a script error.
  TG_TRY(execute(inner));
  engine::Log::info("inspector: " + escape_controls(*text));
  return {};
}

engine::Status ScenarioSession::cmd_consent_live(const Args& a) {
  TG_TRY(start_program());
  adsdk::Simulator& sdk = program().sdk();
  if (a[1] == "reset") {
    sdk.reset_consent();
    return {};
  }
  const auto step = a.size() >= 3 ? adsdk::parse_consent_step(a[2]) : std::nullopt;
  if (!step) return script_error("`consent clear update|load|show`");
  sdk.set_consent_error(*step, std::nullopt);
  return {};
}

engine::Expected<engine::GameObject*> ScenarioSession::child_object_of(const std::string& path) {
  if (path.front() == '/') {
    TG_TRY(ensure_booted("an object path"));
    engine::GameObject* o = object_at(engine(), path);
    if (!o) return script_error("no object " + path);
    return o;
  }
  const std::size_t slash = path.find('/');
  const std::string base = path.substr(0, slash);
  const auto start = object_of(base);
  if (!start) return start.error();
  if (!*start) return script_error(base + " is not set");
  engine::GameObject* o = follow_children(*start, std::string_view(path).substr(slash));
  if (!o) return script_error("no object " + path.substr(slash) + " under " + base);
  return o;
}

engine::GameObject* ScenarioSession::find_object(const std::string& path) {
  const auto o = object_of(path);
  return o ? *o : nullptr;
}

engine::Status ScenarioSession::cmd_bannerview(const Args& a) {
  const auto id = a.size() == 3 && a[1] == "impression" ? engine::reflect_detail::parse_int(a[2])
                                                        : std::nullopt;
  if (!id || *id < 1) return script_error("`bannerview impression ID` (ID: 1, 2, ...)");
  TG_TRY(ensure_booted("bannerview"));
  if (!program().sdk().banner_impression(static_cast<std::uint64_t>(*id)))
    std::printf("# bannerview impression %s: that banner view is not on screen\n", a[2].c_str());
  // As with the `banner` commands: while the app is paused the callback runs at once.
  if (engine().paused()) engine().queue().drain();
  return {};
}
engine::Status ScenarioSession::cmd_expect_shown(const Args& a) {
  if (a.size() != 4) return script_error("`expect shown FORMAT N`");
  const auto where = adsdk::parse_onscreen(a[2]);
  adsdk::AdFormat format = adsdk::AdFormat::kInterstitial;
  bool known = where.has_value();
  if (where == adsdk::Onscreen::kInterstitial)
    format = adsdk::AdFormat::kInterstitial;
  else if (where == adsdk::Onscreen::kRewarded)
    format = adsdk::AdFormat::kRewarded;
  else if (where == adsdk::Onscreen::kRewardedInterstitial)
    format = adsdk::AdFormat::kRewardedInterstitial;
  else if (where == adsdk::Onscreen::kAppOpen)
    format = adsdk::AdFormat::kAppOpen;
  else
    known = false;
  if (!known)
    return script_error(
        "`expect shown` takes interstitial, rewarded, rewardedinterstitial or appopen");
  const auto want = engine::reflect_detail::parse_int(a[3]);
  if (!want || *want < 0) return script_error("bad count '" + a[3] + "'");
  TG_TRY(start_program());
  const int got = program().sdk().shows(format);
  if (got != *want) fail("shown " + a[2] + " " + a[3], std::to_string(got));
  return {};
}

}  // namespace app
