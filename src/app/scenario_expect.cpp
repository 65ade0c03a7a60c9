#include <cmath>

#include "adsdk/ad_format.h"
#include "adsdk/ad_position.h"
#include "app/scenario_session.h"
#include "engine/reflect.h"
#include "engine/ui.h"

namespace app {
namespace {

using engine::reflect_detail::float_text;
using engine::reflect_detail::parse_bool;
using engine::reflect_detail::parse_float;
using engine::reflect_detail::parse_int;

bool near(double a, double b, double tol) { return std::fabs(a - b) <= tol; }

double number(const std::string& s, const NumberRange& range) {
  return or_script_error(parse_number(s, range));
}

bool flag(const std::string& s) {
  const auto v = parse_bool(s);
  if (!v) throw ScriptError{"expected true or false, got '" + s + "'"};
  return *v;
}

std::string vec_text(const engine::Vec3& v) {
  return float_text(v.x) + " " + float_text(v.y) + " " + float_text(v.z);
}

double angle_gap(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

}  // namespace

void ScenarioSession::cmd_expect(const Args& a) {
  if (a.size() == 2 && a[1] == "invariants") return check_invariants();
  if (a.size() == 3 && a[1] == "covered" && a[2] == "none") return expect_uncovered();
  if (a.size() < 3) throw ScriptError{"`expect` needs a kind and a value"};
  const std::string& k = a[1];
  const std::string& v = a[2];

  if (k == "log" || k == "contains" || k == "error") {
    const auto lines = capture_->lines();
    for (std::size_t i = next_match_; i < lines.size(); ++i) {
      const engine::LogLine& l = lines[i];
      const bool hit = k == "log"        ? l.text == v
                       : k == "contains" ? l.text.find(v) != std::string::npos
                                         : (l.level == engine::LogLevel::kError && l.text == v);
      if (hit) {
        next_match_ = i + 1;
        return;
      }
    }
    return fail(k + " line \"" + v + "\"", "none after line " + std::to_string(next_match_));
  }
  if (k == "nolog" || k == "count") {
    const auto lines = capture_->lines();
    long n = 0;
    for (std::size_t i = mark_; i < lines.size(); ++i) n += lines[i].text == v;
    if (k == "nolog") {
      if (n) fail("no line \"" + v + "\"", std::to_string(n));
      return;
    }
    if (a.size() < 4) throw ScriptError{"`expect count TEXT N`"};
    const std::int64_t want = or_script_error(parse_whole(a[3], kCount));
    if (n != want) fail(a[3] + " lines \"" + v + "\"", std::to_string(n));
    return;
  }
  if (k == "pref") {
    if (a.size() < 4) throw ScriptError{"`expect pref KEY VALUE|absent`"};
    engine::PrefStore& p = engine().prefs();
    const std::string& want = a[3];
    std::optional<engine::PrefValue> got;
    for (auto& e : p.entries())
      if (e.key == v) got = e.value;
    if (want == "absent") {
      if (got) fail(v + " absent", "present");
      return;
    }
    if (!got) return fail(v + " = " + want, "absent");
    if (auto* i = std::get_if<std::int32_t>(&*got)) {
      const auto w = parse_int(want);
      if (!w || *w != *i) fail(v + " = " + want, std::to_string(*i));
    } else if (auto* f = std::get_if<float>(&*got)) {
      const auto w = parse_float(want);
      if (!w || !(near(*w, *f, 1e-4) || (std::isnan(*w) && std::isnan(*f)))) fail(v + " = " + want, float_text(*f));
    } else {
      const auto& s = std::get<std::string>(*got);
      if (s != want) fail(v + " = \"" + want + "\"", "\"" + s + "\"");
    }
    return;
  }
  if (k == "scene") {
    ensure_booted("expect scene");
    engine::Engine& e = engine();
    const auto idx = parse_int(v);
    const bool ok = idx ? *idx == e.active_scene_index() : v == e.active_scene_name();
    if (!ok) fail("scene " + v, std::to_string(e.active_scene_index()) + " \"" + e.active_scene_name() + "\"");
    return;
  }
  if (k == "timescale") {
    const double got = engine().time().time_scale();
    if (!near(got, number(v, kTimeScale), 1e-7)) fail("time scale " + v, float_text(static_cast<float>(got)));
    return;
  }
  if (k == "volume") {
    const double got = engine().audio().volume();
    if (!near(got, number(v, kVolume), 1e-5)) fail("volume " + v, float_text(static_cast<float>(got)));
    return;
  }
  if (k == "audiopause") {
    const bool got = engine().audio().paused();
    if (got != flag(v)) fail("audio pause " + v, got ? "true" : "false");
    return;
  }
  if (k == "active" || k == "interactable" || k == "enabled") {
    if (a.size() < 4) throw ScriptError{"`expect " + k + " OBJECT true|false`"};
    engine::GameObject* o = object_of(v);
    if (!o) return fail(v + " set", "null");
    const bool want = flag(a[3]);
    bool got;
    if (k == "active") {
      got = o->active_self();
    } else {
      auto* b = o->get_component<engine::Button>();
      if (!b) throw ScriptError{v + " has no button"};
      got = k == "interactable" ? b->interactable : b->enabled();
    }
    if (got != want) fail(k + " " + v + " " + a[3], got ? "true" : "false");
    return;
  }
  if (k == "text") {
    if (a.size() < 4) throw ScriptError{"`expect text OBJECT TEXT`"};
    engine::GameObject* o = object_of(v);
    if (!o) return fail(v + " set", "null");
    std::string got;
    if (auto* t = o->get_component<engine::Text>()) {
      got = t->text;
    } else if (auto* f = o->get_component<engine::InputField>()) {
      got = f->text;
    } else if (auto* b = o->get_component<engine::Button>()) {
      got = b->label;
    } else {
      throw ScriptError{v + " has no text"};
    }
    if (got != a[3]) fail("text \"" + a[3] + "\" in " + v, "\"" + got + "\"");
    return;
  }
  if (k == "position" || k == "rotation") {
    if (a.size() < 6) throw ScriptError{"`expect " + k + " OBJECT X Y Z`"};
    engine::GameObject* o = object_of(v);
    if (!o) return fail(v + " set", "null");
    const engine::Vec3 want{static_cast<float>(number(a[3], kCoordinate)),
                            static_cast<float>(number(a[4], kCoordinate)),
                            static_cast<float>(number(a[5], kCoordinate))};
    if (k == "position") {
      const engine::Vec3 got = o->transform().position();
      if (!near(got.x, want.x, 0.05) || !near(got.y, want.y, 0.05) || !near(got.z, want.z, 0.05))
        fail("position " + vec_text(want), vec_text(got));
    } else {
      const engine::Vec3 got = o->transform().euler_angles();
      if (angle_gap(got.x, want.x) > 0.05 || angle_gap(got.y, want.y) > 0.05 || angle_gap(got.z, want.z) > 0.05)
        fail("rotation " + vec_text(want), vec_text(got));
    }
    return;
  }
  if (k == "value") {
    if (a.size() < 4) throw ScriptError{"`expect value CLASS.FIELD VALUE`"};
    engine::FieldAccess f = field_of(v);
    if (!f.get) throw ScriptError{v + " has no value"};
    const std::string got = f.get();
    const bool ok = got == a[3] || (f.equals && f.equals(a[3]));
    if (!ok) fail(v + " = " + a[3], got);
    return;
  }
  if (k == "requests") {
    if (a.size() < 4) throw ScriptError{"`expect requests UNIT N`"};
    const std::int64_t want = or_script_error(parse_whole(a[3], kCount));
    const int got = program().sdk().requests(v);
    if (got != want) fail(a[3] + " requests for " + v, std::to_string(got));
    return;
  }
  if (k == "onscreen") {
    const auto want = adsdk::parse_onscreen(v);
    if (!want) throw ScriptError{"unknown on-screen kind '" + v + "'"};
    const adsdk::Onscreen got = program().sdk().onscreen();
    if (got != *want) fail("on screen " + v, std::string(adsdk::to_string(got)));
    return;
  }
  if (k == "banner") {
    if (a.size() < 4 || (a[3] != "visible" && a[3] != "hidden")) throw ScriptError{"`expect banner UNIT visible|hidden [POSITION]`"};
    std::optional<adsdk::AdPosition> at;
    if (a.size() >= 5) {
      at = adsdk::parse_ad_position(a[4]);
      if (!at) throw ScriptError{"unknown position '" + a[4] + "'"};
    }
    const bool visible = program().sdk().is_banner_visible(v, at);
    if (visible != (a[3] == "visible"))
      fail("banner " + v + " " + a[3] + (at ? " at " + a[4] : ""), visible ? "visible" : "hidden");
    return;
  }
  throw ScriptError{"unknown expectation `" + k + "`"};
}

}  // namespace app
