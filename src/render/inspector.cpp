/*
 * Draws the ad inspector as one ImGui window, built anew on each call to draw. A draw reads one
 * InspectorModel and hands it to the state lines and the open tab, so the parts of a frame agree;
 * the log pane reads the tail instead, which a log sink fills behind a mutex. A click on a fault
 * goes through run to the caller's command function, and its effect shows when the next draw reads
 * the model again.
 */
#include "render/inspector.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "engine/engine.h"
#include "render/inspector_controls.h"
#include "render/inspector_model.h"

namespace render {
namespace {

// What a format's log lines contain; a line may belong to several.
struct LogFilter {
  const char* label;
  std::vector<const char*> tokens;  // empty: every line
};

// Built on the first call and kept. filter_ is an index into this list and starts at 0, so the
// entry without tokens has to stay first. The search is case-sensitive, and a token without its
// first letter covers both spellings: "onsent" finds "Consent" and "consent". Filters overlap: a
// line with "RewardInterstitial" also passes the rewarded video filter through "Reward".
const std::vector<LogFilter>& log_filters() {
  static const std::vector<LogFilter> kFilters = {
      {"every line", {}},
      {"interstitial",
       {":iad:", "Admob_iAd_", "Interstitial_High ad", "Interstitial_Medium ad",
        "Interstitial_Low ad", "_Interstitial ad", "Interstial"}},
      {"video slot", {":vad:", "Admob_vAd_", "LoadVideo", "VideoAd"}},
      {"small banner", {":smallBanner:", "Admob_SB_", "SmallBanner_", "Small Banner"}},
      {"small adaptive banner", {":smallAdaptiveBanner:", "Admob_AB_", "SmallAdaptiveBanner"}},
      {"small smart banner", {":smallSmartBanner:", "SmartBanner"}},
      {"medium banner", {":mediumBanner:", "Admob_MB_", "MediumBanner", "Medium Banner"}},
      {"rewarded video", {":rad:", "Admob_rAd_", "RewardVideo_", "rAd_", "Reward"}},
      {"rewarded interstitial", {":riad:", "RewardInterstitial", "riAd"}},
      {"app open", {":aoad:", "App open", "App Open", "AppOpen", "app open"}},
      {"consent and start-up", {"onsent", "Init", "Adapter", "nitializ"}},
      {"inspector", {"inspector: "}},
  };
  return kFilters;
}

// One matching token is enough. An empty list needs its own answer, because any_of over nothing is
// false.
bool passes(const LogFilter& f, const std::string& text) {
  if (f.tokens.empty()) return true;
  return std::any_of(f.tokens.begin(), f.tokens.end(),
                     [&](const char* t) { return text.find(t) != std::string::npos; });
}

const ImVec4 kRed{1.0f, 0.42f, 0.38f, 1.0f};
const ImVec4 kGreen{0.45f, 0.9f, 0.5f, 1.0f};
const ImVec4 kDim{0.6f, 0.6f, 0.6f, 1.0f};
const ImVec4 kYellow{1.0f, 0.85f, 0.35f, 1.0f};

// With the default, yes is green and no is dim; with bad_when_set, yes turns red and no green.
void yes_no(const char* name, bool v, bool bad_when_set = false) {
  ImGui::TextUnformatted(name);
  ImGui::SameLine();
  ImGui::TextColored(v == bad_when_set ? (bad_when_set ? kRed : kDim) : kGreen, "%s",
                     v ? "yes" : "no");
}

// One amount per currency, never added together, turned from millionths into whole units: 12500
// micros of USD reads "0.0125 USD". The separating space goes in only once something has been
// written, and no payments at all give "-".
std::string revenue_text(const adsdk::UnitStats& s) {
  std::string out;
  for (const auto& [currency, micros] : s.paid_micros) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%.4f %s", out.empty() ? "" : " ",
                  static_cast<double>(micros) / 1e6, currency.c_str());
    out += buf;
  }
  return out.empty() ? "-" : out;
}

}  // namespace

// Holds the newest kTailLines log lines. Writing and reading both take the lock, so lines may be
// logged on another thread while the panel draws.
class Inspector::TailSink : public engine::LogSink {
 public:
  void write(const engine::LogLine& line) override {
    std::lock_guard lock(mu_);
    lines_.push_back(line);
    while (lines_.size() > kTailLines) lines_.pop_front();
  }
  // Returns a copy, so the lock is released before the caller starts drawing, and a line logged
  // meanwhile does not have to wait for the panel.
  std::vector<engine::LogLine> lines() const {
    std::lock_guard lock(mu_);
    return {lines_.begin(), lines_.end()};
  }

