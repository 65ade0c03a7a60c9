#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>

#include "app/ad_report.h"
#include "app/chaos.h"
#include "app/demo.h"
#include "app/play.h"
#include "app/program.h"
#include "app/scenario_runner.h"
#include "app/screenshot.h"
#include "app/waterfall.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/status.h"

namespace app {
namespace {

bool has_display() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* s = std::getenv(v); s && *s) return true;
  const char* drv = std::getenv("SDL_VIDEODRIVER");
  return drv && *drv && std::string(drv) != "dummy";
}

using engine::ErrorKind;
using engine::make_error;

// The longest bound --seconds takes: one simulated day, as for a scenario's wait.
constexpr double kMaxSeconds = 86400;
constexpr std::int64_t kMaxSeeds = 1'000'000;
constexpr std::int64_t kMaxSteps = 100'000;

struct LevelRange {
  int first = 1;
  int last = 15;
};

// "1-15" or "7", 1-based, nothing else on the line.
engine::Expected<LevelRange> parse_levels(const std::string& s) {
  static const std::regex kForm("([0-9]{1,2})(-([0-9]{1,2}))?");
  std::smatch m;
  if (std::regex_match(s, m, kForm)) {
    LevelRange r;
    r.first = std::stoi(m[1].str());
    r.last = m[3].matched ? std::stoi(m[3].str()) : r.first;
    if (r.first >= 1 && r.last <= 15 && r.first <= r.last) return r;
  }
  return make_error(ErrorKind::kInvalidArgument, "--levels takes N or A-B within 1-15, got '" + s + "'");
}

engine::Status check_seconds(double seconds) {
  if (std::isfinite(seconds) && seconds >= 0 && seconds <= kMaxSeconds) return {};
  return make_error(ErrorKind::kInvalidArgument,
                    "--seconds takes seconds from 0 (no limit) to 86400");
}

engine::Status check_chaos(std::int64_t seeds, std::int64_t first, std::int64_t steps) {
  if (seeds < 1 || seeds > kMaxSeeds)
    return make_error(ErrorKind::kInvalidArgument, "--seeds takes a count from 1 to 1000000");
  if (first < 0 || first + seeds - 1 > std::int64_t{UINT32_MAX})
    return make_error(ErrorKind::kInvalidArgument,
                      "--first takes a seed from 0 such that the last seed is at most 4294967295");
  if (steps < 1 || steps > kMaxSteps)
    return make_error(ErrorKind::kInvalidArgument, "--steps takes a count from 1 to 100000");
  return {};
}

// A log file is opened once for the whole run, before anything else happens, so that a path
// that cannot be written stops the program instead of losing the log.
engine::Expected<std::shared_ptr<engine::FileSink>> open_log(const std::string& path) {
  if (std::FILE* f = std::fopen(path.c_str(), "a")) {
    std::fclose(f);
    auto sink = std::make_shared<engine::FileSink>(path);
    if (sink->ok()) return sink;
  }
  return make_error(ErrorKind::kIo, "cannot open the log file " + path + ": " + std::strerror(errno));
}

int usage_error(const engine::Status& status) {
  std::fprintf(stderr, "truckgame: %s\n", status.message().c_str());
  return 2;
}

