#include "app/play.h"

#include <cstdio>

#include "app/ad_records.h"
#include "engine/log.h"
#include "engine/url_opener.h"
#include "state/keys.h"

#ifdef TG_HAVE_RENDER
#include "render/window.h"
#endif

namespace app {

bool ask_consent_on_first_run(Program& program) {
  engine::Engine& e = program.engine();
  if (!e.settings().get_bool("simulator.consent_required_on_first_play") ||
      e.prefs().has(keys::kFirst))
    return false;
  program.sdk().set_consent_required(true);
  return true;
}

#ifdef TG_HAVE_RENDER
int run_play(const PlayOptions& options) {
  const DemoOptions& demo = options.demo;
  auto out = engine::Log::add_sink(std::make_shared<engine::StreamSink>(stdout));
  int file_sink = 0;
  if (!demo.log_path.empty())
    file_sink = engine::Log::add_sink(std::make_shared<engine::FileSink>(demo.log_path));
  const auto drop_sinks = [&] {
    engine::Log::remove_sink(out);
    if (file_sink) engine::Log::remove_sink(file_sink);
  };
  std::string error;
  std::unique_ptr<AdRecordsFile> records;
  ProgramOptions program_options = demo.program;
  if (!demo.ad_records_path.empty()) {
    auto opened = AdRecordsFile::open(demo.ad_records_path);
    if (!opened) {
      std::fprintf(stderr, "truckgame: %s\n", opened.message().c_str());
      drop_sinks();
      return 1;
    }
    records = std::move(opened.value());
    program_options.record_ads = true;
  }
  auto program = Program::create(program_options, &error);
  if (!program) {
    std::fprintf(stderr, "truckgame: %s\n", error.c_str());
    drop_sinks();
    return 2;
  }
  // Links open in the browser here; the demo and the scenario runner only log them.
  auto opener = std::make_shared<engine::UrlOpener>(
      program->engine().settings().get_string("window.url_opener"));
  program->engine().app().set_url_opener([opener](const std::string& url) {
    // A failure has its log line; the game has nothing to do about it.
    static_cast<void>(opener->open(url));
  });
  program->engine().add_step_hook([opener] { opener->reap(); });
  ask_consent_on_first_run(*program);
  program->boot();
  render::FrontendOptions front_options;
  front_options.fullscreen = options.fullscreen;
  front_options.vsync = options.frame_cap;
  auto front = render::Frontend::create(program->engine(), program->sdk(), front_options, &error);
  if (!front) {
    program.reset();
    drop_sinks();
    records.reset();  // the demo writes the records in its place
    std::printf("truckgame: cannot open the window (%s); running the headless demo instead\n",
                error.c_str());
    return run_demo(demo);
  }
  const render::WindowRun run =
      render::run_window(*front, {.seconds = demo.seconds, .frame_cap = options.frame_cap});
  char line[128];
  std::snprintf(line, sizeof line, "window: %ld frames in %.1f s (%.1f fps)", run.frames,
                run.seconds, run.seconds > 0 ? static_cast<double>(run.frames) / run.seconds : 0.0);
  engine::Log::info(line);
  front.reset();
  engine::Status saved;
  if (records) {
    saved = records->append(program->ad_recorder()->snapshot());
    if (saved) saved = records->close();
  }
  program.reset();
  drop_sinks();
  if (!saved) {
    std::fprintf(stderr, "truckgame: %s\n", saved.message().c_str());
    return 1;
  }
  return 0;
}
#else
int run_play(const PlayOptions& options) {
  std::printf("truckgame: this build has no window; running the headless demo instead\n");
  return run_demo(options.demo);
}
#endif

}  // namespace app
