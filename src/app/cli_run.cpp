#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/ad_report.h"
#include "app/cli_args.h"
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
  return make_error(ErrorKind::kIo,
                    "cannot open the log file " + path + ": " + std::strerror(errno));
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

engine::Expected<LevelRange> parse_levels(const std::string& s) {
  // Reads one or two digits at `i`; false if there are none or more.
  std::size_t i = 0;
  auto number = [&](int& out) {
    std::size_t n = 0;
    out = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 3; ++i, ++n)
      out = out * 10 + (s[i] - '0');
    return n >= 1 && n <= 2;
  };
  LevelRange r;
  bool form = number(r.first);
  r.last = r.first;
  if (form && i < s.size() && s[i] == '-') {
    ++i;
    form = number(r.last);
  }
  if (form && i == s.size() && r.first >= 1 && r.last <= 15 && r.first <= r.last) return r;
  return make_error(ErrorKind::kInvalidArgument,
                    "--levels takes N or A-B within 1-15, got '" + s + "'");
}

int run_cli_args(CliArgs& a) {
  // The parser's refusals end the run like every other bad line: one line, exit 2.
  if (!a.parse_error.empty())
    return usage_error(
        make_error(ErrorKind::kInvalidArgument, engine::escape_control(a.parse_error)));
  const bool demo = a.command == CliCommand::kDemo, script = a.command == CliCommand::kScript,
             chaos = a.command == CliCommand::kChaos, report = a.command == CliCommand::kReport,
             waterfall = a.command == CliCommand::kWaterfall,
             shot = a.command == CliCommand::kScreenshot;
  // Only the commands that run one game for the player write ad records; the report reads them.
  if (!a.ad_records.empty() && (chaos || waterfall || shot)) {
    std::fprintf(
        stderr,
        "truckgame: --ad-records is written by play, demo and script, and read by report\n");
    return 2;
  }
  // A session is recorded from play or demo, and the inspector lives in a window.
  if (!a.record.empty() && (script || chaos || waterfall || report || shot)) {
    std::fprintf(stderr, "truckgame: --record writes a play or demo session\n");
    return 2;
  }
  if (a.inspector && (demo || script || chaos || waterfall || report)) {
    std::fprintf(stderr, "truckgame: --inspector is for the window: play and screenshot\n");
    return 2;
  }
  if (!a.log_path.empty() && (waterfall || report)) {
    std::fprintf(stderr, "truckgame: --log has no use with %s\n",
                 waterfall ? "waterfall" : "report");
    return 2;
  }
  // The common options fall through to every command; one that the command does not use is an
  // error rather than silently ignored.
  if ((script || chaos || waterfall) && a.store_given)
    return usage_error(make_error(ErrorKind::kInvalidArgument,
                                  script  ? "--store is not an option of `script`: a scenario "
                                            "names its saved state with `store`"
                                  : chaos ? "--store is not an option of `chaos`: every seed "
                                            "runs on a fresh saved state of its own"
                                          : "--store is not an option of `waterfall`: its "
                                            "sessions run on fresh saved states"));
  const bool plays = !script && !chaos && !shot && !report && !waterfall;  // play, demo, default
  if (!plays && a.top_seconds_given)
    return usage_error(make_error(ErrorKind::kInvalidArgument,
                                  "--seconds is an option of `play` and `demo` only"));
  if ((!plays || demo) && a.top_fullscreen_given)
    return usage_error(
        make_error(ErrorKind::kInvalidArgument, "--fullscreen is an option of `play` only"));
  if (report)
    for (const auto& [name, given] :
         {std::pair{"--store", a.store_given}, {"--config", a.config_given}})
      if (given)
        return usage_error(make_error(
            ErrorKind::kInvalidArgument,
            std::string(name) + " is not an option of `report`: it reads the files it is given"));
  if (auto s = check_seconds(a.seconds); !s) return usage_error(s);
  if (chaos) {
    if (auto s = check_chaos(a.chaos_seeds, a.chaos_first, a.chaos_steps); !s)
      return usage_error(s);
    a.chaos.seeds = static_cast<int>(a.chaos_seeds);
    a.chaos.first_seed = static_cast<unsigned>(a.chaos_first);
    a.chaos.steps = static_cast<int>(a.chaos_steps);
    if (auto s = check_replay_dir(a.chaos.out_dir); !s) return usage_error(s);
  }
  const auto range = parse_levels(a.levels);
  if (!range) return usage_error(range.status());
  DemoDriver demo_driver = DemoDriver::kAutopilot;
  if (!parse_demo_driver(a.driver, demo_driver))
    return usage_error(
        make_error(ErrorKind::kInvalidArgument, "--driver takes autopilot, keys or aggressive"));

  LogRegistration log_file;
  if (!a.log_path.empty()) {
    auto sink = open_log(a.log_path);
    if (!sink) return usage_error(sink.status());
    log_file.id = engine::Log::add_sink(std::move(sink).value());
  }

  if (chaos) {
    a.chaos.config_path = a.config;
    return run_chaos(a.chaos);
  }
  if (waterfall) {
    a.waterfall.config_path = a.config;
    auto fill = parse_tier_values(a.wf_fill, 0, 1);
    auto ecpm = parse_tier_values(a.wf_ecpm, 0, 1e6);
    if (!fill || !ecpm) {
      std::fprintf(stderr, "truckgame: --%s: %s\n", fill ? "ecpm" : "fill",
                   (fill ? ecpm : fill).message().c_str());
      return 2;
    }
    a.waterfall.fill = *fill;
    a.waterfall.ecpm = *ecpm;
    if (!a.wf_latency.empty()) {
      auto latency = parse_latency_range(a.wf_latency);
      if (!latency) {
        std::fprintf(stderr, "truckgame: --latency: %s\n", latency.message().c_str());
        return 2;
      }
      a.waterfall.latency = *latency;
    }
    if (!a.wf_worker.empty()) {
      int first = -1, count = -1;
      char colon = 0;
      if (std::sscanf(a.wf_worker.c_str(), "%d%c%d", &first, &colon, &count) != 3 || colon != ':' ||
          first < 0 || count < 1) {
        std::fprintf(stderr, "truckgame: --worker takes FIRST:COUNT\n");
        return 2;
      }
      return run_waterfall_worker(a.waterfall, first, count);
    }
    return run_waterfall(a.waterfall);
  }
  if (report) {
    ReportOptions report_opts;
    report_opts.logs = a.report_logs;
    report_opts.html_out = a.report_html;
    report_opts.ad_records = a.ad_records;
    return run_report(report_opts);
  }
  if (script) {
    // The log file is already taken care of above, for every command.
    RunnerOptions ro;
    ro.config_path = a.config;
    ro.ad_records_path = a.ad_records;
    return run_scenario_files(a.files, ro);
  }

  DemoOptions d;
  d.program.store_path = a.store.empty() ? engine::default_store_path() : a.store;
  d.program.config_path = a.config;
  d.seconds = a.seconds;
  d.ad_records_path = a.ad_records;
  d.first_level = range->first;
  d.last_level = range->last;
  d.driver = demo_driver;
  if (shot) {
#ifdef TG_HAVE_RENDER
    // A screenshot uses a fresh in-memory store unless one is named: the player's saves stay as
    // they are.
    ScreenshotOptions so;
    so.program.store_path = a.store;
    so.program.config_path = a.config;
    so.screen = a.scene;
    so.out = a.shot_out;
    if (!parse_window_size(a.shot_size, so.width, so.height)) {
      std::fprintf(stderr, "truckgame: --size takes WxH, each side 160 to 7680 pixels\n");
      return 2;
    }
    so.inspector = a.inspector;
    so.list_controls = a.list_controls;
    return run_screenshot(so);
#else
    std::fprintf(stderr, "truckgame: this build has no renderer\n");
    return 1;
#endif
  }
  d.echo_log = a.verbose;
  d.record_path = a.record;
  d.inspector = a.inspector;
  if (!demo) {
    if (has_display())
      return run_play({.demo = d, .fullscreen = a.fullscreen, .frame_cap = !a.no_frame_cap});
    std::printf("truckgame: no display found; running the headless demo instead\n");
  }
  // The autopilot plays on a fresh saved state unless one is named: it must not win the
  // player's own levels and coins for them.
  if (a.store.empty()) d.program.store_path.clear();
  return run_demo(d);
}

}  // namespace app
