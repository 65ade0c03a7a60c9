// `truckgame report` against runs whose figures are known: a scenario that makes a fixed set of
// requests, shows, impressions, clicks, rewards and paid events, read back from its log alone and
// from its log with the ad records; hand-written logs for the timing figures; the page's timeline
// read back to find a bar for every ad that was shown.
#include "app/ad_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "app/ad_records.h"
#include "app/demo.h"
#include "app/scenario_runner.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

fs::path temp_dir(const std::string& name) {
  const fs::path d =
      fs::temp_directory_path() / ("truckgame-report-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// High has no fill first, so Medium serves the first interstitial (impression and click); its
// close starts High again, which serves the second (impression, paid 2500 micros). The start-up's
// High rewarded video is shown, seen and rewarded. The small banner is shown, seen, clicked, came
// back from and paid 1000 micros. Loads after the `sdk latency` line take 0.25 s. The latencies
// are exact figures, so the completions are the deterministic ones in every thread mode.
constexpr const char* kKnownScenario = R"(sdk thread worker
set AdmobAdsManager.enableTestAds false
sdk fill ca-app-pub-7310512204963840/1100000001 NF
boot
wait 1.6
call AdmobAdsManager.ShowSmallBanner top-right
banner impression ca-app-pub-7310512204963840/1300000001
banner click ca-app-pub-7310512204963840/1300000001
banner return ca-app-pub-7310512204963840/1300000001
banner paid ca-app-pub-7310512204963840/1300000001 1000 USD
sdk latency 0.25
call AdmobAdsManager.ShowInterstitial
ad impression
ad click
wait 0.5
ad close
wait 0.5
call AdmobAdsManager.ShowInterstitial
ad impression
ad paid 2500 USD
wait 0.5
ad close
wait 0.5
call AdmobAdsManager.ShowRewardedVideo
ad impression
ad reward
wait 1
ad close
wait 0.5
)";

struct KnownRun {
  std::string log;
  std::vector<AdRecords> records;
};

const KnownRun& known_run() {
  static const KnownRun run = [] {
    const fs::path dir = temp_dir("known");
    std::ofstream(dir / "known.scn") << kKnownScenario;
    RunnerOptions o;
    o.config_path = std::string(TG_SOURCE_DIR) + "/config/game.toml";
    o.echo_log = false;
    o.summary = false;
    o.log_path = (dir / "known.log").string();
    o.ad_records_path = (dir / "known.jsonl").string();
    EXPECT_EQ(run_scenario_files({(dir / "known.scn").string()}, o), 0);
    KnownRun r;
    r.log = slurp(dir / "known.log");
    auto parsed = parse_ad_records(slurp(dir / "known.jsonl"));
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.message());
    if (parsed.ok()) r.records = std::move(parsed.value());
    fs::remove_all(dir);
    return r;
  }();
  return run;
}

const FigureRow* row(const Report& r, std::string_view layer, char tier) {
  for (const FigureRow& row : r.rows)
    if (row.layer == layer && row.tier == tier) return &row;
  return nullptr;
}

struct Expected {
  const char* layer;
  char tier;
  long requests, fills, no_fills, shows;
  long impressions, clicks, rewards, revenue_micros;
  double mean_latency, p95_latency;
};

// Every figure of the known run, and which of them the log alone can give.
constexpr Expected kKnown[] = {
    {"iad", 'H', 3, 2, 1, 1, 1, 0, 0, 2500, (0.5 + 0.25 + 0.25) / 3, 0.5},
    {"iad", 'M', 1, 1, 0, 1, 1, 1, 0, 0, 0.5, 0.5},
    {"rad", 'H', 1, 1, 0, 1, 1, 0, 1, 0, 0.5, 0.5},
    {"smallBanner", 'H', 1, 1, 0, 1, 1, 1, 0, 1000, 0.5, 0.5},
    {"mediumBanner", 'H', 1, 1, 0, 0, 0, 0, 0, 0, 0.5, 0.5},
    {"aoad", 'H', 1, 1, 0, 0, 0, 0, 0, 0, 0.5, 0.5},
};

