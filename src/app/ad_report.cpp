/*
 * Turns session logs and ad records into per-tier figures, a text table and an optional HTML page.
 * run_report() reads the files and build_report() pairs the sessions by position, fills rows keyed
 * by layer and tier for each one and merges them into totals. Ad records, when given, supply the
 * figures, and the log then adds only its name and length. An unset optional figure means unknown
 * and prints as "-", which differs from a known 0.
 */
#include "app/ad_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

#include "app/ad_report_log.h"

namespace app {
namespace {

using RowKey = std::pair<std::string, char>;
using Rows = std::map<RowKey, TierFigures>;

// In seconds. Two event times closer than this count as the same moment.
constexpr double kSameMoment = 1e-9;

// Sorts High, Medium, Low; anything else, such as the 0 of an untiered row, comes last.
int tier_rank(char t) {
  switch (t) {
    case 'H':
      return 0;
    case 'M':
      return 1;
    case 'L':
      return 2;
  }
  return 3;
}

std::string tier_name(char t) {
  switch (t) {
    case 'H':
      return "High";
    case 'M':
      return "Medium";
    case 'L':
      return "Low";
  }
  return "-";
}

// The first amount sets the currency. A known zero without a currency still counts as untouched,
// because rows from records start that way. Later amounts are added whatever their currency, and a
// differing one turns the label to "mixed" for good: 1000 in USD and then 500 in EUR gives 1500
// "mixed".
void add_paid(TierFigures& f, long long micros, const std::string& currency) {
  const bool first = !f.revenue_micros || (*f.revenue_micros == 0 && f.currency.empty());
  f.revenue_micros = f.revenue_micros.value_or(0) + micros;
  if (first) {
    f.currency = currency;
  } else if (f.currency != currency) {
    f.currency = "mixed";
  }
}

// Every figure from the records: the SDK's answers and what happened on screen.
void figures_from_records(const AdRecords& rec, Rows& rows, SessionReport& session) {
  // The end may already hold the log's length, set by build_report(); the longer of the two
  // stands.
  session.end = std::max(session.end, rec.end_seconds);
  session.from_records = true;
  // Requests without a layer are grouped by SDK format under an "sdk:" prefix, which keeps them
  // apart from the layer's codes.
  auto key_of = [&](std::uint64_t request, adsdk::AdFormat format) -> RowKey {
    if (const RecordedRequest* r = rec.request(request); r && !r->layer.empty())
      return {r->layer, r->tier};
    return {std::string("sdk:") + std::string(adsdk::to_string(format)), 0};
  };
  // Every row starts with its counts known: the records say what did not happen too.
  auto row = [&](const RowKey& k) -> TierFigures& {
    TierFigures& f = rows[k];
    if (!f.impressions) f.impressions = 0;
    if (!f.clicks) f.clicks = 0;
    if (!f.rewards) f.rewards = 0;
    if (!f.revenue_micros) f.revenue_micros = 0;
    return f;
  };
  for (const RecordedRequest& r : rec.requests) {
    const RowKey k = key_of(r.request.seq, r.request.format);
    ++row(k).requests;
    session.marks.push_back({r.layer, r.tier, r.request.real_time, "request"});
  }
  std::set<std::uint64_t> answered;
  // Full-screen ads on screen by request; banners by view.
  std::map<std::uint64_t, std::size_t> open_full, open_banner;
  std::map<std::uint64_t, std::pair<std::size_t, double>> closed_banner;  // view -> span, when
  for (const adsdk::AdEvent& e : rec.events) {
    const RowKey k = key_of(e.request, e.format);
    const bool banner = e.format == adsdk::AdFormat::kBanner;
    // Marks and shows leave the layer empty for "sdk:" rows, so find_layer_format() finds nothing
    // for them.
    const std::string layer = k.first.starts_with("sdk:") ? std::string() : k.first;
    switch (e.kind) {
      case adsdk::AdEventKind::kResult: {
        // A completion delivered twice answers its request once.
        if (!answered.insert(e.request).second) break;
        TierFigures& f = row(k);
        ++(e.filled ? f.fills : f.no_fills);
        // Latency here is the time from request to answer as the events show it, not the latency
        // stored with the request.
        if (const RecordedRequest* r = rec.request(e.request))
          f.latencies.push_back(e.real_time - r->request.real_time);
        if (!e.filled) session.marks.push_back({layer, k.second, e.real_time, "no fill"});
        break;
      }
      case adsdk::AdEventKind::kShow: {
        if (banner) {
          // A second show of a view that is already open changes nothing.
          if (open_banner.count(e.banner)) break;
          // Hidden and shown again in one moment (moved to another corner) stays one show.
          if (auto it = closed_banner.find(e.banner);
              it != closed_banner.end() &&
              std::fabs(it->second.second - e.real_time) < kSameMoment) {
            // Reopens the old span and adds no show. A view closed at 12.0 s and shown again at
            // 12.0 s counts once, and its span runs on to the next close.
            session.shows[it->second.first].end_known = false;
            open_banner[e.banner] = it->second.first;
            closed_banner.erase(it);
            break;
          }
          ++row(k).shows;
          // Holds the index the span will get from the push_back below, so nothing may be added to
          // session.shows in between.
          open_banner[e.banner] = session.shows.size();
        } else {
          ++row(k).shows;
          open_full[e.request] = session.shows.size();
        }
        // The end equals the start until a close arrives or the session's end is filled in.
        session.shows.push_back({layer, k.second, e.real_time, e.real_time, false});
        break;
      }
      case adsdk::AdEventKind::kClose: {
        auto& open = banner ? open_banner : open_full;
        const std::uint64_t id = banner ? e.banner : e.request;
        // A close with no open show is ignored.
        if (auto it = open.find(id); it != open.end()) {
          session.shows[it->second].end = e.real_time;
          session.shows[it->second].end_known = true;
          if (banner) closed_banner[id] = {it->second, e.real_time};
          open.erase(it);
        }
        break;
      }
      case adsdk::AdEventKind::kShowFailed:
        session.marks.push_back({layer, k.second, e.real_time, "failed to open"});
        break;
      case adsdk::AdEventKind::kImpression:
        ++*row(k).impressions;
        break;
      case adsdk::AdEventKind::kClick:
        ++*row(k).clicks;
        break;
      case adsdk::AdEventKind::kReward:
        ++*row(k).rewards;
        break;
      case adsdk::AdEventKind::kPaid:
        add_paid(row(k), e.micros, e.currency);
        break;
      case adsdk::AdEventKind::kReturn:
        break;
    }
  }
  // Ads still open when the events run out get the session's end as their end, marked as not
  // known.
  for (auto* open : {&open_full, &open_banner})
    for (const auto& [id, index] : *open) {
      session.shows[index].end = session.end;
      session.shows[index].end_known = false;
    }
  for (std::size_t i = 0; i < rec.scenes.size(); ++i) {
    // A scene lasts until the next one starts, and the last until the records were taken. The
    // max() keeps a span from ending before it starts.
    const double end = i + 1 < rec.scenes.size() ? rec.scenes[i + 1].real_time : rec.end_seconds;
    session.scenes.push_back(
        {rec.scenes[i].name, rec.scenes[i].real_time, std::max(end, rec.scenes[i].real_time)});
  }
}

// A count stays unset only while both sides lack it; one known side makes the sum known.
void merge(TierFigures& into, const TierFigures& f) {
  into.requests += f.requests;
  into.fills += f.fills;
  into.no_fills += f.no_fills;
  into.latencies.insert(into.latencies.end(), f.latencies.begin(), f.latencies.end());
  into.shows += f.shows;
  auto add = [](std::optional<long>& a, const std::optional<long>& b) {
    if (b) a = a.value_or(0) + *b;
  };
  add(into.impressions, f.impressions);
  add(into.clicks, f.clicks);
  add(into.rewards, f.rewards);
  if (f.revenue_micros) {
    // Zero revenue with no currency only makes the figure known. Sent through add_paid(), it would
    // turn a row already in USD to "mixed", since an empty currency differs from "USD".
    if (f.currency.empty() && *f.revenue_micros == 0) {
      into.revenue_micros = into.revenue_micros.value_or(0);
    } else {
      add_paid(into, *f.revenue_micros, f.currency);
    }
  }
}

std::string format_name_of(const std::string& layer) {
  if (layer.starts_with("sdk:")) return layer.substr(4) + " (not tiered)";
  const LayerFormat* f = find_layer_format(layer);
  return f ? std::string(f->name) : layer;
}

std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string report_cell(const std::optional<long>& v) {
  return v ? std::to_string(*v) : "-";
}

}  // namespace

// Amounts are millionths of a currency unit: 12500 in USD prints as "0.0125 USD".
std::string revenue_text(const TierFigures& f) {
  if (!f.revenue_micros) return "-";
  std::string out = fixed(static_cast<double>(*f.revenue_micros) / 1e6, 4);
  if (!f.currency.empty()) out += " " + f.currency;
  return out;
}

std::string tier_label(char tier) {
  return tier_name(tier);
}

// The order here is the order of the report's rows, and the flag says which formats count as
// full-screen. The list is built once and lives until the program ends, so pointers from
// find_layer_format() stay valid.
const std::vector<LayerFormat>& layer_formats() {
  static const std::vector<LayerFormat> kFormats = {
      {"iad", "interstitial", true},
      {"rad", "rewarded", true},
      {"riad", "rewarded interstitial", true},
      {"aoad", "app open", true},
      {"vad", "video slot", true},
      {"smallBanner", "small banner", false},
      {"smallAdaptiveBanner", "adaptive banner", false},
      {"smallSmartBanner", "smart banner", false},
      {"mediumBanner", "medium banner", false},
  };
  return kFormats;
}

// Null for a code not in the list, "sdk:" rows among them.
const LayerFormat* find_layer_format(std::string_view code) {
  for (const LayerFormat& f : layer_formats())
    if (f.code == code) return &f;
  return nullptr;
}

// The share is taken over answers, not requests: 10 requests with 6 fills and 2 no-fills give
// 0.75. Unset when nothing has been answered, which avoids dividing by zero.
std::optional<double> TierFigures::fill_rate() const {
  const long answered = fills + no_fills;
  if (answered == 0) return std::nullopt;
  return static_cast<double>(fills) / static_cast<double>(answered);
}

std::optional<double> TierFigures::mean_latency() const {
  if (latencies.empty()) return std::nullopt;
  return std::accumulate(latencies.begin(), latencies.end(), 0.0) /
         static_cast<double>(latencies.size());
}

std::optional<double> TierFigures::p95_latency() const {
  if (latencies.empty()) return std::nullopt;
  std::vector<double> v = latencies;
  std::sort(v.begin(), v.end());
  const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(v.size())));
  return v[std::max<std::size_t>(rank, 1) - 1];
}

