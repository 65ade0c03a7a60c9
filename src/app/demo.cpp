/*
 * Drives a range of levels without a window and reports how they went. run_demo sets up the log
 * sinks and the ad records file, then calls drive_demo, which creates a Program, steps it frame by
 * frame with a DemoPlayer acting after each step, and gathers a DemoReport before the program is
 * destroyed. run_demo then writes the ad records, prints the table and turns the report into an
 * exit code.
 */
#include "app/demo.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/demo_player.h"
#include "app/record_session.h"
#include "engine/log.h"
#include "state/keys.h"

namespace app {
namespace {

// Minutes are not padded but seconds are: 125 gives "2:05".
std::string clock_text(int seconds) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
  return buf;
}

// Handed to DemoPlayer as its progress callback. Levels and trucks count from 0 inside and from 1
// in print.
void print_progress(const DemoLevel& l) {
  if (l.result == "locked") {
    std::printf("demo: level %2d locked (the level before it was not won)\n", l.level + 1);
  } else {
    // The coins are what the game holds; a line never claims them saved when they are not.
    std::printf(
        "demo: level %2d %-10s truck %d  %5.1f s of %3d  %s left  cargo %d/%d  coins %d%s  ads "
        "%d\n",
        l.level + 1, l.result.c_str(), l.truck + 1, l.drive_seconds, l.time_limit,
        clock_text(l.time_left).c_str(), l.cargo_kept, l.cargo_total, l.coins,
        l.saved ? "" : " (not saved)", l.ads_shown);
  }
  // Piped output is buffered in blocks, so without the flush these lines would show up late.
  std::fflush(stdout);
}

void print_table(const DemoReport& r, DemoDriver driver) {
  std::printf("\n%-5s  %-10s  %-9s  %-5s  %6s  %-5s  %3s\n", "level", "result", "time left", "used",
              "coins", "cargo", "ads");
  for (const DemoLevel& l : r.levels) {
    const bool played = l.result != "locked";
    // Share of the time limit used, rounded to the nearest percent by adding 0.5 before the cut:
    // 45 s of 120 is 37.5, shown as 38%. A zero limit gives a dash, not a division by zero.
    const std::string used =
        played && l.time_limit > 0
            ? std::to_string(static_cast<int>(100 * l.drive_seconds / l.time_limit + 0.5)) + "%"
            : "-";
    const std::string cargo =
        played ? std::to_string(l.cargo_kept) + "/" + std::to_string(l.cargo_total) : "-";
    std::printf("%5d  %-10s  %9s  %5s  %6d  %-5s  %3d%s\n", l.level + 1, l.result.c_str(),
                played ? clock_text(l.time_left).c_str() : "-", used.c_str(), l.coins,
                cargo.c_str(), l.ads_shown, l.saved ? "" : "  coins not saved");
  }
  int won = 0;
  for (const DemoLevel& l : r.levels) won += l.won();
  std::printf("\n%s: %d of %zu levels won; %.0f s simulated in %.1f s (%.0fx real time)\n",
              std::string(demo_driver_name(driver)).c_str(), won, r.levels.size(),
              r.simulated_seconds, r.wall_seconds,
              r.wall_seconds > 0 ? r.simulated_seconds / r.wall_seconds : 0.0);
}

}  // namespace

// Stricter than won(): each level must also keep its whole, non-empty cargo and have time left. An
// empty list counts as a failure, so a run that drove nothing does not pass.
bool DemoReport::all_won() const {
  if (levels.empty()) return false;
  for (const DemoLevel& l : levels)
    if (!l.won() || l.cargo_kept != l.cargo_total || l.cargo_total == 0 || l.time_left <= 0)
      return false;
  return true;
}