TEST(AdReport, TheRecordsGiveEveryFigureOfAKnownRun) {
  const KnownRun& run = known_run();
  ASSERT_EQ(run.records.size(), 1u);
  auto report = build_report({{"known.log", run.log}}, &run.records);
  ASSERT_TRUE(report.ok()) << report.message();
  EXPECT_TRUE(report->from_records);
  EXPECT_EQ(report->rows.size(), std::size(kKnown));
  for (const Expected& e : kKnown) {
    SCOPED_TRACE(std::string(e.layer) + " " + e.tier);
    const FigureRow* r = row(*report, e.layer, e.tier);
    ASSERT_NE(r, nullptr);
    const TierFigures& f = r->figures;
    EXPECT_EQ(f.requests, e.requests);
    EXPECT_EQ(f.fills, e.fills);
    EXPECT_EQ(f.no_fills, e.no_fills);
    EXPECT_EQ(f.shows, e.shows);
    EXPECT_EQ(f.impressions, e.impressions);
    EXPECT_EQ(f.clicks, e.clicks);
    EXPECT_EQ(f.rewards, e.rewards);
    EXPECT_EQ(f.revenue_micros, e.revenue_micros);
    ASSERT_TRUE(f.mean_latency());
    EXPECT_NEAR(*f.mean_latency(), e.mean_latency, 1e-9);
    EXPECT_NEAR(*f.p95_latency(), e.p95_latency, 1e-9);
  }
  EXPECT_EQ(row(*report, "smallBanner", 'H')->figures.currency, "USD");
  ASSERT_EQ(report->sessions.size(), 1u);
  const SessionReport& s = report->sessions[0];
  EXPECT_EQ(s.full_screen_ads(), 3);
  // Ads from 1.6 to 2.1, 2.6 to 3.1 and 3.6 to 4.6 s; the run ends at 5.1 s.
  EXPECT_NEAR(s.end, 5.1, 1e-6);
  double from = -1;
  EXPECT_NEAR(s.longest_without_full_screen(&from), 1.6, 1e-6);
  EXPECT_NEAR(from, 0.0, 1e-9);
  EXPECT_NEAR(*s.full_screen_per_minute(), 3 / (5.1 / 60), 1e-6);
  // The scenes come with the records: the boot scene all along.
  ASSERT_EQ(s.scenes.size(), 1u);
  EXPECT_EQ(s.scenes[0].name, "boot");
}

TEST(AdReport, TheLogAloneGivesTheLayersOwnFiguresAndNoMore) {
  const KnownRun& run = known_run();
  auto report = build_report({{"known.log", run.log}}, nullptr);
  ASSERT_TRUE(report.ok()) << report.message();
  EXPECT_FALSE(report->from_records);
  EXPECT_EQ(report->unparsed_lines, 0);
  for (const Expected& e : kKnown) {
    SCOPED_TRACE(std::string(e.layer) + " " + e.tier);
    const FigureRow* r = row(*report, e.layer, e.tier);
    ASSERT_NE(r, nullptr);
    const TierFigures& f = r->figures;
    EXPECT_EQ(f.requests, e.requests);
    EXPECT_EQ(f.fills, e.fills);
    EXPECT_EQ(f.no_fills, e.no_fills);
    EXPECT_EQ(f.shows, e.shows);
    // What happened on screen is not in the log.
    EXPECT_FALSE(f.impressions);
    EXPECT_FALSE(f.clicks);
    EXPECT_FALSE(f.rewards);
    EXPECT_FALSE(f.revenue_micros);
    // The app-open layer takes its load result a frame after the SDK delivered it.
    const double frame = e.layer == std::string_view("aoad") ? 1.0 / 60 : 0;
    EXPECT_NEAR(*f.mean_latency(), e.mean_latency + frame, 1e-3);
  }
  const SessionReport& s = report->sessions[0];
  EXPECT_EQ(s.full_screen_ads(), 3);
  // The log ends with its last line: the rewarded video's close at 4.6 s.
  EXPECT_NEAR(s.end, 4.6, 1e-9);
  // Bars end where the log says the ads left the screen.
  std::vector<std::pair<double, double>> full;
  for (const ScreenSpan& b : s.shows)
    if (find_layer_format(b.layer)->full_screen) full.emplace_back(b.start, b.end);
  const std::vector<std::pair<double, double>> want = {{1.6, 2.1}, {2.6, 3.1}, {3.6, 4.6}};
  ASSERT_EQ(full.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(full[i].first, want[i].first, 1e-9);
    EXPECT_NEAR(full[i].second, want[i].second, 1e-9);
  }
}

