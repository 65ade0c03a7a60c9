/*
 * Turns the inspector's model into a flat list of buttons, each carrying the words of one scenario
 * command. Nothing is run or stored here: a choice is marked active by comparing it with the state
 * in the model, so the list has to be made afresh after a change. Order matters, since the panel
 * starts a new heading when the group changes.
 */
#include "render/inspector_controls.h"

#include <algorithm>

#include "engine/reflect.h"

namespace render {
namespace {

struct Choice {
  const char* label;
  const char* word;
};

// The fill script's letters as the inspector names them.
constexpr Choice kFills[] = {
    {"fill", "F"}, {"no fill", "N"}, {"neither", "E"}, {"duplicated", "D"}};
constexpr double kLatencies[] = {0, 0.1, 0.5, 2, 5};

}  // namespace

std::vector<FaultControl> fault_controls(const InspectorModel& model,
                                         const std::string& consent_error_text) {
  std::vector<FaultControl> out;
  auto add = [&](const std::string& group, const std::string& label,
                 std::vector<std::string> command, bool active = false) {
    out.push_back({group, label, std::move(command), active});
  };

  std::vector<std::string> units{"*"};
  for (const std::string& u : inspector_units(model)) units.push_back(u);
  for (const std::string& unit : units) {
    // A unit without a pattern of its own follows "*"; the state shown is the pattern's first
    // letter.
    std::string pattern = model.fill_any;
    // Entries read "unit pattern". The space in the test keeps "ia-h" from matching an entry for
    // "ia-h2", and substr skips it: "ia-h N" leaves "N".
    for (const std::string& own : model.fill_units)
      if (own.rfind(unit + " ", 0) == 0) pattern = own.substr(unit.size() + 1);
    for (const Choice& c : kFills)
      add("Fill " + unit, c.label, {"sdk", "fill", unit, c.word}, pattern == c.word);
  }
  for (const double s : kLatencies) {
    // The same text serves as label and command word. The comparison below is made in float,
    // because a 0.1 that has been through a float differs from the double 0.1.
    const std::string text = engine::reflect_detail::float_text(static_cast<float>(s));
    add("Latency (s)", text, {"sdk", "latency", text},
        static_cast<float>(model.latency) == static_cast<float>(s));
  }
  for (const char* n : {"offline", "carrier", "lan"})
    add("Network", n, {"net", n}, model.network == n);
  for (const char* t : {"main", "worker"})
    add("Completions on", t, {"sdk", "thread", t}, model.thread_mode == t);
  for (const char* o : {"closed-first", "resume-first"})
    add("Close order", o, {"sdk", "closeorder", o}, model.close_order == o);
  add("Full-screen show pauses the app", "on", {"sdk", "pauseapp", "on"}, model.pause_app);
  add("Full-screen show pauses the app", "off", {"sdk", "pauseapp", "off"}, !model.pause_app);
  add("Next full-screen show", "fails", {"sdk", "showfail", "on"}, model.show_fail_armed);
  add("Next full-screen show", "opens", {"sdk", "showfail", "off"}, !model.show_fail_armed);
  // Banner formats can name the same unit, so each unit is added once, at its first appearance.
  // These buttons have no active state.
  std::vector<std::string> banner_units;
  for (const InspectorFormat& f : model.formats) {
    if (f.filter.find("Banner") == std::string::npos) continue;
    for (const InspectorTier& t : f.tiers)
      if (!t.unit.empty() &&
          std::find(banner_units.begin(), banner_units.end(), t.unit) == banner_units.end())
        banner_units.push_back(t.unit);
  }
  for (const std::string& u : banner_units)
    add("Banner refresh fails", u, {"sdk", "refreshfail", u});
  add("Consent", "required", {"consent", "required"}, model.consent_required);
  add("Consent", "not required", {"consent", "notrequired"}, !model.consent_required);
  add("Consent", "reset", {"consent", "reset"});
  add("Consent form", "available", {"consent", "form", "yes"}, model.consent_form);
  add("Consent form", "unavailable", {"consent", "form", "no"}, !model.consent_form);
  for (const char* step : {"update", "load", "show"}) {
    // Looks for the step's word and colon in the joined errors, such as "update: x; load: y", so
    // it depends on how read_inspector writes them.
    const bool failing = model.consent_errors.find(std::string(step) + ":") != std::string::npos;
    // The error text is one element of the command, spaces included.
    add("Consent error", std::string(step) + " fails",
        {"consent", "error", step, consent_error_text}, failing);
    add("Consent error", std::string(step) + " ok", {"consent", "clear", step}, !failing);
  }
  return out;
}

}  // namespace render
