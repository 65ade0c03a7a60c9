#include "app/play.h"

#include <cstdio>

#include "engine/log.h"

#ifdef TG_HAVE_RENDER
#include "render/window.h"
#endif

namespace app {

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
  auto program = Program::create(demo.program, &error);
  if (!program) {
    std::fprintf(stderr, "truckgame: %s\n", error.c_str());
    drop_sinks();
    return 1;
  }
  program->boot();
  render::FrontendOptions front_options;
  front_options.fullscreen = options.fullscreen;
  front_options.vsync = options.frame_cap;
  auto front = render::Frontend::create(program->engine(), program->sdk(), front_options, &error);
  if (!front) {
    program.reset();
    drop_sinks();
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
  program.reset();
  drop_sinks();
  return 0;
}
#else
int run_play(const PlayOptions& options) {
  std::printf("truckgame: this build has no window; running the headless demo instead\n");
  return run_demo(options.demo);
}
#endif

}  // namespace app