 private:
  mutable std::mutex mu_;
  std::deque<engine::LogLine> lines_;
};

// Both references must outlive the panel. The tail is a shared pointer because the log is given it
// too; the id that comes back is what the destructor needs to take the sink out again.
Inspector::Inspector(engine::Engine& engine, adsdk::Simulator& sdk, RunCommand run)
    : engine_(engine), sdk_(sdk), run_(std::move(run)), tail_(std::make_shared<TailSink>()) {
  sink_id_ = engine::Log::add_sink(tail_);
}

Inspector::~Inspector() {
  engine::Log::remove_sink(sink_id_);
}

int Inspector::width_for(int window_w) {
  // Wide enough for a tier's counters on one row, and with a 1280-pixel game still within a
  // 1920-pixel display; never more than half a narrow window.
  return std::clamp(window_w / 2, 240, 620);
}

std::vector<engine::LogLine> Inspector::tail() const {
  return tail_->lines();
}

// An empty run_ is refused first, since calling an empty std::function throws. A success clears
// the message of an earlier failure, so last_error_ speaks of the latest attempt.
bool Inspector::run(const std::vector<std::string>& command) {
  if (!run_) {
    last_error_ = "faults by hand need the program's scenario interpreter";
    return false;
  }
  const engine::Status st = run_(command);
  last_error_ = st.ok() ? std::string() : st.message();
  return st.ok();
}

void Inspector::draw(const PixelRect& area, ImFont* font) {
  ImGui::SetNextWindowPos({area.x, area.y});
  ImGui::SetNextWindowSize({area.w, area.h});
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
  // The push needs its pop, under the same condition. End is called even when Begin returns false,
  // as ImGui demands, while a tab bar or tab item is ended only when it opened.
  if (font) ImGui::PushFont(font);
  if (ImGui::Begin("Ad inspector (F1 hides it)", nullptr, flags)) {
    const InspectorModel m = read_inspector(engine_, sdk_);
    draw_state(m);
    // The tables above, the log tail below: both stay in view.
    const float upper = std::max(120.0f, ImGui::GetContentRegionAvail().y * 0.58f);
    // With 1000 pixels left the tables get 580 and the log the rest; in a low window the tables
    // still get 120.
    ImGui::BeginChild("upper", {0, upper});
    if (ImGui::BeginTabBar("views")) {
      if (ImGui::BeginTabItem("Formats and tiers")) {
        draw_formats(m);
        ImGui::EndTabItem();
      }
      if (ImGui::BeginTabItem("Next-tier events")) {
        draw_events(m);
        ImGui::EndTabItem();
      }
      if (ImGui::BeginTabItem("Faults by hand")) {
        draw_faults(m);
        ImGui::EndTabItem();
      }
      ImGui::EndTabBar();
    }
    ImGui::EndChild();
    draw_log();
  }
  ImGui::End();
  if (font) ImGui::PopFont();
}