TEST(AdReport, TimingFiguresOfAHandWrittenLog) {
  // Twenty High interstitial requests answered after 0.1, 0.2, ... 2.0 s, the last five with no
  // fill; then a second run of the program (time starts again) with one Low request.
  std::string log = "some text that is not a log line\n";
  double t = 0;
  for (int i = 1; i <= 20; ++i) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "t=%.3f info GG >> Admob:iad:LoadRequest_H_Ecpm\n", t);
    log += buf;
    t += 0.1 * i;
    std::snprintf(buf, sizeof buf, "t=%.3f info GG >> Admob:iad:%s\n", t,
                  i <= 15 ? "Loaded_H_Ecpm" : "NoInventory_H_Ecpm :: Code: 3, Message: No fill.");
    log += buf;
    t += 1;
  }
  log += "t=0.000 info Admob_Initializing\nt=0.500 error GG >> Admob:iad:LoadRequest_L_Ecpm\n";
  auto report = build_report({{"hand.log", log}}, nullptr);
  ASSERT_TRUE(report.ok());
  EXPECT_EQ(report->unparsed_lines, 1);
  ASSERT_EQ(report->sessions.size(), 2u);
  const TierFigures& h = row(*report, "iad", 'H')->figures;
  EXPECT_EQ(h.requests, 20);
  EXPECT_EQ(h.fills, 15);
  EXPECT_EQ(h.no_fills, 5);
  EXPECT_NEAR(*h.fill_rate(), 0.75, 1e-12);
  EXPECT_NEAR(*h.mean_latency(), 1.05, 1e-6);
  // Nearest rank: the 19th of 20.
  EXPECT_NEAR(*h.p95_latency(), 1.9, 1e-6);
  const TierFigures& l = row(*report, "iad", 'L')->figures;
  EXPECT_EQ(l.requests, 1);
  EXPECT_FALSE(l.fill_rate());
  EXPECT_FALSE(l.mean_latency());
}

