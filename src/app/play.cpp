#include "app/play.h"

#include <cstdio>

#include "engine/log.h"

#ifdef TG_HAVE_RENDER
#include "render/window.h"
#endif

namespace app {

#ifdef TG_HAVE_RENDER
int run_play(const DemoOptions& options) {
  auto out = engine::Log::add_sink(std::make_shared<engine::StreamSink>(stdout));
  int file_sink = 0;
  if (!options.log_path.empty())
    file_sink = engine::Log::add_sink(std::make_shared<engine::FileSink>(options.log_path));
  const auto drop_sinks = [&] {
    engine::Log::remove_sink(out);
    if (file_sink) engine::Log::remove_sink(file_sink);
  };
  std::string error;
  auto program = Program::create(options.program, &error);
  if (!program) {
    std::fprintf(stderr, "truckgame: %s\n", error.c_str());
    drop_sinks();
    return 1;
  }
  program->boot();
  render::FrontendOptions front;
  const int rc = render::run_window(program->engine(), program->sdk(), front, &error, options.seconds);
  program.reset();
  drop_sinks();
  if (rc != 0) {
    std::printf("truckgame: cannot open the window (%s); running the headless demo instead\n", error.c_str());
    return run_demo(options);
  }
  return 0;
}
#else
int run_play(const DemoOptions& options) {
  std::printf("truckgame: this build has no window; running the headless demo instead\n");
  return run_demo(options);
}
#endif

}  // namespace app
