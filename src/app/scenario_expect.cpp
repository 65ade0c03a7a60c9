/*
 * Compares the state of the run with what the script expects. A mismatch is handed to fail and the
 * command still returns success, while a malformed expectation returns script_error, so the two
 * outcomes stay apart. Log checks work on the captured lines with two positions: next_match_ moves
 * forward with each line found, and mark_ is where counting begins. The other kinds read the
 * engine, the reflected fields or the ad simulator, starting the program first where they need it.
 */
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

// The tolerance itself still passes. A nan on either side gives false, so callers that accept nan
// must test for it themselves.
bool near(double a, double b, double tol) {
  return std::fabs(a - b) <= tol;
}

engine::Expected<bool> flag(const std::string& s) {
  const auto v = parse_bool(s);
  if (!v) return script_error("expected true or false, got '" + s + "'");
  return *v;
}

std::string vec_text(const engine::Vec3& v) {
  return float_text(v.x) + " " + float_text(v.y) + " " + float_text(v.z);
}

// Measures the shorter way round the circle, from 0 to 180: 359.98 against 0.01 differs by 359.97,
// which gives 0.03, and -90 against 270 gives 0.
double angle_gap(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

}  // namespace

engine::Status ScenarioSession::cmd_expect(const Args& a) {
  if (a.size() == 2 && a[1] == "invariants") {
    check_invariants();
    return {};
  }
  if (a.size() == 3 && a[1] == "covered" && a[2] == "none") return expect_uncovered();
  if (a.size() < 3) return script_error("`expect` needs a kind and a value");
  const std::string& k = a[1];
  const std::string& v = a[2];

  if (k == "log" || k == "contains" || k == "error") {
    const auto lines = capture_->lines();
    // Searches forward from the last match, skipping lines that do not fit, so expectations must
    // follow log order and one line cannot satisfy two of them. A match at index 4 makes the next
    // search begin at 5; a miss leaves next_match_ alone.
    for (std::size_t i = next_match_; i < lines.size(); ++i) {
      const engine::LogLine& l = lines[i];
      const bool hit = k == "log"        ? l.text == v
                       : k == "contains" ? l.text.find(v) != std::string::npos
                                         : (l.level == engine::LogLevel::kError && l.text == v);
      if (hit) {
        next_match_ = i + 1;
        return {};
      }
    }
    fail(k + " line \"" + v + "\"", "none after line " + std::to_string(next_match_));
    return {};
  }
  if (k == "nolog" || k == "count") {
    const auto lines = capture_->lines();
    long n = 0;
    // Counts whole-line matches from mark_ on, whatever next_match_ says, and does not move either
    // position.
    for (std::size_t i = mark_; i < lines.size(); ++i) n += lines[i].text == v;
    if (k == "nolog") {
      if (n) fail("no line \"" + v + "\"", std::to_string(n));
      return {};
    }
    if (a.size() < 4) return script_error("`expect count TEXT N`");
    const auto want = parse_whole(a[3], kCount);
    if (!want) return want.error();
    if (n != *want) fail(a[3] + " lines \"" + v + "\"", std::to_string(n));
    return {};
  }
  if (k == "pref") {
    if (a.size() < 4) return script_error("`expect pref KEY VALUE|absent`");
    TG_TRY(start_program());
    engine::PrefStore& p = engine().prefs();
    const std::string& want = a[3];
    std::optional<engine::PrefValue> got;
    for (auto& e : p.entries())
      if (e.key == v) got = e.value;
    // The word absent is reserved here, so a string preference with that very text cannot be
    // expected by its value.
    if (want == "absent") {
      if (got) fail(v + " absent", "present");
      return {};
    }
    if (!got) {
      fail(v + " = " + want, "absent");
      return {};
    }
    // The stored type decides how the expected text is read; text that does not parse as that type
    // is a mismatch, not a script error.
    if (auto* i = std::get_if<std::int32_t>(&*got)) {
      const auto w = parse_int(want);
      if (!w || *w != *i) fail(v + " = " + want, std::to_string(*i));
    } else if (auto* f = std::get_if<float>(&*got)) {
      const auto w = parse_float(want);
      // A nan differs from itself, so near alone could not confirm one that was stored on purpose.
      // Otherwise 0.50005 passes for a stored 0.5.
      if (!w || !(near(*w, *f, 1e-4) || (std::isnan(*w) && std::isnan(*f))))
        fail(v + " = " + want, float_text(*f));
    } else {
      const auto& s = std::get<std::string>(*got);
      if (s != want) fail(v + " = \"" + want + "\"", "\"" + s + "\"");
    }
    return {};
  }
  if (k == "scene") {
    TG_TRY(ensure_booted("expect scene"));
    engine::Engine& e = engine();
    const auto idx = parse_int(v);
    // Text that parses as an integer is compared with the scene index, and other text with the
    // scene name.
    const bool ok = idx ? *idx == e.active_scene_index() : v == e.active_scene_name();
    if (!ok)
      fail("scene " + v,
           std::to_string(e.active_scene_index()) + " \"" + e.active_scene_name() + "\"");
    return {};
  }
  if (k == "timescale" || k == "volume") {
    TG_TRY(start_program());
    const bool scale = k == "timescale";
    const double got = scale ? engine().time().time_scale() : engine().audio().volume();
    const auto want = parse_number(v, scale ? kTimeScale : kVolume);
    if (!want) return want.error();
    // An exact test would fail on values such as 0.1, which a float holds only approximately. Time
    // scale is held tighter: 0.000005 against 0 fails there but passes as a volume.
    if (!near(got, *want, scale ? 1e-7 : 1e-5))
      fail((scale ? "time scale " : "volume ") + v, float_text(static_cast<float>(got)));
    return {};
  }
  if (k == "audiopause") {
    TG_TRY(start_program());
    const bool got = engine().audio().paused();
    const auto want = flag(v);
    if (!want) return want.error();
    if (got != *want) fail("audio pause " + v, got ? "true" : "false");
    return {};
  }
  if (k == "active" || k == "interactable" || k == "enabled") {
    if (a.size() < 4) return script_error("`expect " + k + " OBJECT true|false`");
    const auto o = object_of(v);
    if (!o) return o.error();
    // A reference that is not set is a finding about the game, so it is a failed expectation; a
    // path that does not resolve is a script error.
    if (!*o) {
      fail(v + " set", "null");
      return {};
    }
    const auto want = flag(a[3]);
    if (!want) return want.error();
    bool got;
    if (k == "active") {
      // Reads the object's own switch, so an active object under an inactive parent still counts
      // as active.
      got = (*o)->active_self();
    } else {
      auto* b = (*o)->get_component<engine::Button>();
      if (!b) return script_error(v + " has no button");
      got = k == "interactable" ? b->interactable : b->enabled();
    }
    if (got != *want) fail(k + " " + v + " " + a[3], got ? "true" : "false");
    return {};
  }
  if (k == "text") {
    if (a.size() < 4) return script_error("`expect text OBJECT TEXT`");
    const auto o = object_of(v);
    if (!o) return o.error();
    if (!*o) {
      fail(v + " set", "null");
      return {};
    }
    std::string got;
    // The first component found wins, in this order: on an object with both a Text and a Button
    // the Text is compared, not the button's label.
    if (auto* t = (*o)->get_component<engine::Text>()) {
      got = t->text;
    } else if (auto* f = (*o)->get_component<engine::InputField>()) {
      got = f->text;
    } else if (auto* b = (*o)->get_component<engine::Button>()) {
      got = b->label;
    } else {
      return script_error(v + " has no text");
    }
    if (got != a[3]) fail("text \"" + a[3] + "\" in " + v, "\"" + got + "\"");
    return {};
  }
  if (k == "position" || k == "rotation") {
    if (a.size() < 6) return script_error("`expect " + k + " OBJECT X Y Z`");
    const auto found = object_of(v);
    if (!found) return found.error();
    engine::GameObject* o = *found;
    if (!o) {
      fail(v + " set", "null");
      return {};
    }
    float xyz[3];
    for (int i = 0; i < 3; ++i) {
      // All three numbers are read before anything is compared, so a bad Z is a script error even
      // when X is already off.
      const auto n = parse_number(a[3 + i], kCoordinate);
      if (!n) return n.error();
      xyz[i] = static_cast<float>(*n);
    }
    const engine::Vec3 want{xyz[0], xyz[1], xyz[2]};
    if (k == "position") {
      const engine::Vec3 got = o->transform().position();
      // Each axis has its own tolerance of 0.05; the distance between the points is not used.
      if (!near(got.x, want.x, 0.05) || !near(got.y, want.y, 0.05) || !near(got.z, want.z, 0.05))
        fail("position " + vec_text(want), vec_text(got));
    } else {
      const engine::Vec3 got = o->transform().euler_angles();
      // Compared round the circle, because the engine may report 359.98 where the script says 0.
      if (angle_gap(got.x, want.x) > 0.05 || angle_gap(got.y, want.y) > 0.05 ||
          angle_gap(got.z, want.z) > 0.05)
        fail("rotation " + vec_text(want), vec_text(got));
    }
    return {};
  }
  if (k == "value") {
    if (a.size() < 4) return script_error("`expect value CLASS.FIELD VALUE`");
    const auto f = field_of(v);
    if (!f) return f.error();
    if (!f->get) return script_error(v + " has no value");
    const std::string got = f->get();
    // Identical text passes at once. Otherwise the field's own comparison, if it has one, may
    // accept another spelling of the same value.
    const bool ok = got == a[3] || (f->equals && f->equals(a[3]));
    if (!ok) fail(v + " = " + a[3], got);
    return {};
  }
  if (k == "requests") {
    if (a.size() < 4) return script_error("`expect requests UNIT N`");
    const auto want = parse_whole(a[3], kCount);
    if (!want) return want.error();
    TG_TRY(start_program());
    // The simulator's count for the unit must equal N; more requests fail just as fewer do.
    const int got = program().sdk().requests(v);
    if (got != *want) fail(a[3] + " requests for " + v, std::to_string(got));
    return {};
  }
  if (k == "onscreen") {
    const auto want = adsdk::parse_onscreen(v);
    if (!want) return script_error("unknown on-screen kind '" + v + "'");
    TG_TRY(start_program());
    const adsdk::Onscreen got = program().sdk().onscreen();
    if (got != *want) fail("on screen " + v, std::string(adsdk::to_string(got)));
    return {};
  }
  if (k == "banner") {
    if (a.size() < 4 || (a[3] != "visible" && a[3] != "hidden"))
      return script_error("`expect banner UNIT visible|hidden [POSITION]`");
    // Without a position this stays empty and the simulator is asked about the unit alone.
    std::optional<adsdk::AdPosition> at;
    if (a.size() >= 5) {
      at = adsdk::parse_ad_position(a[4]);
      if (!at) return script_error("unknown position '" + a[4] + "'");
    }
    TG_TRY(start_program());
    const bool visible = program().sdk().is_banner_visible(v, at);
    if (visible != (a[3] == "visible"))
      fail("banner " + v + " " + a[3] + (at ? " at " + a[4] : ""), visible ? "visible" : "hidden");
    return {};
  }
  // Reached when no kind above matched, so a misspelt kind stops as a script error and cannot pass
  // as a check that held.
  return script_error("unknown expectation `" + k + "`");
}

}  // namespace app