void Inspector::draw_state(const InspectorModel& m) {
  // Without a manager this is the only state line, so the simulator's settings are left out too;
  // the tabs and the log are still drawn.
  if (!m.manager) {
    ImGui::TextColored(kDim, "No ad manager yet.");
    return;
  }
  yes_no("SDK initialised:", m.initialized);
  ImGui::SameLine(0, 16);
  ImGui::Text("AdTypes: %s", m.ad_types.c_str());
  ImGui::SameLine(0, 16);
  ImGui::Text("\"RemoveAds\": %d", m.remove_ads);
  ImGui::SameLine(0, 16);
  ImGui::Text("network: %s", m.network.c_str());
  ImGui::Text("consent: %s, %s, form %s", m.consent_status.c_str(),
              m.consent_required ? "required" : "not required",
              m.consent_form ? "available" : "unavailable");
  if (!m.consent_errors.empty())
    ImGui::TextColored(kRed, "consent errors: %s", m.consent_errors.c_str());
  // The failure latches stop a format for the rest of the run: the set ones in red.
  std::string set, clear;
  for (const InspectorLatch& l : m.latches)
    (l.set ? set : clear) += (l.set ? set : clear).empty() ? l.name : " " + l.name;
  ImGui::TextUnformatted("failure latches set:");
  ImGui::SameLine();
  if (set.empty()) {
    ImGui::TextColored(kDim, "none");
  } else {
    ImGui::TextColored(kRed, "%s", set.c_str());
  }
  // IsItemHovered asks about the item drawn last, so this must directly follow the red list or the
  // "none" above.
  if (!clear.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("not set: %s", clear.c_str());
  ImGui::Text("simulator: latency %.3g s, %s thread, %s, a show %s the app%s", m.latency,
              m.thread_mode.c_str(), m.close_order.c_str(), m.pause_app ? "pauses" : "keeps",
              m.show_fail_armed ? ", next show fails" : "");
  std::string fills = "on screen: " + m.onscreen + "; fill * " + m.fill_any;
  for (const std::string& u : m.fill_units) fills += ", " + u;
  // Passed as an argument and not as the format, so a percent sign in a unit or pattern is printed
  // as it is.
  ImGui::TextWrapped("%s", fills.c_str());
}

void Inspector::draw_formats(const InspectorModel& m) {
  const ImGuiTableFlags flags = ImGuiTableFlags_BordersInnerH | ImGuiTableFlags_RowBg |
                                ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_ScrollY;
  static const char* const kHeads[] = {"format", "tier", "unit", "ad",  "req",    "fill",
                                       "none",   "imp",  "clk",  "rew", "revenue"};
  // EndTable may be called only after BeginTable returned true, hence the early return. The 11
  // must match the number of heads, and the column indices below run from 0 to 10.
  if (!ImGui::BeginTable("formats", 11, flags)) return;
  ImGui::TableSetupScrollFreeze(0, 1);
  for (const char* h : kHeads) ImGui::TableSetupColumn(h);
  ImGui::TableHeadersRow();
  for (const InspectorFormat& f : m.formats) {
    for (const InspectorTier& t : f.tiers) {
      ImGui::TableNextRow();
      ImGui::TableSetColumnIndex(0);
      // The rows of a format share the first column: its name beside High, its loading status
      // beside Medium, nothing beside Low.
      if (t.tier == Tier::High) {
        ImGui::TextUnformatted(f.name.c_str());
      } else if (t.tier == Tier::Medium) {
        ImGui::TextColored(f.status == "NoInventory" ? kRed
                           : f.status == "Loaded"    ? kGreen
                                                     : kYellow,
                           "  %s", f.status.c_str());
      }
      ImGui::TableSetColumnIndex(1);
      // Relies on Tier counting High, Medium, Low from 0.
      const char letter = "HML"[static_cast<int>(t.tier)];
      if (t.current) {
        ImGui::TextColored(kGreen, "%c now", letter);
      } else {
        ImGui::Text("%c", letter);
      }
      ImGui::TableSetColumnIndex(2);
      // The units share a long publisher prefix: the tail tells them apart; hover for all of it.
      const std::size_t slash = t.unit.rfind('/');
      // The slash stays in the shown part, so "prefix/123" becomes "/123"; an id without a slash
      // is shown whole.
      const std::string shown = slash == std::string::npos ? t.unit : t.unit.substr(slash);
      ImGui::TextUnformatted(t.unit.empty() ? "-" : shown.c_str());
      if (!t.unit.empty() && ImGui::IsItemHovered())
        ImGui::SetTooltip("%s%s%s", t.unit.c_str(), t.shared_with.empty() ? "" : "\nalso serves ",
                          t.shared_with.c_str());
      if (!t.shared_with.empty()) {
        ImGui::SameLine(0, 2);
        ImGui::TextColored(kDim, "*");
      }
      ImGui::TableSetColumnIndex(3);
      ImGui::TextColored(t.showable ? kGreen
                         : t.held   ? kYellow
                                    : kDim,
                         "%s",
                         t.showable ? "ready"
                         : t.held   ? "held"
                                    : "-");
      const adsdk::UnitStats& s = t.stats;
      const int counts[] = {s.requests, s.fills, s.no_fills, s.impressions, s.clicks, s.rewards};
      // The six counters fill columns 4 to 9 in the order of the heads. Index 2 is the no-fill
      // count, which turns red and offers the last error on hover once it is above zero.
      for (int i = 0; i < 6; ++i) {
        ImGui::TableSetColumnIndex(4 + i);
        if (i == 2 && s.no_fills > 0) {
          ImGui::TextColored(kRed, "%d", counts[i]);
          if (ImGui::IsItemHovered()) ImGui::SetTooltip("last error: %s", s.last_error.c_str());
        } else {
          ImGui::Text("%d", counts[i]);
        }
      }
      ImGui::TableSetColumnIndex(10);
      ImGui::TextUnformatted(revenue_text(s).c_str());
    }
  }
  ImGui::EndTable();
}

void Inspector::draw_events(const InspectorModel& m) {
  ImGui::TextColored(kDim, "entries in each next-tier event list");
  if (!ImGui::BeginTable("events", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit))
    return;
  ImGui::TableSetupColumn("format");
  ImGui::TableSetupColumn("to Medium");
  ImGui::TableSetupColumn("to Low");
  ImGui::TableHeadersRow();
  for (const InspectorFormat& f : m.formats) {
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::TextUnformatted(f.name.c_str());
    ImGui::TableSetColumnIndex(1);
    ImGui::Text("%s %zu", f.medium_event.c_str(), f.medium_event_size);
    ImGui::TableSetColumnIndex(2);
    ImGui::Text("%s %zu", f.low_event.c_str(), f.low_event_size);
  }
  ImGui::EndTable();
  ImGui::Spacing();
  ImGui::TextUnformatted("last errors of failed answers, per unit:");
  for (const InspectorFormat& f : m.formats)
    for (const InspectorTier& t : f.tiers)
      if (!t.stats.last_error.empty())
        ImGui::TextColored(kRed, "%s %c: %s", f.name.c_str(), "HML"[static_cast<int>(t.tier)],
                           t.stats.last_error.c_str());
}

void Inspector::draw_faults(const InspectorModel& m) {
  // ImGui edits a fixed buffer, so the string is copied in each frame and copied back only when an
  // edit changed it. Text beyond 159 characters is cut.
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s", consent_error_text_.c_str());
  if (ImGui::InputText("consent error text", buf, sizeof buf)) consent_error_text_ = buf;
  if (!run_) ImGui::TextColored(kDim, "(read only: no scenario interpreter behind this window)");
  if (!last_error_.empty()) ImGui::TextColored(kRed, "%s", last_error_.c_str());
  std::string group;
  int id = 0;
  std::vector<std::string> to_run;
  for (const FaultControl& c : fault_controls(m, consent_error_text_)) {
    // A heading is drawn whenever the group name changes, so fault_controls must keep a group's
    // controls together; the later ones continue on the same row.
    if (c.group != group) {
      group = c.group;
      ImGui::TextColored(kDim, "%s", group.c_str());
    } else {
      ImGui::SameLine();
    }
    // ImGui tells buttons apart by their labels, and labels such as "fill" come back for each
    // unit, so every button gets a number of its own.
    ImGui::PushID(id++);
    if (c.active) ImGui::PushStyleColor(ImGuiCol_Button, ImVec4{0.2f, 0.55f, 0.3f, 1.0f});
    const bool clicked = ImGui::SmallButton(c.label.c_str());
    if (c.active) ImGui::PopStyleColor();
    ImGui::PopID();
    // Run after the loop: a command changes the state the controls were made from.
    if (clicked && run_ && to_run.empty()) to_run = c.command;
  }
  // to_run is a copy because the list of controls is gone once the loop ends. A failure shows from
  // the next frame on, as the error line of this one is already drawn.
  if (!to_run.empty()) run(to_run);
}

void Inspector::draw_log() {
  const auto& filters = log_filters();
  if (ImGui::BeginCombo("format", filters[static_cast<std::size_t>(filter_)].label)) {
    for (std::size_t i = 0; i < filters.size(); ++i)
      if (ImGui::Selectable(filters[i].label, static_cast<int>(i) == filter_))
        filter_ = static_cast<int>(i);
    ImGui::EndCombo();
  }
  ImGui::SameLine();
  ImGui::Checkbox("errors only", &errors_only_);
  ImGui::BeginChild("log tail", {0, 0}, true, ImGuiWindowFlags_HorizontalScrollbar);
  // Keep following the newest line unless the reader scrolled up.
  const bool follow = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 4;
  const LogFilter& f = filters[static_cast<std::size_t>(filter_)];
  for (const engine::LogLine& l : tail()) {
    const bool error = l.level == engine::LogLevel::kError;
    if ((errors_only_ && !error) || !passes(f, l.text)) continue;
    const std::string text = engine::format_log_line(l);
    if (error) {
      ImGui::TextColored(kRed, "%s", text.c_str());
    } else {
      ImGui::TextUnformatted(text.c_str());
    }
  }
  // follow was worked out before this frame's lines were added, with 4 pixels of slack at the
  // bottom. Scrolling here, after the last line, puts that line at the lower edge.
  if (follow) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
}

}  // namespace render
