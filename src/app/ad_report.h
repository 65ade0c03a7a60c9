#pragma once
// `truckgame report LOG... [--ad-records FILE.jsonl] [--html OUT.html]`: what the ad layer did in
// one or more runs, for the people who run the ads. The log (`--log`) gives the ad layer's own
// view: its requests, the results it accepted and its shows, per format and tier. The ad records
// (`--ad-records`) give the SDK's: every request's answer and latency, and what happened on screen
// (impressions, clicks, rewards, paid events), which the log does not say. With records, every
// figure comes from them; without, the figures the log cannot give are shown as "-".
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ad_records.h"
#include "engine/status.h"

namespace app {

// The ad layer's formats, as its log lines name them.
struct LayerFormat {
  std::string_view code;  // "iad"
  std::string_view name;  // "interstitial"
  bool full_screen;
};
const std::vector<LayerFormat>& layer_formats();
const LayerFormat* find_layer_format(std::string_view code);

// One line of the log, as `--log` writes it: "t=<seconds> <info|error> <text>".
struct ReportLine {
  double t = 0;
  bool error = false;
  std::string text;
};
// Nullopt for a line not in that form.
std::optional<ReportLine> parse_report_line(std::string_view line);

// A stretch of time when an ad was on screen, or a mark at one moment.
struct ScreenSpan {
  std::string layer;  // a layer format code, or "" for a request outside the tiered layer
  char tier = 0;      // H, M, L; 0 unknown
  double start = 0;
  double end = 0;
  bool end_known = true;
};
struct TimeMark {
  std::string layer;
  char tier = 0;
  double t = 0;
  std::string what;  // "request", "no fill", "failed to open"
};
struct SceneSpan {
  std::string name;
  double start = 0;
  double end = 0;
};

// Figures of one format and tier. Counts the source cannot give are nullopt.
struct TierFigures {
  long requests = 0;
  long fills = 0;
  long no_fills = 0;
  std::vector<double> latencies;  // request to result, seconds
  long shows = 0;
  std::optional<long> impressions, clicks, rewards;
  std::optional<long long> revenue_micros;
  std::string currency;  // of the paid events; "" none or several

  std::optional<double> fill_rate() const;
  std::optional<double> mean_latency() const;
  std::optional<double> p95_latency() const;  // nearest rank
};

struct SessionReport {
  std::string source;  // the log file it came from
  int number = 0;      // 1, 2, ... within the report
  double end = 0;      // real seconds from the program's start
  bool from_records = false;
  std::vector<ScreenSpan> shows;  // full-screen formats and banners
  std::vector<TimeMark> marks;
  std::vector<SceneSpan> scenes;  // from the records only

  int full_screen_ads() const;
  double minutes() const { return end / 60.0; }
  std::optional<double> full_screen_per_minute() const;
  // The longest ad-free stretch between the start, the full-screen ads and the end.
  double longest_without_full_screen(double* from = nullptr) const;
};

struct FigureRow {
  std::string layer;  // code; "" for requests outside the tiered layer
  char tier = 0;
  std::string format_name;  // for those: the SDK format
  TierFigures figures;
};

struct Report {
  std::vector<FigureRow> rows;  // layer formats in table order, then High, Medium, Low
  std::vector<SessionReport> sessions;
  bool from_records = false;
  long unparsed_lines = 0;  // lines of the logs not in the log's form
};

struct ReportInput {
  std::string name;  // file name, for the session list
  std::string text;
};

// Builds the report of the logs, joined session by session with the records when given; an
// error when the two disagree on the number of sessions.
engine::Expected<Report> build_report(const std::vector<ReportInput>& logs,
                                      const std::vector<AdRecords>* records);

std::string report_text(const Report& report);
std::string revenue_text(const TierFigures& figures);  // "1.2500 USD", "-" unknown
std::string tier_label(char tier);                     // "High", "Medium", "Low", "-"
std::string report_html(const Report& report, const std::string& title);

struct ReportOptions {
  std::vector<std::string> logs;
  std::string ad_records;
  std::string html_out;
};
// The command: 0 written, 1 a file could not be read or written, 2 a bad input.
int run_report(const ReportOptions& options);

}  // namespace app
