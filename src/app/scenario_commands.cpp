/*
 * Carries out the script commands that set up and drive a run: saved state, fields, simulated ads
 * and consent, network, clock, player input and dumps. A handler gets the split line with the
 * command word in a[0], checks its arguments, and then acts on the engine or the ad simulator.
 * Set-up commands go through start_program, which does not ask for a boot, while input commands go
 * through ensure_booted because they need live objects. Wrong script text comes back as
 * script_error, but an `ad` or `consent` action that finds nothing on screen prints a # line and
 * still succeeds.
 */
#include <cmath>

#include "adsdk/ad_position.h"
#include "adsdk/ad_value.h"
#include "app/scenario_session.h"
#include "engine/reflect.h"
#include "engine/ui.h"

namespace app {
namespace {

using engine::reflect_detail::parse_float;
using engine::reflect_detail::parse_int;

// Takes just these two words, so `true`, `1` or `On` is a script error and does not quietly count
// as off.
engine::Expected<bool> on_off(const std::string& s) {
  if (s == "on") return true;
  if (s == "off") return false;
  return script_error("expected on or off, got '" + s + "'");
}

}  // namespace

engine::Status ScenarioSession::cmd_store(const Args& a) {
  if (a.size() < 2) return script_error("`store` needs memory or file PATH");
  // Tested before either branch, so a late `store` leaves store_path_ as it was and the path
  // cannot come to disagree with the store already in use.
  if (state_touched_) return script_error("`store` must come before every other command");
  if (a[1] == "memory") {
    // An empty path stands for the memory store.
    store_path_.clear();
  } else if (a[1] == "file" && a.size() >= 3) {
    store_path_ = a[2];
  } else {
    return script_error("`store` needs memory or file PATH");
  }
  return {};
}

// Writes straight into the preference store without asking for a boot, so a script can lay down
// saved state first. The type word decides the stored type, and `expect pref` later picks its
// comparison by that type.
engine::Status ScenarioSession::cmd_pref(const Args& a) {
  if (a.size() < 4) return script_error("`pref` needs TYPE KEY VALUE");
  TG_TRY(start_program());
  engine::PrefStore& p = engine().prefs();
  if (a[1] == "int") {
    const auto v = parse_int(a[3]);
    // parse_int can return more than 32 bits, so the range is checked before the cast: 2147483647
    // is stored, while 2147483648 is refused and not wrapped to a negative number.
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return script_error("bad int '" + a[3] + "'");
    p.set_int(a[2], static_cast<std::int32_t>(*v));
  } else if (a[1] == "float") {
    // Any float a store can hold, nan and the infinities too: damaged saved state must not
    // break the game.
    const auto v = parse_float(a[3]);
    if (!v) return script_error("bad float '" + a[3] + "'");
    p.set_float(a[2], *v);
  } else if (a[1] == "string") {
    p.set_string(a[2], a[3]);
  } else {
    return script_error("`pref` type must be int, float or string");
  }
  return {};
}

// Sets a field in one of three ways: on the live component, on a class's statics, or as a pending
// entry for a component that does not exist yet. In each case a field without a setter, or a value
// its setter refuses, is an error on this script line.
engine::Status ScenarioSession::cmd_set(const Args& a) {
  if (a.size() < 3) return script_error("`set` needs CLASS.FIELD VALUE");
  auto parts = split_path(a[1]);
  if (!parts || parts->names.empty()) return script_error("bad field path '" + a[1] + "'");
  // Booted is not enough: a class whose component has not been created yet also takes the waiting
  // path below.
  const bool live = program_ && program_->booted() && find_component(engine(), parts->class_name);
  if (!live) {
    // Statics apply at once; a component's setting waits for the component to be created.
    TG_TRY(start_program());
    Members statics;
    // A class without statics leaves this empty, so the lookup below finds nothing and the name is
    // tried as a component field. A static wins over a component field of the same path.
    if (auto* s = program().catalog().find_static(parts->class_name)) (*s)(statics);
    if (auto f = find_field(statics, *parts)) {
      if (!f->set || !f->set(a[2]))
        return script_error("cannot set " + a[1] + " to '" + a[2] + "'");
      return {};
    }
    // The throwaway prototype takes the value first, so a wrong class, field or value is reported
    // here and not when the component is created much later.
    auto proto = program().catalog().make_prototype(parts->class_name);
    if (!proto) return script_error("unknown class " + parts->class_name);
    Members m;
    proto->reflect(m);
    auto field = find_field(m, *parts);
    if (!field) return field.error();
    if (!field->set || !field->set(a[2]))
      return script_error("cannot set " + a[1] + " to '" + a[2] + "'");
    // The script line is kept with the entry, because the value is applied after this command has
    // returned.
    pending_sets_.push_back({parts->class_name, *parts, a[2], line_});
    return {};
  }
  auto f = field_of(a[1]);
  if (!f) return f.error();
  if (!f->set || !f->set(a[2])) return script_error("cannot set " + a[1] + " to '" + a[2] + "'");
  return {};
}

// Branches test the argument count together with the name, so `sdk fill UNIT` without a pattern
// ends in the last error just as an unknown name does. A value that does not parse returns before
// its setter is called, leaving that setting unchanged.
engine::Status ScenarioSession::cmd_sdk(const Args& a) {
  if (a.size() < 2) return script_error("`sdk` needs a subcommand");
  TG_TRY(start_program());
  adsdk::Simulator& sdk = program().sdk();
  const std::string& s = a[1];
  if (s == "fill" && a.size() >= 4) {
    if (!sdk.set_fill(a[2], a[3])) return script_error("bad fill pattern '" + a[3] + "'");
  } else if (s == "latency" && a.size() >= 3) {
    const auto seconds = parse_number(a[2], kLatencySeconds);
    if (!seconds) return seconds.error();
    sdk.set_latency(*seconds);
  } else if (s == "thread" && a.size() >= 3) {
    auto m = adsdk::parse_thread_mode(a[2]);
    if (!m) return script_error("`sdk thread` takes main, worker or free");
    sdk.set_thread_mode(*m);
  } else if (s == "adapter" && a.size() >= 4) {
    adsdk::AdapterStatus st;
    st.class_name = a[2];
    if (a[3] == "ready") {
      st.state = adsdk::AdapterState::kReady;
    } else if (a[3] == "notready") {
      st.state = adsdk::AdapterState::kNotReady;
    } else {
      return script_error("`sdk adapter` state must be ready or notready");
    }
    // The description is optional and is left empty when the script gives none.
    st.description = a.size() >= 5 ? a[4] : std::string();
    sdk.set_adapter(st);
  } else if (s == "showfail" && a.size() >= 3) {
    const auto on = on_off(a[2]);
    if (!on) return on.error();
    sdk.set_show_fail(*on);
  } else if (s == "closeorder" && a.size() >= 3) {
    auto o = adsdk::parse_close_order(a[2]);
    if (!o) return script_error("`sdk closeorder` takes closed-first or resume-first");
    sdk.set_close_order(*o);
  } else if (s == "pauseapp" && a.size() >= 3) {
    const auto on = on_off(a[2]);
    if (!on) return on.error();
    sdk.set_pause_app_on_show(*on);
  } else if (s == "refreshfail" && a.size() >= 3) {
    sdk.fail_refresh(a[2]);
  } else if (s == "bannerfault" && a.size() >= 3) {
    const auto on = on_off(a[2]);
    if (!on) return on.error();
    sdk.set_banner_fault(*on);
  } else if (s == "click" && a.size() >= 3) {
    // The number of banners reached is dropped here. `banner click` makes the same simulator call,
    // but also notes when there was none and drains the queue while the app is paused.
    sdk.user_click_banner(a[2]);
  } else {
    return script_error("unknown or incomplete `sdk " + s + "`");
  }
  return {};
}

engine::Status ScenarioSession::cmd_consent(const Args& a) {
  if (a.size() < 2) return script_error("`consent` needs a subcommand");
  TG_TRY(start_program());
  adsdk::Simulator& sdk = program().sdk();
  const std::string& s = a[1];
  if (s == "required") {
    sdk.set_consent_required(true);
  } else if (s == "notrequired") {
    sdk.set_consent_required(false);
  } else if (s == "form" && a.size() >= 3 && (a[2] == "yes" || a[2] == "no")) {
    // The condition has already limited the word to yes or no, so a typo reaches the last error
    // and is not taken for no.
    sdk.set_consent_form_available(a[2] == "yes");
  } else if (s == "error" && a.size() >= 4) {
    auto step = adsdk::parse_consent_step(a[2]);
    if (!step) return script_error("`consent error` step must be update, load or show");
    sdk.set_consent_error(*step, a[3]);
  } else if (s == "dismiss") {
    if (!sdk.user_dismiss_consent()) std::printf("# no consent form on screen\n");
  } else if (s == "accept") {
    if (!sdk.user_accept_consent()) std::printf("# no consent form on screen\n");
  } else if (s == "decline") {
    if (!sdk.user_decline_consent()) std::printf("# no consent form on screen\n");
  } else {
    return script_error("unknown or incomplete `consent " + s + "`");
  }
  return {};
}

// Changes what the engine's application reports as its connection; ad fills are set apart from it,
// with `sdk fill`.
engine::Status ScenarioSession::cmd_net(const Args& a) {
  if (a.size() < 2) return script_error("`net` needs offline, carrier or lan");
  TG_TRY(start_program());
  engine::Application& app = engine().app();
  if (a[1] == "offline") {
    app.set_reachability(engine::Reachability::kNotReachable);
  } else if (a[1] == "carrier") {
    app.set_reachability(engine::Reachability::kCarrierData);
  } else if (a[1] == "lan") {
    app.set_reachability(engine::Reachability::kLocalAreaNetwork);
  } else {
    return script_error("`net` needs offline, carrier or lan");
  }
  return {};
}

engine::Status ScenarioSession::cmd_clock(const Args& a) {
  if (a.size() < 3 || a[1] != "advance") return script_error("`clock advance SECONDS`");
  const auto seconds = parse_number(a[2], kClockSeconds);
  if (!seconds) return seconds.error();
  const double s = *seconds;
  // The limit is on the sum of all advances, not on one step: after 36500 days another 25 are
  // accepted and 26 are refused. A refused step is not applied in part, and the total stays as it
  // was.
  if (clock_advanced_seconds_ + s > kMaxClockAdvanceSeconds)
    return script_error("`clock advance` moves the clock at most 36525 days in all");
  TG_TRY(start_program());
  clock_advanced_seconds_ += s;
  // Rounded to the nearest millisecond, so 1.5 seconds moves the clock by 1500 ms; a plain cast
  // would cut off fractions that floating point leaves just below a whole number.
  engine().app().advance_utc(std::chrono::milliseconds(std::llround(s * 1000.0)));
  return {};
}

// Looks the operation up by name among the members its class reflects and hands back the
// operation's own status, so an error inside the operation becomes this command's error.
engine::Status ScenarioSession::cmd_call(const Args& a) {
  if (a.size() < 2) return script_error("`call` needs CLASS.OPERATION");
  auto parts = split_path(a[1]);
  if (!parts || parts->names.empty() || parts->index)
    return script_error("bad operation '" + a[1] + "'");
  // A nested class's operations go by its dotted name: `AdmobAdsManager.Logging.Log`.
  std::string class_name = parts->class_name;
  // The last name is the operation and those before it extend the class: for `A.B.C` the class
  // becomes `A.B` and the operation is `C`.
  for (std::size_t i = 0; i + 1 < parts->names.size(); ++i) class_name += "." + parts->names[i];
  auto m = members_of(class_name);
  if (!m) return m.error();
  auto it = (*m)->ops.find(parts->names.back());
  if (it == (*m)->ops.end()) return script_error("unknown operation " + a[1]);
  if (it->second.takes_arg && a.size() < 3) return script_error(a[1] + " takes an argument");
  // An operation that takes no argument still receives the third word if the script gives one, and
  // an empty string otherwise.
  return it->second.call(a.size() >= 3 ? a[2] : std::string());
}

engine::Status ScenarioSession::cmd_press(const Args& a) {
  if (a.size() < 2) return script_error("`press` needs an object");
  TG_TRY(ensure_booted("press"));
  const auto o = object_of(a[1]);
  if (!o) return o.error();
  // object_of has two ways to come back without an object: an error for a path it cannot resolve,
  // and null for a reference that is not set. Both must be ruled out before the component lookup.
  if (!*o) return script_error(a[1] + " is not set");
  auto* b = (*o)->get_component<engine::Button>();
  if (!b) return script_error(a[1] + " has no button");
  // The outcome is kept in a member so that it outlives the command. A press the button ignores is
  // a legal player action, so it is noted and not treated as a script error.
  press_acted_ = b->press();
  if (!press_acted_)
    std::printf("# press %s: ignored (not interactable, disabled or inactive)\n", a[1].c_str());
  return {};
}

// Serves both `type` and `slide`; a[0] tells them apart here and also names the command in the
// errors.
engine::Status ScenarioSession::cmd_type_slide(const Args& a) {
  if (a.size() < 3) return script_error("`" + a[0] + "` needs an object and a value");
  TG_TRY(ensure_booted(a[0].c_str()));
  const auto o = object_of(a[1]);
  if (!o) return o.error();
  if (!*o) return script_error(a[1] + " is not set");
  if (a[0] == "type") {
    auto* f = (*o)->get_component<engine::InputField>();
    if (!f) return script_error(a[1] + " has no input field");
    f->type(a[2]);
  } else {
    auto* s = (*o)->get_component<engine::Slider>();
    if (!s) return script_error(a[1] + " has no slider");
    const auto value = parse_number(a[2], kSliderValue);
    if (!value) return value.error();
    s->slide(static_cast<float>(*value));
  }
  return {};
}

// Plays the physics engine's part: makes an object with the given tag and reports it to the
// components beside the named one. An `exit` gets a new object too, so handlers can match it with
// the earlier `enter` by tag but not by identity.
engine::Status ScenarioSession::cmd_contact(const Args& a) {
  if (a.size() < 4 || (a[1] != "enter" && a[1] != "exit"))
    return script_error("`contact enter|exit CLASS TAG`");
  TG_TRY(ensure_booted("contact"));
  engine::Component* c = find_component(engine(), a[2]);
  if (!c) return script_error("no live " + a[2]);
  engine::GameObject& self = c->game_object();
  // Checked before the other object is made, so a contact with an inactive object keeps
  // contact_other_ from the previous contact.
  if (!self.active_in_hierarchy()) {
    std::printf("# contact %s %s: its object is inactive, no trigger call\n", a[1].c_str(),
                a[2].c_str());
    return {};
  }
  // Held in a member, so the object lives on after the handlers return, until the next contact
  // replaces it.
  contact_other_ = std::make_unique<engine::GameObject>(engine(), "contact:" + a[3], nullptr);
  contact_other_->set_tag(a[3]);
  // Every behaviour on the object hears the contact, as the physics engine reports it.
  std::vector<engine::Component*> comps;
  // The list is taken before any handler runs, so a component that a handler adds does not hear
  // this same contact.
  for (const auto& comp : self.components()) comps.push_back(comp.get());
  for (engine::Component* comp : comps) {
    if (a[1] == "enter") {
      comp->on_trigger_enter(*contact_other_);
    } else {
      comp->on_trigger_exit(*contact_other_);
    }
  }
  return {};
}

engine::Status ScenarioSession::cmd_app(const Args& a) {
  if (a.size() < 2 || (a[1] != "pause" && a[1] != "resume"))
    return script_error("`app pause|resume`");
  TG_TRY(ensure_booted("app"));
  engine().set_paused(a[1] == "pause");
  return {};
}

// Plays the user's or the network's part on the full-screen ad. The simulator's answer tells only
// whether there was an ad to act on, and a missing one is noted without failing the script.
engine::Status ScenarioSession::cmd_ad(const Args& a) {
  if (a.size() < 2) return script_error("`ad close|click|reward|impression`");
  TG_TRY(ensure_booted("ad"));
  adsdk::Simulator& sdk = program().sdk();
  bool acted = false;
  if (a[1] == "close") {
    acted = sdk.user_close();
  } else if (a[1] == "click") {
    acted = sdk.user_click();
  } else if (a[1] == "reward") {
    acted = sdk.user_reward();
  } else if (a[1] == "impression") {
    acted = sdk.user_impression();
  } else if (a[1] == "paid" && a.size() >= 4) {
    // The ad on screen reports its revenue: `ad paid MICROS CURRENCY`.
    const auto micros = parse_whole(a[2], kPaidMicros);
    // Returned before post_paid, so a malformed amount never reaches the game as revenue.
    if (!micros) return micros.error();
    acted = sdk.post_paid(adsdk::AdValue{*micros, a[3]});
  } else {
    return script_error("`ad close|click|reward|impression`");
  }
  if (!acted) std::printf("# ad %s: no full-screen ad on screen\n", a[1].c_str());
  // The SDK's callbacks were posted; while the app is paused they run at once, as on a phone.
  if (engine().paused()) engine().queue().drain();
  return {};
}

// Prints for a human reader and checks nothing. The lines start with #, like the other notes these
// commands print.
engine::Status ScenarioSession::cmd_dump(const Args& a) {
  if (a.size() < 2) return script_error("`dump log|prefs|state`");
  if (a[1] == "prefs" || a[1] == "state") TG_TRY(start_program());
  if (a[1] == "log") {
    // Read from the capture alone, so `dump log` does not start the program.
    for (const auto& l : capture_->lines())
      std::printf("# %s\n", engine::format_log_line(l).c_str());
  } else if (a[1] == "prefs") {
    for (const auto& e : engine().prefs().entries()) {
      std::string v;
      // The stored value holds one of three types, so one of these tests matches and the text
      // shows the type as well as the value.
      if (auto* i = std::get_if<std::int32_t>(&e.value)) v = "int " + std::to_string(*i);
      if (auto* f = std::get_if<float>(&e.value))
        v = "float " + engine::reflect_detail::float_text(*f);
      if (auto* s = std::get_if<std::string>(&e.value)) v = "string \"" + *s + "\"";
      std::printf("# pref %s = %s\n", e.key.c_str(), v.c_str());
    }
  } else if (a[1] == "state") {
    engine::Engine& e = engine();
    std::printf("# scene %d \"%s\" timescale %s volume %s paused %s\n", e.active_scene_index(),
                e.active_scene_name().c_str(),
                engine::reflect_detail::float_text(e.time().time_scale()).c_str(),
                engine::reflect_detail::float_text(e.audio().volume()).c_str(),
                e.paused() ? "true" : "false");
    // Inactive objects are listed too, with a mark; components that reflect no fields are left
    // out.
    for (engine::Component* c : e.all_components()) {
      Members m;
      c->reflect(m);
      if (m.fields.empty()) continue;
      std::printf("# %s on %s%s\n", std::string(c->class_name()).c_str(),
                  c->game_object().name().c_str(),
                  c->game_object().active_in_hierarchy() ? "" : " (inactive)");
      for (auto& [name, f] : m.fields)
        if (f.get) std::printf("#   %s = %s\n", name.c_str(), f.get().c_str());
    }
  } else {
    return script_error("`dump log|prefs|state`");
  }
  // Pushes the dump out of the buffer now, so it is not held back while later steps run.
  std::fflush(stdout);
  return {};
}

}  // namespace app