// Shows whose layer is empty or not in the list are not counted, nor are banners.
int SessionReport::full_screen_ads() const {
  int n = 0;
  for (const ScreenSpan& s : shows)
    if (const LayerFormat* f = find_layer_format(s.layer); f && f->full_screen) ++n;
  return n;
}

// Unset for a session with no length, where a rate has no meaning.
std::optional<double> SessionReport::full_screen_per_minute() const {
  if (end <= 0) return std::nullopt;
  return full_screen_ads() / minutes();
}

// Sweeps the full-screen spans in order of start, keeping the time from which the screen was last
// free. With spans 10-20, 15-30 and 50-60 in a session of 100 s, the gaps are 10, 20 and, after
// the last ad, 40, so it returns 40 with `from` at 60. Of equal gaps the earliest wins. With no
// such ads the whole session is the gap.
double SessionReport::longest_without_full_screen(double* from) const {
  std::vector<std::pair<double, double>> busy;
  for (const ScreenSpan& s : shows)
    if (const LayerFormat* f = find_layer_format(s.layer); f && f->full_screen)
      busy.emplace_back(s.start, std::max(s.start, s.end));
  std::sort(busy.begin(), busy.end());
  double best = 0, best_from = 0, free_from = 0;
  for (const auto& [start, stop] : busy) {
    if (start - free_from > best) {
      best = start - free_from;
      best_from = free_from;
    }
    // Spans may overlap, so a short one inside a longer one must not move the free time back.
    free_from = std::max(free_from, stop);
  }
  if (end - free_from > best) {
    best = end - free_from;
    best_from = free_from;
  }
  if (from) *from = best_from;
  return best;
}

