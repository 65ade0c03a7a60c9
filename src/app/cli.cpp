#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

#include "app/ad_report.h"
#include "app/chaos.h"
#include "app/demo.h"
#include "app/play.h"
#include "app/program.h"
#include "app/scenario_runner.h"
#include "app/screenshot.h"
#include "app/waterfall.h"
#include "engine/prefs.h"

namespace app {
namespace {

bool has_display() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* s = std::getenv(v); s && *s) return true;
  const char* drv = std::getenv("SDL_VIDEODRIVER");
  return drv && *drv && std::string(drv) != "dummy";
}

// Parses "1-15" or "7" into 1-based bounds.
bool parse_levels(const std::string& s, int& first, int& last) {
  int a = 0, b = 0;
  char dash = 0;
  const int n = std::sscanf(s.c_str(), "%d%c%d", &a, &dash, &b);
  if (n == 1) b = a;
  else if (n != 3 || dash != '-') return false;
  if (a < 1 || b > 15 || a > b) return false;
  first = a;
  last = b;
  return true;
}

}  // namespace

int run_cli(int argc, char** argv) {
  CLI::App cli{"truckgame: drive the loaded truck to the finish before the clock runs out"};
  cli.set_version_flag("--version", std::string("truckgame ") + TG_VERSION);
  std::string store, config, log_path;
  cli.add_option("--store", store, "saved state file (default $XDG_DATA_HOME/truckgame/prefs.sqlite3)");
  cli.add_option("--config", config, "settings file (default the shipped config/game.toml)");
  cli.add_option("--log", log_path, "also write the log to this file");
  std::string ad_records;
  cli.add_option("--ad-records", ad_records, "write the ad records of the run (JSON lines) to this file");
  cli.require_subcommand(0, 1);
  // The common options may stand before or after the subcommand.
  cli.fallthrough();

  auto* play = cli.add_subcommand("play", "the game in a window (the default)");
  double seconds = 0;
  std::string levels = "1-15";
  auto* demo = cli.add_subcommand("demo", "headless: the autopilot drives the levels");
  demo->add_option("--levels", levels, "levels to drive, e.g. 1-15 or 4");
  demo->add_option("--seconds", seconds, "stop after this many simulated seconds");
  std::string driver = "autopilot";
  demo->add_option("--driver", driver,
                   "who drives: autopilot, keys (the four driving keys, on or off), or aggressive "
                   "(flat out, hard steering)");
  bool verbose = false;
  demo->add_flag("--verbose", verbose, "print the game's log too");
  play->add_option("--seconds", seconds, "close the window after this many seconds (with no display: bound for the headless demo)");
  cli.add_option("--seconds", seconds, "close the window after this many seconds (with no display: bound for the headless demo)");
  bool fullscreen = false, no_frame_cap = false;
  play->add_flag("--fullscreen", fullscreen, "start filling the screen (F11 toggles)");
  cli.add_flag("--fullscreen", fullscreen, "start filling the screen (F11 toggles)");
  play->add_flag("--no-frame-cap", no_frame_cap, "draw as fast as the machine can, not paced to the display");
  std::string record;
  bool inspector = false;
  for (CLI::App* sub : {play, demo})
    sub->add_option("--record", record, "write the session as a scenario to this file (replay: truckgame script FILE)");
  cli.add_option("--record", record, "write the session as a scenario to this file");
  play->add_flag("--inspector", inspector, "open with the ad inspector showing (F1 toggles it)");
  cli.add_flag("--inspector", inspector, "open with the ad inspector showing (F1 toggles it)");

  std::vector<std::string> files;
  auto* script = cli.add_subcommand("script", "run scenario files; exit 0 all held, 1 some failed, 2 script error");
  script->add_option("files", files, "scenario files")->required();

  ChaosOptions chaos_opts;
  auto* chaos = cli.add_subcommand("chaos", "seeded random sessions checking the invariants after every step");
  chaos->add_option("--seeds", chaos_opts.seeds, "how many seeds");
  chaos->add_option("--first", chaos_opts.first_seed, "the first seed");
  chaos->add_option("--steps", chaos_opts.steps, "steps per session");
  chaos->add_option("--out", chaos_opts.out_dir, "where a failing seed's replay scenario is written");
  chaos->add_flag("--verbose", chaos_opts.verbose, "print the log");

  ReportOptions report_opts;
  auto* report = cli.add_subcommand("report", "what the ad layer did: figures per format and tier, sessions, a page");
  report->add_option("logs", report_opts.logs, "log files written with --log");
  report->add_option("--html", report_opts.html_out, "also write the report as one page with timelines");

  WaterfallOptions wf;
  std::string wf_fill = "H=0.35,M=0.6,L=0.9", wf_ecpm = "H=12,M=6,L=2", wf_latency, wf_worker;
  auto* waterfall = cli.add_subcommand("waterfall", "seeded what-if sessions: the tiered waterfall beside one ad unit");
  waterfall->add_option("--sessions", wf.sessions, "how many sessions");
  waterfall->add_option("--minutes", wf.minutes, "minutes of play per session");
  waterfall->add_option("--fill", wf_fill, "fill rate per tier, H=..,M=..,L=.. (0 to 1)");
  waterfall->add_option("--ecpm", wf_ecpm, "revenue per 1000 impressions per tier, H=..,M=..,L=..");
  waterfall->add_option("--latency", wf_latency, "seconds from request to answer, drawn in A..B");
  waterfall->add_option("--jobs", wf.jobs, "processes to spread the sessions over (default: one per core)");
  waterfall->add_option("--seed", wf.seed, "the seed; the same seed gives the same table");
  // The sessions a worker process plays: FIRST:COUNT (the command starts its workers with it).
  waterfall->add_option("--worker", wf_worker)->group("");

  std::string scene, out;
  auto* shot = cli.add_subcommand("screenshot", "render one frame of a scene off-screen to a PNG");
  shot->add_option("--scene", scene, "menu, garage, levels, gameplay:N, a panel or an ad")->required();
  shot->add_option("--out", out, "PNG file")->required();
  std::string shot_size = "1280x720";
  shot->add_option("--size", shot_size, "the window's size, WxH (default 1280x720)");
  bool list_controls = false;
  shot->add_flag("--controls", list_controls, "also print where each button is (its scenario path and centre)");
  shot->add_flag("--inspector", inspector, "with the ad inspector beside the game");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }

  // Only the commands that run one game for the player write ad records; the report reads them.
  if (!ad_records.empty() && (*chaos || *waterfall || *shot)) {
    std::fprintf(stderr, "truckgame: --ad-records is written by play, demo and script, and read by report\n");
    return 2;
  }
  // A session is recorded from play or demo, and the inspector lives in a window.
  if (!record.empty() && (*script || *chaos || *waterfall || *report || *shot)) {
    std::fprintf(stderr, "truckgame: --record writes a play or demo session\n");
    return 2;
  }
  if (inspector && (*demo || *script || *chaos || *waterfall || *report)) {
    std::fprintf(stderr, "truckgame: --inspector is for the window: play and screenshot\n");
    return 2;
  }
  if (!log_path.empty() && (*waterfall || *report)) {
    std::fprintf(stderr, "truckgame: --log has no use with %s\n", *waterfall ? "waterfall" : "report");
    return 2;
  }
  if (*chaos) {
    chaos_opts.config_path = config;
    return run_chaos(chaos_opts);
  }
  if (*waterfall) {
    wf.config_path = config;
    auto fill = parse_tier_values(wf_fill, 0, 1);
    auto ecpm = parse_tier_values(wf_ecpm, 0, 1e6);
    if (!fill || !ecpm) {
      std::fprintf(stderr, "truckgame: --%s: %s\n", fill ? "ecpm" : "fill", (fill ? ecpm : fill).message().c_str());
      return 2;
    }
    wf.fill = *fill;
    wf.ecpm = *ecpm;
    if (!wf_latency.empty()) {
      auto latency = parse_latency_range(wf_latency);
      if (!latency) {
        std::fprintf(stderr, "truckgame: --latency: %s\n", latency.message().c_str());
        return 2;
      }
      wf.latency = *latency;
    }
    if (!wf_worker.empty()) {
      int first = -1, count = -1;
      char colon = 0;
      if (std::sscanf(wf_worker.c_str(), "%d%c%d", &first, &colon, &count) != 3 || colon != ':' || first < 0 ||
          count < 1) {
        std::fprintf(stderr, "truckgame: --worker takes FIRST:COUNT\n");
        return 2;
      }
      return run_waterfall_worker(wf, first, count);
    }
    return run_waterfall(wf);
  }
  if (*report) {
    report_opts.ad_records = ad_records;
    return run_report(report_opts);
  }
  if (*script) {
    RunnerOptions ro;
    ro.config_path = config;
    ro.log_path = log_path;
    ro.ad_records_path = ad_records;
    return run_scenario_files(files, ro);
  }

  DemoOptions d;
  d.program.store_path = store.empty() ? engine::default_store_path() : store;
  d.program.config_path = config;
  d.seconds = seconds;
  d.log_path = log_path;
  d.ad_records_path = ad_records;
  if (!parse_levels(levels, d.first_level, d.last_level)) {
    std::fprintf(stderr, "truckgame: --levels takes N or A-B within 1-15\n");
    return 2;
  }
  if (*shot) {
#ifdef TG_HAVE_RENDER
    // A screenshot uses a fresh in-memory store unless one is named: the player's saves stay as
    // they are.
    ScreenshotOptions so;
    so.program.store_path = store;
    so.program.config_path = config;
    so.screen = scene;
    so.out = out;
    if (!parse_window_size(shot_size, so.width, so.height)) {
      std::fprintf(stderr, "truckgame: --size takes WxH, each side 160 to 7680 pixels\n");
      return 2;
    }
    so.log_path = log_path;
    so.inspector = inspector;
    so.list_controls = list_controls;
    return run_screenshot(so);
#else
    std::fprintf(stderr, "truckgame: this build has no renderer\n");
    return 1;
#endif
  }
  if (!parse_demo_driver(driver, d.driver)) {
    std::fprintf(stderr, "truckgame: --driver takes autopilot, keys or aggressive\n");
    return 2;
  }
  d.echo_log = verbose;
  d.record_path = record;
  d.inspector = inspector;
  if (!*demo) {
    if (has_display()) return run_play({.demo = d, .fullscreen = fullscreen, .frame_cap = !no_frame_cap});
    std::printf("truckgame: no display found; running the headless demo instead\n");
  }
  // The autopilot plays on a fresh saved state unless one is named: it must not win the
  // player's own levels and coins for them.
  if (store.empty()) d.program.store_path.clear();
  return run_demo(d);
}

}  // namespace app