// Removes the log file's sink when the command is done.
struct LogRegistration {
  int id = 0;
  ~LogRegistration() {
    if (id) engine::Log::remove_sink(id);
  }
};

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
  demo->add_option("--seconds", seconds, "stop after this many simulated seconds (0, the default: no limit)");
  std::string driver = "autopilot";
  demo->add_option("--driver", driver,
                   "who drives: autopilot, keys (the four driving keys, on or off), or aggressive "
                   "(flat out, hard steering)");
  bool verbose = false;
  demo->add_flag("--verbose", verbose, "print the game's log too");
  play->add_option("--seconds", seconds,
                   "close the window after this many seconds (0, the default: no limit; with no "
                   "display: bound for the headless demo)");
  auto* top_seconds = cli.add_option(
      "--seconds", seconds, "for play and demo: stop after this many seconds (0, the default: no limit)");
  bool fullscreen = false, no_frame_cap = false;
  play->add_flag("--fullscreen", fullscreen, "start filling the screen (F11 toggles)");
  auto* top_fullscreen = cli.add_flag("--fullscreen", fullscreen, "start filling the screen (F11 toggles)");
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
  std::int64_t chaos_seeds = chaos_opts.seeds, chaos_first = chaos_opts.first_seed,
               chaos_steps = chaos_opts.steps;
  auto* chaos = cli.add_subcommand("chaos", "seeded random sessions checking the invariants after every step");
  chaos->add_option("--seeds", chaos_seeds, "how many seeds (1 to 1000000)");
  chaos->add_option("--first", chaos_first, "the first seed");
  chaos->add_option("--steps", chaos_steps, "steps per session (1 to 100000)");
  chaos->add_option("--out", chaos_opts.out_dir, "where a failing seed's replay scenario is written");
  chaos->add_flag("--verbose", chaos_opts.verbose, "print the log");
  chaos->add_flag("--stop-at-failure", chaos_opts.stop_at_failure, "no more seeds after the first that fails");
  chaos->add_option("--store-kind", chaos_opts.store_kind,
                    "the saved state of every seed: memory, file (read back after every step) or "
                    "mixed (every third seed on a file)")
      ->check(CLI::IsMember({"memory", "file", "mixed"}));
  chaos->add_option("--thread", chaos_opts.thread_mode,
                    "where the simulator finishes loads in every seed: main, worker or free")
      ->check(CLI::IsMember({"main", "worker", "free"}));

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
  // The common options fall through to every command; one that the command does not use is an
  // error rather than silently ignored.
  if ((*script || *chaos || *waterfall) && cli.get_option("--store")->count())
    return usage_error(make_error(ErrorKind::kInvalidArgument,
                                  *script  ? "--store is not an option of `script`: a scenario "
                                             "names its saved state with `store`"
                                  : *chaos ? "--store is not an option of `chaos`: every seed "
                                             "runs on a fresh saved state of its own"
                                           : "--store is not an option of `waterfall`: its "
                                             "sessions run on fresh saved states"));
  const bool plays = !*script && !*chaos && !*shot && !*report && !*waterfall;  // play, demo, default
  if (!plays && top_seconds->count())
    return usage_error(make_error(ErrorKind::kInvalidArgument,
                                  "--seconds is an option of `play` and `demo` only"));
  if ((!plays || *demo) && top_fullscreen->count())
    return usage_error(make_error(ErrorKind::kInvalidArgument, "--fullscreen is an option of `play` only"));
  if (*report)
    for (const char* name : {"--store", "--config"})
      if (cli.get_option(name)->count())
        return usage_error(make_error(ErrorKind::kInvalidArgument,
                                      std::string(name) +
                                          " is not an option of `report`: it reads the files it is given"));
  if (auto s = check_seconds(seconds); !s) return usage_error(s);
  if (*chaos) {
    if (auto s = check_chaos(chaos_seeds, chaos_first, chaos_steps); !s) return usage_error(s);
    chaos_opts.seeds = static_cast<int>(chaos_seeds);
    chaos_opts.first_seed = static_cast<unsigned>(chaos_first);
    chaos_opts.steps = static_cast<int>(chaos_steps);
    if (auto s = check_replay_dir(chaos_opts.out_dir); !s) return usage_error(s);
  }
  const auto range = parse_levels(levels);
  if (!range) return usage_error(range.status());
  DemoDriver demo_driver = DemoDriver::kAutopilot;
  if (!parse_demo_driver(driver, demo_driver))
    return usage_error(
        make_error(ErrorKind::kInvalidArgument, "--driver takes autopilot, keys or aggressive"));

  LogRegistration log_file;
  if (!log_path.empty()) {
    auto sink = open_log(log_path);
    if (!sink) return usage_error(sink.status());
    log_file.id = engine::Log::add_sink(std::move(sink).value());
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
    // The log file is already taken care of above, for every command.
    RunnerOptions ro;
    ro.config_path = config;
    ro.ad_records_path = ad_records;
    return run_scenario_files(files, ro);
  }

  DemoOptions d;
  d.program.store_path = store.empty() ? engine::default_store_path() : store;
  d.program.config_path = config;
  d.seconds = seconds;
  d.ad_records_path = ad_records;
  d.first_level = range->first;
  d.last_level = range->last;
  d.driver = demo_driver;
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
    so.inspector = inspector;
    so.list_controls = list_controls;
    return run_screenshot(so);
#else
    std::fprintf(stderr, "truckgame: this build has no renderer\n");
    return 1;
#endif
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