// Sessions are numbered from 1 across all the logs in the order given, since one log may hold
// several. `records` may be null, and the figures then come from the logs.
engine::Expected<Report> build_report(const std::vector<ReportInput>& logs,
                                      const std::vector<AdRecords>* records) {
  Report report;
  report.from_records = records != nullptr;
  std::vector<std::pair<std::string, LogSession>> sessions;
  for (const ReportInput& in : logs)
    for (LogSession& s : split_log(in.text, &report.unparsed_lines))
      sessions.emplace_back(in.name, std::move(s));
  // Logs and records are matched by position alone, so the counts must agree when both are given.
  if (records && !logs.empty() && records->size() != sessions.size())
    return engine::make_error(engine::ErrorKind::kInvalidArgument,
                              "the logs hold " + std::to_string(sessions.size()) +
                                  " session(s) but the ad records " +
                                  std::to_string(records->size()));
  const std::size_t n = records && logs.empty() ? records->size() : sessions.size();
  Rows rows;
  for (std::size_t i = 0; i < n; ++i) {
    SessionReport s;
    s.number = static_cast<int>(i + 1);
    Rows session_rows;
    if (i < sessions.size()) {
      s.source = sessions[i].first;
      // The log's figures count only where no records speak for them; its length still counts.
      if (records) {
        // Set before figures_from_records(), which keeps the larger end.
        s.end = sessions[i].second.end();
      } else {
        figures_from_log(sessions[i].second, session_rows, s);
      }
    }
    if (records) {
      if (s.source.empty()) s.source = "records";
      figures_from_records((*records)[i], session_rows, s);
    }
    // Sessions are merged key by key, so the report's rows cover all sessions together.
    for (const auto& [k, f] : session_rows) merge(rows[k], f);
    report.sessions.push_back(std::move(s));
  }
  // Table order: the layer's formats as listed, High to Low, then the untiered requests.
  std::vector<std::pair<RowKey, TierFigures>> ordered(rows.begin(), rows.end());
  // The position in layer_formats(): "iad" is 0 and "vad" is 4. Keys not listed share the rank
  // after the last.
  auto rank = [](const RowKey& k) {
    const auto& all = layer_formats();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].code == k.first) return static_cast<int>(i);
    return static_cast<int>(all.size());
  };
  // Unlisted keys tie on rank, so the name has to be compared before the tier to keep the rows of
  // one format together.
  std::stable_sort(ordered.begin(), ordered.end(), [&](const auto& a, const auto& b) {
    if (rank(a.first) != rank(b.first)) return rank(a.first) < rank(b.first);
    if (a.first.first != b.first.first) return a.first.first < b.first.first;
    return tier_rank(a.first.second) < tier_rank(b.first.second);
  });
  for (auto& [k, f] : ordered)
    report.rows.push_back({k.first, k.second, format_name_of(k.first), std::move(f)});
  return report;
}

