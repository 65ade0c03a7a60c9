/*
 * Runs the window's frame loop: each pass measures the real time since the last one, hands it (or
 * a fixed step) to the frontend, then sleeps for as long as the pacer asks. The pacer's mode is
 * picked once before the loop, but it can drop vsync on the way, so the result reports the mode
 * left at the end. Elapsed time is read from SDL's performance counter.
 */
#include "render/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/log.h"

namespace render {
namespace {

PaceMode first_mode(const Frontend& front, bool frame_cap) {
  if (!frame_cap) return PaceMode::kUncapped;
  return front.vsync_accepted() && !front.offscreen() ? PaceMode::kVsync : PaceMode::kLimiter;
}

std::string describe(const FramePacer& pacer) {
  char line[96];
  if (pacer.mode() == PaceMode::kUncapped) return "uncapped";
  // The temporary std::string gives %s a terminated pointer that lives until the call returns.
  std::snprintf(line, sizeof line, "%s at %.0f Hz", std::string(to_string(pacer.mode())).c_str(),
                pacer.rate_hz());
  return line;
}

}  // namespace

WindowRun run_window(Frontend& front, const WindowLoopOptions& options) {
  const double ticks_per_count = static_cast<double>(engine::kTicksPerSecond) /
                                 static_cast<double>(SDL_GetPerformanceFrequency());
  const double seconds_per_count = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  // A fixed step overrides frame_cap: it takes the limiter at its default rate, whatever the
  // display does.
  FramePacer pacer(options.fixed_step ? PaceMode::kLimiter : first_mode(front, options.frame_cap),
                   options.fixed_step ? FramePacer::kDefaultRateHz : front.display_refresh_hz());
  engine::Log::info("window: frames paced by " + describe(pacer));
  const Uint64 start = SDL_GetPerformanceCounter();
  const auto limit =
      static_cast<Uint64>(options.seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
  Uint64 last = start;
  WindowRun run;
  // `last` is when the latest frame began, so a frame that itself runs past the limit is followed
  // by one more.
  while (!front.quit_requested() && (options.seconds <= 0 || last - start < limit)) {
    const Uint64 now = SDL_GetPerformanceCounter();
    // A stall (a dragged window, a debugger) counts as a third of a second at most.
    const auto real = std::clamp<engine::Ticks>(
        static_cast<engine::Ticks>(static_cast<double>(now - last) * ticks_per_count), 1,
        engine::kTicksPerSecond / 3);
    last = now;
    front.frame(options.fixed_step ? engine::kFrameTicks : real);
    ++run.frames;
    // Read before frame_done, since that call can leave vsync and the log line needs the old mode
    // too.
    const bool was_vsync = pacer.mode() == PaceMode::kVsync;
    const double wait = pacer.frame_done(static_cast<double>(SDL_GetPerformanceCounter() - start) *
                                         seconds_per_count);
    if (was_vsync && pacer.fell_back())
      engine::Log::info("window: vsync does not hold the frame rate; frames paced by " +
                        describe(pacer));
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  run.seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) * seconds_per_count;
  run.pacing = pacer.mode();
  return run;
}

}  // namespace render