TEST(AdReport, ShowsTakeTheirTierFromTheShowCallAndRewardedAdsEndAtTheirLastLine) {
  // The High and Low interstitials share the untiered "WillDisplay" line; the offline show call
  // names no tier at all. The rewarded video writes its impression line and then, Medium and Low,
  // the same line again when it closes.
  const std::string log =
      "t=1.000 info GG >> Admob:iad:ShowCall_L_Ecmp\n"
      "t=1.000 info GG >> Admob:iad:WillDisplay\n"
      "t=2.000 info Admob_iAd_Closed_L_Ecpm\n"
      "t=3.000 info GG >> Admob:iad:ShowCall:Offline\n"
      "t=3.000 info GG >> Admob:iad:WillDisplay\n"
      "t=4.000 info Admob_iAd_Closed_H_Ecpm\n"
      "t=5.000 info GG >> Admob:rad:ShowCall_M_Ecpm\n"
      "t=5.000 info GG >> Admob:rad:WillDisplay_M_Ecpm\n"
      "t=5.017 info GG >> Admob:rad:Displayed_M_Ecpm\n"
      "t=5.500 info Rewarded Granted\n"
      "t=6.250 info GG >> Admob:rad:Displayed_M_Ecpm\n"
      "t=9.000 info GG >> Admob:smallBanner:ShowCall_H_Ecpm\n"
      "t=9.000 info GG >> Admob:smallBanner:WillDisplay\n";
  auto report = build_report({{"shows.log", log}}, nullptr);
  ASSERT_TRUE(report.ok());
  EXPECT_EQ(row(*report, "iad", 'L')->figures.shows, 1);
  EXPECT_EQ(row(*report, "iad", 0)->figures.shows, 1);
  EXPECT_EQ(row(*report, "rad", 'M')->figures.shows, 1);
  const auto& shows = report->sessions[0].shows;
  ASSERT_EQ(shows.size(), 4u);
  EXPECT_DOUBLE_EQ(shows[0].end, 2.0);
  EXPECT_DOUBLE_EQ(shows[1].end, 4.0);
  EXPECT_DOUBLE_EQ(shows[2].end, 6.25);
  EXPECT_TRUE(shows[2].end_known);
  // The banner is still up when the log ends.
  EXPECT_EQ(shows[3].layer, "smallBanner");
  EXPECT_FALSE(shows[3].end_known);
  EXPECT_DOUBLE_EQ(shows[3].end, 9.0);
}

