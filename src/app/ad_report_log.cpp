#include "app/ad_report_log.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace app {
namespace {

constexpr std::string_view kLayerPrefix = "GG >> Admob:";

bool is_tier(char c) {
  return c == 'H' || c == 'M' || c == 'L';
}

// Lines outside the message writer that end a full-screen ad on screen, whatever its tier's
// state: the interstitial's closed events and the app-open ads' own closed and failed lines.
struct CloseLine {
  std::string_view code;
  std::string_view text;
  bool prefix;  // the line goes on with the error text
};
constexpr CloseLine kCloseLines[] = {
    {"iad", "Admob_iAd_Closed_H_Ecpm", false},
    {"iad", "Admob_iAd_Closed_M_Ecpm", false},
    {"iad", "Admob_iAd_Closed_L_Ecpm", false},
    {"aoad", "HApp open ad full screen content closed.", false},
    {"aoad", "Closed Mapp open ad", false},
    {"aoad", "Closed Lapp open ad", false},
    {"aoad", "HApp open ad failed to open full screen content with error : ", true},
    {"aoad", "Failed to present the Mapp ad (reason: ", true},
    {"aoad", "Failed to present the Lapp (reason: ", true},
};

const CloseLine* close_line(std::string_view text) {
  for (const CloseLine& c : kCloseLines)
    if (c.prefix ? text.starts_with(c.text) : text == c.text) return &c;
  return nullptr;
}

// The rewarded formats write their impression line again when the ad closes (and the rewarded
// video's High tier a closed line): the last such line after a show is where it left the screen.
bool is_rewarded(std::string_view code) {
  return code == "rad" || code == "riad";
}

}  // namespace

std::optional<ReportLine> parse_report_line(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!line.starts_with("t=")) return std::nullopt;
  line.remove_prefix(2);
  double t = 0;
  const auto r = std::from_chars(line.data(), line.data() + line.size(), t);
  if (r.ec != std::errc() || !std::isfinite(t) || t < 0) return std::nullopt;
  line.remove_prefix(static_cast<std::size_t>(r.ptr - line.data()));
  ReportLine out;
  out.t = t;
  if (line.starts_with(" info ")) {
    line.remove_prefix(6);
  } else if (line.starts_with(" error ")) {
    out.error = true;
    line.remove_prefix(7);
  } else if (line == " info" || line == " error") {
    out.error = line == " error";
    line = {};
  } else {
    return std::nullopt;
  }
  out.text = std::string(line);
  return out;
}

std::optional<LayerLine> parse_layer_line(std::string_view text) {
  if (!text.starts_with(kLayerPrefix)) return std::nullopt;
  text.remove_prefix(kLayerPrefix.size());
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || !find_layer_format(text.substr(0, colon)))
    return std::nullopt;
  LayerLine out;
  out.code = std::string(text.substr(0, colon));
  std::string_view rest = text.substr(colon + 1);
  if (const auto err = rest.find(" :: "); err != std::string_view::npos) rest = rest.substr(0, err);
  const auto end = rest.find_first_of("_:");
  out.step = std::string(rest.substr(0, end));
  if (out.step.empty()) return std::nullopt;
  if (end != std::string_view::npos && rest[end] == '_' && end + 2 < rest.size() + 1 &&
      end + 1 < rest.size() && is_tier(rest[end + 1]) &&
      (end + 2 == rest.size() || rest[end + 2] == '_'))
    out.tier = rest[end + 1];
  return out;
}

std::vector<LogSession> split_log(std::string_view text, long* unparsed) {
  std::vector<LogSession> out;
  double last = -1;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    auto parsed = parse_report_line(line);
    if (!parsed) {
      // Blank lines and the runner's own "# " lines are not the log's, and not a fault.
      const bool expected = line.empty() || line == "\r" || line.starts_with("#");
      if (!expected && unparsed) ++*unparsed;
      continue;
    }
    if (out.empty() || parsed->t < last) out.emplace_back();
    last = parsed->t;
    out.back().lines.push_back(std::move(*parsed));
  }
  return out;
}

void figures_from_log(const LogSession& log,
                      std::map<std::pair<std::string, char>, TierFigures>& rows,
                      SessionReport& session) {
  session.end = std::max(session.end, log.end());
  std::map<std::pair<std::string, char>, std::vector<double>> pending;  // open requests' times
  std::map<std::string, char> show_tier;                                // of the last show call
  std::map<std::string, std::size_t> open;                              // code -> open span
  auto close_span = [&](const std::string& code, double t, bool known) {
    auto it = open.find(code);
    if (it == open.end()) return;
    ScreenSpan& s = session.shows[it->second];
    if (known) {
      s.end = t;
      s.end_known = true;
    }
    open.erase(it);
  };

  for (const ReportLine& line : log.lines) {
    if (const CloseLine* c = close_line(line.text)) {
      close_span(std::string(c->code), line.t, true);
      if (c->prefix) session.marks.push_back({std::string(c->code), 0, line.t, "failed to open"});
      continue;
    }
    auto l = parse_layer_line(line.text);
    if (!l) continue;
    const LayerFormat* f = find_layer_format(l->code);
    const auto key = std::make_pair(l->code, l->tier);
    if (l->step == "LoadRequest" && l->tier) {
      ++rows[key].requests;
      pending[key].push_back(line.t);
      session.marks.push_back({l->code, l->tier, line.t, "request"});
    } else if ((l->step == "Loaded" || l->step == "NoInventory") && l->tier) {
      TierFigures& fig = rows[key];
      ++(l->step == "Loaded" ? fig.fills : fig.no_fills);
      // The format has one request out at a time: a result answers the latest one.
      if (auto& p = pending[key]; !p.empty()) {
        fig.latencies.push_back(line.t - p.back());
        p.pop_back();
      }
      if (l->step == "NoInventory") session.marks.push_back({l->code, l->tier, line.t, "no fill"});
    } else if (l->step == "ShowCall") {
      // "ShowCall:Offline" names no tier: the show that may follow is of an unknown tier.
      show_tier[l->code] = l->tier;
      if (f->full_screen && is_rewarded(l->code)) close_span(l->code, 0, false);
    } else if (l->step == "WillDisplay") {
      const char tier = l->tier ? l->tier : show_tier[l->code];
      ++rows[{l->code, tier}].shows;
      if (f->full_screen) {
        close_span(l->code, 0, false);
        open[l->code] = session.shows.size();
        session.shows.push_back({l->code, tier, line.t, line.t, false});
      } else if (!open.count(l->code)) {
        open[l->code] = session.shows.size();
        session.shows.push_back({l->code, tier, line.t, line.t, false});
      }
    } else if (l->step == "Hide" && !f->full_screen) {
      close_span(l->code, line.t, true);
    } else if ((l->step == "Displayed" || l->step == "Closed") && is_rewarded(l->code)) {
      // Not closed yet: a later line of the same show may still come.
      if (auto it = open.find(l->code); it != open.end()) {
        session.shows[it->second].end = line.t;
        session.shows[it->second].end_known = true;
      }
    }
  }
  // What is still on screen at the end of the log stays there until the session's end.
  for (const auto& [code, index] : open) {
    ScreenSpan& s = session.shows[index];
    const bool rewarded_with_end = is_rewarded(code) && s.end_known;
    if (!rewarded_with_end) {
      s.end = session.end;
      s.end_known = false;
    }
  }
}

}  // namespace app
