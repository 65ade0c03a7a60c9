#include "render/window.h"

#include <SDL.h>

#include <algorithm>

namespace render {

int run_window(engine::Engine& engine, adsdk::Simulator& sdk, const FrontendOptions& options, std::string* error,
               double seconds) {
  std::unique_ptr<Frontend> front = Frontend::create(engine, sdk, options, error);
  if (!front) return 1;
  const double ticks_per_count = static_cast<double>(engine::kTicksPerSecond) /
                                 static_cast<double>(SDL_GetPerformanceFrequency());
  const Uint64 start = SDL_GetPerformanceCounter();
  const auto limit = static_cast<Uint64>(seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
  Uint64 last = start;
  while (!front->quit_requested() && (seconds <= 0 || last - start < limit)) {
    const Uint64 now = SDL_GetPerformanceCounter();
    // A stall (a dragged window, a debugger) counts as a third of a second at most.
    const auto real = std::clamp<engine::Ticks>(static_cast<engine::Ticks>(static_cast<double>(now - last) * ticks_per_count),
                                                1, engine::kTicksPerSecond / 3);
    last = now;
    front->frame(real);
  }
  return 0;
}

}  // namespace render