// Failing to create the program or start the recorder returns an error; later failures are stored
// in the report, so the results of the drive are not lost.
engine::Expected<DemoReport> drive_demo(const DemoOptions& options, bool progress) {
  DemoReport report;
  const auto t0 = std::chrono::steady_clock::now();
  ProgramOptions po = options.program;
  // A replay's UTC clock moves with the engine's real clock; so must the recorded session's.
  if (!options.record_path.empty()) po.simulated_utc = true;
  auto created = Program::create(po);
  if (!created) return created.error();
  std::unique_ptr<Program> program = std::move(created).value();
  engine::Engine& e = program->engine();
  // A player who starts at a later level has won the ones before it.
  if (e.prefs().get_int(keys::kMissionCheck) < options.first_level - 1)
    e.prefs().set_int(keys::kMissionCheck, options.first_level - 1);
  std::unique_ptr<SessionRecorder> recorder;
  if (!options.record_path.empty()) {
    RecordOptions ro;
    ro.path = options.record_path;
    ro.made_by = "truckgame demo --levels " + std::to_string(options.first_level) + "-" +
                 std::to_string(options.last_level) + " --driver " +
                 std::string(demo_driver_name(options.driver));
    ro.config_path = options.program.config_path;
    auto started = SessionRecorder::start(*program, ro);
    if (!started) return started.error();
    recorder = std::move(*started);
  }
  program->boot();
  DemoPlayer player(*program, options, progress ? print_progress : nullptr);
  // Counted at 60 frames a second: 2.5 s gives 150 frames. With 0 seconds the bound is -1 and the
  // loop runs until a quit request or the player is done.
  const long max_frames = options.seconds > 0 ? static_cast<long>(options.seconds * 60.0) : -1;
  long f = 0;
  for (; max_frames < 0 || f < max_frames; ++f) {
    if (e.app().quit_requested()) break;
    e.step(engine::kFrameTicks);
    if (!player.act()) break;
  }
  // A break skips the increment, so a player that finishes on the last allowed frame leaves f at
  // max_frames - 1 and the run does not count as cut short.
  report.bounded = max_frames >= 0 && f >= max_frames;
  if (recorder)
    if (engine::Status st = recorder->finish(); !st) report.record_error = st.message();
  // The recorder was started on this program, so it goes first.
  recorder.reset();
  report.levels = player.levels();
  report.simulated_seconds = engine::ticks_to_seconds(e.time().real_now());
  // Everything the report needs from the program is taken before the reset below destroys it.
  if (const AdRecorder* r = program->ad_recorder()) report.ad_records = r->snapshot();
  report.saved = e.prefs().flush();
  program.reset();
  report.wall_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return report;
}

// Returns 2 when the run or its ad records file fails, 3 when progress was not saved, 1 when the
// recording failed or the levels fell short, and 0 otherwise. Unsaved progress outranks the two
// cases that give 1.
int run_demo(const DemoOptions& options) {
  int echo = 0, file_sink = 0;
  if (options.echo_log) echo = engine::Log::add_sink(std::make_shared<engine::StreamSink>(stdout));
  if (!options.log_path.empty())
    file_sink = engine::Log::add_sink(std::make_shared<engine::FileSink>(options.log_path));
  std::printf("demo: the %s drives levels %d to %d\n",
              std::string(demo_driver_name(options.driver)).c_str(), options.first_level,
              options.last_level);
  std::unique_ptr<AdRecordsFile> records;
  DemoOptions run = options;
  // Opened before the drive, so a bad path ends the run before any level is played. Recording is
  // switched on in the copy because the caller's options are const.
  if (!options.ad_records_path.empty()) {
    auto opened = AdRecordsFile::open(options.ad_records_path);
    if (!opened) {
      std::fprintf(stderr, "truckgame: %s\n", opened.message().c_str());
      return 2;
    }
    records = std::move(opened.value());
    run.program.record_ads = true;
  }
  const engine::Expected<DemoReport> driven = drive_demo(run, true);
  // Both sinks are removed before the result is checked, so the failing path drops them too.
  if (echo) engine::Log::remove_sink(echo);
  if (file_sink) engine::Log::remove_sink(file_sink);
  if (!driven) {
    std::fprintf(stderr, "truckgame: %s\n", driven.message().c_str());
    return 2;
  }
  const DemoReport& report = *driven;
  if (records) {
    engine::Status st = report.ad_records ? records->append(*report.ad_records) : engine::Status{};
    if (st) st = records->close();
    if (!st) {
      std::fprintf(stderr, "truckgame: %s\n", st.message().c_str());
      return 2;
    }
  }
  print_table(report, options.driver);
  if (!report.saved.ok()) {
    std::fprintf(stderr, "truckgame: progress could not be saved: %s\n",
                 engine::escape_control(report.saved.message()).c_str());
    return 3;
  }
  if (!report.record_error.empty()) {
    std::fprintf(stderr, "truckgame: %s\n", report.record_error.c_str());
    return 1;
  }
  if (!options.record_path.empty())
    std::printf("demo: the session is recorded in %s\n", options.record_path.c_str());
  // A run cut short by --seconds succeeds when every level it finished was won.
  if (report.bounded) {
    // Only won() counts here, not the cargo, and a run cut off before it finished any level
    // returns 0.
    for (const DemoLevel& l : report.levels)
      if (!l.won()) return 1;
    return 0;
  }
  return report.all_won() ? 0 : 1;
}

}  // namespace app
