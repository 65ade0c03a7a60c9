// The report as one self-contained page: the tables, and per session an inline SVG timeline with
// a row per format (bars while an ad is on screen, ticks for requests, red marks for failures)
// and the scenes underneath. Every bar carries its format, tier and times as data attributes so
// a test (or a person with the inspector) can read the page back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "app/ad_report.h"

namespace app {
namespace {

// The plot area runs from x = 170 to x = 1180: kLabel leaves room for the format names on the
// left, and the 20 px taken off on the right keep the last axis label, which is centred on its
// tick, inside the drawing. kPlot is therefore 1010 px.
constexpr double kWidth = 1200;
constexpr double kLabel = 170;
constexpr double kPlot = kWidth - kLabel - 20;
constexpr double kRow = 26;
constexpr double kTop = 24;

// Escapes text both for element content and for attribute values. The single quote passes through,
// so an attribute filled from here must stay in double quotes. Call it once per value: a second
// pass would turn "&amp;" into "&amp;amp;". The cast to unsigned char keeps the bytes of a
// multi-byte UTF-8 character, which may be negative as char, from being taken for control
// characters.
std::string esc(std::string_view s) {
  std::string out;
  for (const char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control characters have no place in the page.
        out += static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t' ? '?' : c;
    }
  }
  return out;
}

// Fixed notation with rounding, so 12.345 gives "12.3" by default. Coordinates use one decimal,
// while the data attributes ask for three to keep the times precise. snprintf cuts the text at the
// buffer's end rather than writing past it.
std::string num(double v, int decimals = 1) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// The result goes into the fill attribute without escaping, so it has to remain a plain literal. A
// code with no colour of its own, and the empty one, share the last colour.
const char* colour(const std::string& layer) {
  if (layer == "iad") return "#d9822b";
  if (layer == "rad") return "#8e44ad";
  if (layer == "riad") return "#c0399a";
  if (layer == "aoad") return "#2e86c1";
  if (layer == "vad") return "#7f8c8d";
  if (layer == "mediumBanner") return "#27ae60";
  return "#16a085";
}

// An unknown code comes back as it stands, so the callers escape the result before it enters the
// page.
std::string layer_name(const std::string& layer) {
  const LayerFormat* f = find_layer_format(layer);
  return f ? std::string(f->name) : (layer.empty() ? "not tiered" : layer);
}

// A round step that puts at most a dozen ticks on the axis, however long the session.
double tick_step(double end) {
  // Takes the first step that splits the session into 12 intervals or fewer. For 100 s, 5 would
  // give 20 intervals and 10 gives 10, so the step is 10.
  for (double s : {5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0, 1800.0, 3600.0})
    if (end / s <= 12) return s;
  // Past 12 hours (12 times 3600 s) the step becomes a power of ten. For 50000 s, 50000 / 12 is
  // about 4167, whose logarithm 3.62 rounds up to 4, giving a step of 10000 and five intervals.
  return std::pow(10.0, std::ceil(std::log10(end / 12)));
}

// Draws one session. SVG paints in document order, so the sequence here is the layering: grid,
// labels, bars, then the marks on top of the bars, and last the scene row.
std::string timeline(const SessionReport& s) {
  // Rows: the formats this session touched, in the table's order.
  std::vector<std::string> rows;
  // Shows and marks both count, so a format that requested ads but never showed one still gets a
  // row.
  std::set<std::string> seen;
  for (const ScreenSpan& b : s.shows) seen.insert(b.layer);
  for (const TimeMark& m : s.marks) seen.insert(m.layer);
  for (const LayerFormat& f : layer_formats())
    if (seen.count(std::string(f.code))) rows.emplace_back(f.code);
  // The table has no entry for requests outside the tiered layer, so their row is added by hand,
  // below the others.
  if (seen.count("")) rows.emplace_back("");
  // Relies on the layer having a row. For one without, find returns the end and the index is one
  // past the last row.
  auto row_of = [&](const std::string& layer) {
    return static_cast<double>(std::find(rows.begin(), rows.end(), layer) - rows.begin());
  };
  // At least one second, so that an empty session does not divide by zero in x(). The data-end
  // attribute still carries the real s.end.
  const double end = std::max(s.end, 1.0);
  // Maps seconds to pixels. In a 100 s session, 25 s lands at 170 + 1010 * 0.25 = 422.5. The clamp
  // holds times before the start or after the end at the edge of the plot.
  auto x = [&](double t) { return kLabel + kPlot * std::clamp(t / end, 0.0, 1.0); };
  // The scene row sits 6 px below the last format row. With two formats scene_y is 24 + 52 + 6 =
  // 82 and the height is 82 + 26 + 28 = 136, where the last 28 px hold the axis labels.
  const double scene_y = kTop + kRow * static_cast<double>(rows.size()) + 6;
  const double height = scene_y + kRow + 28;

  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"timeline\" width=\"" +
                    num(kWidth, 0) + "\" height=\"" + num(height, 0) + "\" viewBox=\"0 0 " +
                    num(kWidth, 0) + " " + num(height, 0) + "\" data-session=\"" +
                    std::to_string(s.number) + "\" data-end=\"" + num(s.end, 3) + "\">\n";
  const double step = tick_step(end);
  // The small addend stops a quotient such as 11.9999999999 from losing its last tick. tick_step
  // already keeps the count at 12 or below, so the cap of 20 is just a bound on the loop.
  const int ticks = static_cast<int>(std::min(20.0, std::floor(end / step + 1e-9)));
  for (int i = 0; i <= ticks; ++i) {
    const double t = step * i;
    out += "<line class=\"grid\" x1=\"" + num(x(t)) + "\" y1=\"" + num(kTop - 4) + "\" x2=\"" +
           num(x(t)) + "\" y2=\"" + num(scene_y + kRow) + "\"/>";
    out += "<text class=\"axis\" x=\"" + num(x(t)) + "\" y=\"" + num(scene_y + kRow + 16) + "\">" +
           num(t, 0) + " s</text>\n";
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double y = kTop + kRow * static_cast<double>(i);
    out += "<text class=\"label\" x=\"8\" y=\"" + num(y + kRow * 0.65) + "\">" +
           esc(layer_name(rows[i])) + "</text>\n";
  }
  // A bar is 16 px high in a 26 px row, with 5 px free above and below. The minimum width of 2 px
  // keeps a show visible when its start and end coincide or the session is long. An end that is
  // not known makes the bar half transparent and is spelled out in the tooltip.
  for (const ScreenSpan& b : s.shows) {
    const double y = kTop + kRow * row_of(b.layer) + 5;
    const double x0 = x(b.start);
    const double w = std::max(2.0, x(b.end) - x0);
    out += "<rect class=\"bar\" data-layer=\"" + esc(b.layer) + "\" data-tier=\"" +
           esc(tier_label(b.tier)) + "\" data-start=\"" + num(b.start, 3) + "\" data-end=\"" +
           num(b.end, 3) + "\" data-end-known=\"" + (b.end_known ? "true" : "false") + "\" x=\"" +
           num(x0) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(kRow - 10) +
           "\" fill=\"" + colour(b.layer) + "\"" + (b.end_known ? "" : " opacity=\"0.5\"") +
           "><title>" + esc(layer_name(b.layer)) + " " + esc(tier_label(b.tier)) + ": " +
           num(b.start, 1) + " s to " + num(b.end, 1) + " s" +
           (b.end_known ? "" : " (end not in the log)") + "</title></rect>\n";
  }
  // Requests hang from the top of the row and failures stand at its bottom, so both can be read at
  // the same moment. Any text other than "request" takes the failure branch, so a new kind of mark
  // would be drawn as a red triangle unless it gets a case here.
  for (const TimeMark& m : s.marks) {
    const double y = kTop + kRow * row_of(m.layer);
    const double mx = x(m.t);
    const std::string title = "<title>" + esc(layer_name(m.layer)) + " " + esc(tier_label(m.tier)) +
                              " " + esc(m.what) + " at " + num(m.t, 2) + " s</title>";
    if (m.what == "request") {
      out += "<line class=\"request\" data-layer=\"" + esc(m.layer) + "\" data-t=\"" + num(m.t, 3) +
             "\" x1=\"" + num(mx) + "\" y1=\"" + num(y + 1) + "\" x2=\"" + num(mx) + "\" y2=\"" +
             num(y + 6) + "\">" + title + "</line>\n";
    } else {
      // A triangle with its base 2 px above the row's lower edge, 8 px wide and 7 px high, its tip
      // at the exact time.
      out += "<path class=\"failure\" data-layer=\"" + esc(m.layer) + "\" data-what=\"" +
             esc(m.what) + "\" data-t=\"" + num(m.t, 3) + "\" d=\"M" + num(mx - 4) + " " +
             num(y + kRow - 2) + " L" + num(mx + 4) + " " + num(y + kRow - 2) + " L" + num(mx) +
             " " + num(y + kRow - 9) + " Z\">" + title + "</path>\n";
    }
  }
  out += "<text class=\"label\" x=\"8\" y=\"" + num(scene_y + kRow * 0.65) + "\">scene</text>\n";
  if (s.scenes.empty()) {
    out += "<text class=\"note\" x=\"" + num(kLabel) + "\" y=\"" + num(scene_y + kRow * 0.65) +
           "\">the scenes come with the ad records (--ad-records)</text>\n";
  }
  // The scene's name becomes part of its class, which is how the page's style sheet colours
  // gameplay, ui and boot; other names keep the plain .scene grey. Scenes are at least 1 px wide.
  for (const SceneSpan& sc : s.scenes) {
    const double x0 = x(sc.start);
    const double w = std::max(1.0, x(sc.end) - x0);
    out += "<rect class=\"scene scene-" + esc(sc.name) + "\" data-name=\"" + esc(sc.name) +
           "\" x=\"" + num(x0) + "\" y=\"" + num(scene_y) + "\" width=\"" + num(w) +
           "\" height=\"" + num(kRow - 4) + "\"><title>" + esc(sc.name) + ": " + num(sc.start, 1) +
           " s to " + num(sc.end, 1) + " s</title></rect>";
    // The name is written inside the box when there is room. In a 100 s session a second takes
    // 10.1 px, so a scene needs about 4 s; a shorter one still has its name in the tooltip.
    if (w > 40)
      out += "<text class=\"scene-name\" x=\"" + num(x0 + 4) + "\" y=\"" +
             num(scene_y + kRow * 0.6) + "\">" + esc(sc.name) + "</text>";
    out += "\n";
  }
  out += "</svg>\n";
  return out;
}

// Keeps a figure the source cannot give ("-") apart from a real count of zero ("0").
std::string cell(const std::optional<long>& v) {
  return v ? std::to_string(*v) : "-";
}

}  // namespace

