#include "app/demo.h"

#include <cstdio>

#include "engine/log.h"

namespace app {

int run_demo(const DemoOptions& options) {
  auto out = engine::Log::add_sink(std::make_shared<engine::StreamSink>(stdout));
  int file_sink = 0;
  if (!options.log_path.empty()) file_sink = engine::Log::add_sink(std::make_shared<engine::FileSink>(options.log_path));
  std::string error;
  auto program = Program::create(options.program, &error);
  if (!program) {
    std::fprintf(stderr, "truckgame: %s\n", error.c_str());
    engine::Log::remove_sink(out);
    if (file_sink) engine::Log::remove_sink(file_sink);
    return 1;
  }
  program->boot();
  const double seconds = options.seconds > 0 ? options.seconds : 10.0;
  const long frames = static_cast<long>(seconds * 60.0);
  engine::Engine& e = program->engine();
  for (long i = 0; i < frames && !e.app().quit_requested(); ++i) e.step(engine::kFrameTicks);
  std::printf("demo: %.1f s simulated, scene %d \"%s\"\n", seconds, e.active_scene_index(),
              e.active_scene_name().c_str());
  program.reset();
  engine::Log::remove_sink(out);
  if (file_sink) engine::Log::remove_sink(file_sink);
  return 0;
}

}  // namespace app
