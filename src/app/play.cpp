/*
 * Runs the game in a window from the first log sink to the exit code. The order is fixed: log
 * sinks, ad records, the program, the consent switch, the recorder, and only then the boot, since
 * the recorder has to write down the state before it. The window then drives the program, while
 * inspector commands go through a scenario session on that same program and, when recording, into
 * the recorder too. If the window cannot be opened, or the build has none, the headless demo takes
 * over with the same demo options.
 */
#include "app/play.h"

#include <cstdio>

#include "app/ad_records.h"
#include "engine/log.h"
#include "engine/url_opener.h"
#include "state/keys.h"

#ifdef TG_HAVE_RENDER
#include "app/record_session.h"
#include "app/scenario_session.h"
#include "app/scenario_text.h"
#include "render/window.h"
#endif

namespace app {

// The setting is read first, then the store: one where keys::kFirst exists, whatever its value,
// leaves the simulator untouched.
bool ask_consent_on_first_run(Program& program) {
  engine::Engine& e = program.engine();
  if (!e.settings().get_bool("simulator.consent_required_on_first_play") ||
      e.prefs().has(keys::kFirst))
    return false;
  program.sdk().set_consent_required(true);
  return true;
}

#ifdef TG_HAVE_RENDER
// Returns 0 on success, 1 when the ad records or the recording fail, 2 when the program cannot be
// created, and the demo's own result on the fallback.
int run_play(const PlayOptions& options) {
  const DemoOptions& demo = options.demo;
  auto out = engine::Log::add_sink(std::make_shared<engine::StreamSink>(stdout));
  int file_sink = 0;
  if (!demo.log_path.empty())
    file_sink = engine::Log::add_sink(std::make_shared<engine::FileSink>(demo.log_path));
  // Sinks are registered with the log itself, not with this call, so each return path has to run
  // this. A file_sink of 0 means no log file was asked for.
  const auto drop_sinks = [&] {
    engine::Log::remove_sink(out);
    if (file_sink) engine::Log::remove_sink(file_sink);
  };
  const bool recording = !demo.record_path.empty();
  // A copy, so the clock and ad record changes below do not reach the options that the fallback
  // demo receives.
  ProgramOptions po = demo.program;
  // A replay's UTC clock moves with the engine's real clock; so must the recorded session's.
  if (recording) po.simulated_utc = true;
  std::unique_ptr<AdRecordsFile> records;
  if (!demo.ad_records_path.empty()) {
    auto opened = AdRecordsFile::open(demo.ad_records_path);
    if (!opened) {
      std::fprintf(stderr, "truckgame: %s\n", opened.message().c_str());
      drop_sinks();
      return 1;
    }
    records = std::move(opened.value());
    po.record_ads = true;
  }
  auto created = Program::create(po);
  if (!created) {
    std::fprintf(stderr, "truckgame: %s\n", created.message().c_str());
    drop_sinks();
    return 2;
  }
  std::unique_ptr<Program> program = std::move(created).value();
  // Links open in the browser here; the demo and the scenario runner only log them.
  auto opener = std::make_shared<engine::UrlOpener>(
      program->engine().settings().get_string("window.url_opener"));
  // The lambda and the step hook below each hold a share of the opener, which keeps it alive as
  // long as either can run.
  program->engine().app().set_url_opener([opener](const std::string& url) {
    // A failure has its log line; the game has nothing to do about it.
    static_cast<void>(opener->open(url));
  });
  program->engine().add_step_hook([opener] { opener->reap(); });
  // Has to come before the recorder starts, which writes the simulator's consent state into the
  // file's opening lines.
  ask_consent_on_first_run(*program);
  std::unique_ptr<SessionRecorder> recorder;
  if (recording) {
    RecordOptions ro;
    ro.path = demo.record_path;
    ro.made_by = "truckgame play";
    ro.config_path = demo.program.config_path;
    auto started = SessionRecorder::start(*program, ro);
    if (!started) {
      std::fprintf(stderr, "truckgame: %s\n", started.message().c_str());
      // The program goes before the sinks, so what it logs while closing still reaches them.
      program.reset();
      drop_sinks();
      return 1;
    }
    recorder = std::move(*started);
  }
  program->boot();
  // The inspector's faults go through the scenario interpreter, over this very program.
  RunnerOptions faults_options;
  faults_options.echo_log = false;
  faults_options.summary = false;
  ScenarioSession faults("inspector", faults_options, *program);
  render::FrontendOptions front_options;
  front_options.fullscreen = options.fullscreen;
  front_options.vsync = options.frame_cap;
  front_options.inspector = demo.inspector;
  front_options.run_command = [&](const std::vector<std::string>& command) -> engine::Status {
    auto text = command_line(command);
    if (!text) return text.error();
    // Written before it runs, so anything the command sets off is recorded after it.
    if (recorder) recorder->inspector(command);
    return faults.run_line("inspector " + *text, 0);
  };
  if (recorder) front_options.on_app_pause = [&](bool paused) { recorder->app_paused(paused); };
  auto opened = render::Frontend::create(program->engine(), program->sdk(), front_options);
  if (!opened) {
    // The recorder's destructor finishes the file through the program, so it goes first. The
    // records file is let go before run_demo, which opens the same path.
    recorder.reset();
    program.reset();
    drop_sinks();
    records.reset();  // the demo writes the records in its place
    std::printf("truckgame: cannot open the window (%s); running the headless demo instead\n",
                opened.message().c_str());
    return run_demo(demo);
  }
  std::unique_ptr<render::Frontend> front = std::move(opened).value();
  // A frame of a replay is 1/60 s: a recorded window runs on that same step.
  const render::WindowRun run = render::run_window(
      *front, {.seconds = demo.seconds, .frame_cap = options.frame_cap, .fixed_step = recording});
  engine::Status recorded;
  // Has to run while the program lives: the closing expectations are read from its engine and
  // simulator.
  if (recorder) recorded = recorder->finish();
  char line[128];
  std::snprintf(line, sizeof line, "window: %ld frames in %.1f s (%.1f fps)", run.frames,
                run.seconds, run.seconds > 0 ? static_cast<double>(run.frames) / run.seconds : 0.0);
  engine::Log::info(line);
  front.reset();
  engine::Status saved;
  if (records) {
    // The ad recorder belongs to the program, so its snapshot is taken before the reset below. A
    // failed append skips the close and keeps its own error.
    saved = records->append(program->ad_recorder()->snapshot());
    if (saved) saved = records->close();
  }
  recorder.reset();
  program.reset();
  drop_sinks();
  if (!saved) {
    std::fprintf(stderr, "truckgame: %s\n", saved.message().c_str());
    return 1;
  }
  if (!recorded.ok()) {
    std::fprintf(stderr, "truckgame: %s\n", recorded.message().c_str());
    return 1;
  }
  if (recording)
    std::printf("truckgame: the session is recorded in %s\n", demo.record_path.c_str());
  return 0;
}
#else
int run_play(const PlayOptions& options) {
  std::printf("truckgame: this build has no window; running the headless demo instead\n");
  return run_demo(options.demo);
}
#endif

}  // namespace app