// The style rules below name the classes that timeline() and the tables write, so a class renamed
// in one place must be renamed in the other. The timelines use classes and no ids, so several can
// share the page.
std::string report_html(const Report& r, const std::string& title) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Ad report: " +
      esc(title) +
      "</title>\n<style>\n"
      "body{font:14px/1.4 sans-serif;margin:24px;color:#222;background:#fafafa}\n"
      "table{border-collapse:collapse;margin:12px 0 24px}\n"
      "th,td{padding:3px 10px;border-bottom:1px solid #ddd;text-align:right}\n"
      "th:first-child,td:first-child,th:nth-child(2),td:nth-child(2){text-align:left}\n"
      "th{background:#eee}\n"
      "svg.timeline{background:#fff;border:1px solid #ccc;margin:8px 0 28px}\n"
      ".label{font-size:12px;fill:#333}.axis{font-size:11px;fill:#666;text-anchor:middle}\n"
      ".note{font-size:12px;fill:#999}.grid{stroke:#eee}\n"
      ".request{stroke:#555;stroke-width:1}.failure{fill:#d62728}\n"
      ".scene{fill:#ddd;stroke:#fff}.scene-gameplay{fill:#c8e6c9}.scene-ui{fill:#bbdefb}.scene-"
      "boot{fill:#e0e0e0}\n"
      ".scene-name{font-size:11px;fill:#333}.legend{color:#555;font-size:13px}\n"
      "</style></head><body>\n<h1>Ad report</h1>\n<p>" +
      esc(title) + ": " + std::to_string(r.sessions.size()) + " session(s). Figures from the " +
      (r.from_records ? "ad records."
                      : "log; impressions, clicks, rewards and revenue need the ad records.") +
      "</p>\n<h2>Per format and tier</h2>\n<table "
      "class=\"figures\"><tr><th>format</th><th>tier</th><th>requests</th>"
      "<th>fills</th><th>no-fills</th><th>fill rate</th><th>mean latency</th><th>p95 "
      "latency</th><th>shows</th>"
      "<th>impressions</th><th>clicks</th><th>rewards</th><th>revenue</th></tr>\n";
  auto secs = [](const std::optional<double>& v) {
    return v ? num(*v, 3) + " s" : std::string("-");
  };
  // The cells must stay in the order of the thirteen headings above. The rate is a fraction, so
  // 0.75 is shown as "75.0%"; where there is no rate or latency the cell gets a dash.
  for (const FigureRow& row : r.rows) {
    const TierFigures& f = row.figures;
    const auto rate = f.fill_rate();
    out += "<tr><td>" + esc(row.format_name) + "</td><td>" + esc(tier_label(row.tier)) +
           "</td><td>" + std::to_string(f.requests) + "</td><td>" + std::to_string(f.fills) +
           "</td><td>" + std::to_string(f.no_fills) + "</td><td>" +
           (rate ? num(100 * *rate, 1) + "%" : "-") + "</td><td>" + secs(f.mean_latency()) +
           "</td><td>" + secs(f.p95_latency()) + "</td><td>" + std::to_string(f.shows) +
           "</td><td>" + cell(f.impressions) + "</td><td>" + cell(f.clicks) + "</td><td>" +
           cell(f.rewards) + "</td><td>" + esc(revenue_text(f)) + "</td></tr>\n";
  }
  out +=
      "</table>\n<h2>Sessions</h2>\n<table "
      "class=\"sessions\"><tr><th>session</th><th>log</th><th>minutes</th>"
      "<th>full-screen ads</th><th>per minute</th><th>longest without one</th></tr>\n";
  for (const SessionReport& s : r.sessions) {
    double from = 0;
    // This runs in a statement of its own because it also fills `from`, which the row below reads.
    const double gap = s.longest_without_full_screen(&from);
    const auto rate = s.full_screen_per_minute();
    out += "<tr><td>" + std::to_string(s.number) + "</td><td>" + esc(s.source) + "</td><td>" +
           num(s.minutes(), 2) + "</td><td>" + std::to_string(s.full_screen_ads()) + "</td><td>" +
           (rate ? num(*rate, 2) : "-") + "</td><td>" + num(gap, 1) + " s from " + num(from, 1) +
           " s</td></tr>\n";
  }
  out += "</table>\n";
  // A second pass, so that the table with all sessions is closed before the first timeline starts.
  for (const SessionReport& s : r.sessions) {
    out += "<h2>Session " + std::to_string(s.number) + " (" + esc(s.source) + ")</h2>\n";
    out += timeline(s);
  }
  out +=
      "<p class=\"legend\">Bars: an ad on screen (pale: still up when the session ends, or the log "
      "does not say when it left). "
      "Ticks: "
      "requests. Red triangles: no fill, or a show that failed to open. Underneath: the scenes, "
      "from the "
      "ad records.</p>\n</body></html>\n";
  return out;
}

}  // namespace app