// The bars of a page's timelines: layer and start time of each.
std::vector<std::pair<std::string, double>> bars_of(const std::string& html) {
  std::vector<std::pair<std::string, double>> out;
  const std::regex rect(
      R"re(<rect class="bar" data-layer="([^"]*)" data-tier="[^"]*" data-start="([0-9.]+)")re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), rect); it != std::sregex_iterator();
       ++it)
    out.emplace_back((*it)[1].str(), std::stod((*it)[2].str()));
  return out;
}

TEST(AdReport, ThePageHasABarForEveryAdShownInADemo) {
  DemoOptions o;
  o.first_level = 1;
  o.last_level = 1;
  o.program.record_ads = true;
  const engine::Expected<DemoReport> driven = drive_demo(o, false);
  ASSERT_TRUE(driven.ok()) << driven.message();
  const DemoReport& demo = *driven;
  ASSERT_TRUE(demo.ad_records);
  const std::vector<AdRecords> records = {*demo.ad_records};
  auto report = build_report({}, &records);
  ASSERT_TRUE(report.ok());
  const std::string html = report_html(*report, "demo");
  EXPECT_EQ(html.find("<script"), std::string::npos);  // self-contained, nothing to run or fetch
  EXPECT_EQ(html.find("http://www.w3.org/2000/svg"), html.find("xmlns=") + 7);
  const auto bars = bars_of(html);
  // Every full-screen ad that went on screen has its bar; every banner coming on screen lies in
  // a bar of its format.
  int full_screen = 0, banners = 0;
  for (const adsdk::AdEvent& e : records[0].events) {
    if (e.kind != adsdk::AdEventKind::kShow) continue;
    const RecordedRequest* r = records[0].request(e.request);
    ASSERT_NE(r, nullptr);
    const bool banner = e.format == adsdk::AdFormat::kBanner;
    (banner ? banners : full_screen)++;
    bool found = false;
    for (const ScreenSpan& s : report->sessions[0].shows)
      if (s.layer == r->layer && s.start <= e.real_time + 1e-9 && e.real_time <= s.end + 1e-9 &&
          (banner || std::fabs(s.start - e.real_time) < 1e-9)) {
        found = std::count(bars.begin(), bars.end(),
                           std::make_pair(s.layer, std::round(s.start * 1000) / 1000)) > 0;
        break;
      }
    EXPECT_TRUE(found) << r->layer << " shown at " << e.real_time;
  }
  // The app-open ad at boot and the interstitials of the garage's Play and of the finish.
  EXPECT_EQ(full_screen, 3);
  EXPECT_GT(banners, 0);
  EXPECT_EQ(static_cast<int>(std::count_if(
                bars.begin(), bars.end(),
                [](const auto& b) { return find_layer_format(b.first)->full_screen; })),
            3);
}

TEST(AdRecords, ReadBackAsWritten) {
  const AdRecords& rec = known_run().records.at(0);
  auto again = parse_ad_records(ad_records_jsonl(rec, 1));
  ASSERT_TRUE(again.ok());
  ASSERT_EQ(again->size(), 1u);
  const AdRecords& b = (*again)[0];
  ASSERT_EQ(b.requests.size(), rec.requests.size());
  for (std::size_t i = 0; i < rec.requests.size(); ++i) {
    EXPECT_EQ(b.requests[i].request.unit, rec.requests[i].request.unit);
    EXPECT_EQ(b.requests[i].request.real_time, rec.requests[i].request.real_time);
    EXPECT_EQ(b.requests[i].layer, rec.requests[i].layer);
    EXPECT_EQ(b.requests[i].tier, rec.requests[i].tier);
  }
  ASSERT_EQ(b.events.size(), rec.events.size());
  for (std::size_t i = 0; i < rec.events.size(); ++i) {
    EXPECT_EQ(b.events[i].kind, rec.events[i].kind);
    EXPECT_EQ(b.events[i].real_time, rec.events[i].real_time);
    EXPECT_EQ(b.events[i].micros, rec.events[i].micros);
  }
  EXPECT_EQ(b.end_seconds, rec.end_seconds);
}

TEST(AdRecords, ABadLineIsNamed) {
  const std::string head = "{\"kind\":\"session\",\"session\":1,\"end\":2}\n";
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"not json", "line 2: not a JSON object"},
      {R"({"kind":"request","session":1,"seq":2,"t":0,"unit":"u","format":"banner","outcome":"fill","latency":0})",
       "line 2: bad request"},
      {R"({"kind":"event","session":1,"event":"explode","t":0,"format":"banner","unit":"u","request":0})",
       "line 2: bad event"},
      {R"({"kind":"scene","session":2,"t":0,"index":1,"name":"ui"})",
       "line 2: a record outside its session"},
      {R"({"kind":"scene","session":1,"t":-1,"index":1,"name":"ui"})", "line 2: bad time"},
  };
  for (const Case& c : cases) {
    auto r = parse_ad_records(head + c.line + "\n");
    ASSERT_FALSE(r.ok()) << c.line;
    EXPECT_NE(r.message().find(c.says), std::string::npos) << r.message();
  }
}

TEST(AdReport, FailuresAreReportedNotPrinted) {
  const fs::path dir = temp_dir("fail");
  // Records that cannot be written say so before anything runs.
  EXPECT_FALSE(AdRecordsFile::open((dir / "no" / "such" / "dir.jsonl").string()).ok());
  ReportOptions missing;
  missing.logs = {(dir / "missing.log").string()};
  EXPECT_EQ(run_report(missing), 1);
  std::ofstream(dir / "one.log") << "t=0.000 info Admob_Initializing\n";
  std::ofstream(dir / "two.jsonl") << "{\"kind\":\"session\",\"session\":1,\"end\":1}\n"
                                   << "{\"kind\":\"session\",\"session\":2,\"end\":1}\n";
  ReportOptions mismatch;
  mismatch.logs = {(dir / "one.log").string()};
  mismatch.ad_records = (dir / "two.jsonl").string();
  EXPECT_EQ(run_report(mismatch), 2);
  ReportOptions unwritable;
  unwritable.logs = {(dir / "one.log").string()};
  unwritable.html_out = (dir / "no" / "page.html").string();
  EXPECT_EQ(run_report(unwritable), 1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace app