// Lays out the tier table first and then one line per session. Each line is built in `buf`, where
// snprintf() cuts an overlong one short instead of writing past the end.
std::string report_text(const Report& r) {
  std::string out;
  char buf[512];
  double minutes = 0;
  for (const SessionReport& s : r.sessions) minutes += s.minutes();
  std::snprintf(buf, sizeof buf, "ad report: %zu session(s), %.1f minutes; figures from the %s\n\n",
                r.sessions.size(), minutes,
                r.from_records
                    ? "ad records"
                    : "log (run with --ad-records for impressions, clicks, rewards and revenue)");
  out += buf;
  std::snprintf(buf, sizeof buf, "%-22s %-6s %8s %6s %8s %9s %9s %9s %6s %11s %6s %7s %14s\n",
                "format", "tier", "requests", "fills", "no-fills", "fill rate", "latency", "p95",
                "shows", "impressions", "clicks", "rewards", "revenue");
  out += buf;
  auto secs = [](const std::optional<double>& v) {
    return v ? fixed(*v, 3) + " s" : std::string("-");
  };
  for (const FigureRow& row : r.rows) {
    const TierFigures& f = row.figures;
    const auto rate = f.fill_rate();
    // The strings behind these c_str() calls are temporaries that live until the call's full
    // expression ends, so they must stay inside it. The widths have to match the heading line
    // above.
    std::snprintf(buf, sizeof buf, "%-22s %-6s %8ld %6ld %8ld %9s %9s %9s %6ld %11s %6s %7s %14s\n",
                  row.format_name.c_str(), tier_name(row.tier).c_str(), f.requests, f.fills,
                  f.no_fills, rate ? (fixed(100 * *rate, 1) + "%").c_str() : "-",
                  secs(f.mean_latency()).c_str(), secs(f.p95_latency()).c_str(), f.shows,
                  report_cell(f.impressions).c_str(), report_cell(f.clicks).c_str(),
                  report_cell(f.rewards).c_str(), revenue_text(f).c_str());
    out += buf;
  }
  out += "\n";
  std::snprintf(buf, sizeof buf, "%-7s %-24s %8s %15s %10s  %s\n", "session", "log", "minutes",
                "full-screen ads", "per minute", "longest without one");
  out += buf;
  for (const SessionReport& s : r.sessions) {
    double from = 0;
    const double gap = s.longest_without_full_screen(&from);
    const auto rate = s.full_screen_per_minute();
    std::snprintf(buf, sizeof buf, "%7d %-24s %8.2f %15d %10s  %.1f s (from %.1f s)\n", s.number,
                  s.source.c_str(), s.minutes(), s.full_screen_ads(),
                  rate ? fixed(*rate, 2).c_str() : "-", gap, from);
    out += buf;
  }
  if (r.unparsed_lines)
    out += "\n" + std::to_string(r.unparsed_lines) +
           " line(s) of the logs were not log lines and were skipped\n";
  return out;
}

namespace {

// Binary mode passes the bytes on unchanged. An empty file gives an empty string: copying nothing
// marks only the string stream as failed, and bad() is asked of the file.
engine::Expected<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return engine::make_error(engine::ErrorKind::kNotFound, "cannot read " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return engine::make_error(engine::ErrorKind::kIo, "cannot read " + path);
  return ss.str();
}

}  // namespace

// Returns 0 on success, 1 when a file cannot be read or written, and 2 when there is no input, the
// records do not parse or build_report() refuses the inputs.
int run_report(const ReportOptions& o) {
  if (o.logs.empty() && o.ad_records.empty()) {
    std::fprintf(stderr, "truckgame: report needs a log file or --ad-records\n");
    return 2;
  }
  std::vector<ReportInput> logs;
  for (const std::string& path : o.logs) {
    auto text = read_file(path);
    if (!text) {
      std::fprintf(stderr, "truckgame: %s\n", text.message().c_str());
      return 1;
    }
    logs.push_back({path, std::move(text.value())});
  }
  std::optional<std::vector<AdRecords>> records;
  if (!o.ad_records.empty()) {
    auto text = read_file(o.ad_records);
    if (!text) {
      std::fprintf(stderr, "truckgame: %s\n", text.message().c_str());
      return 1;
    }
    auto parsed = parse_ad_records(*text);
    if (!parsed) {
      std::fprintf(stderr, "truckgame: %s: %s\n", o.ad_records.c_str(), parsed.message().c_str());
      return 2;
    }
    records = std::move(parsed.value());
  }
  // A null pointer, and not an empty list, tells build_report() to take its figures from the logs.
  auto report = build_report(logs, records ? &*records : nullptr);
  if (!report) {
    std::fprintf(stderr, "truckgame: %s\n", report.message().c_str());
    return 2;
  }
  // The table is printed before the page is written, so it still appears if the page fails.
  std::fputs(report_text(*report).c_str(), stdout);
  if (!o.html_out.empty()) {
    const std::string title = o.logs.empty() ? o.ad_records : o.logs.front();
    const std::string html = report_html(*report, title);
    std::FILE* f = std::fopen(o.html_out.c_str(), "wb");
    const bool ok = f && std::fwrite(html.data(), 1, html.size(), f) == html.size();
    // Closing writes out what is still buffered, so a full disk may show only here. The file is
    // closed even after a short write, and both results must hold for success.
    const bool closed = f && std::fclose(f) == 0;
    if (!ok || !closed) {
      std::fprintf(stderr, "truckgame: cannot write %s\n", o.html_out.c_str());
      return 1;
    }
    std::printf("\nreport page written to %s\n", o.html_out.c_str());
  }
  return 0;
}

}  // namespace app
