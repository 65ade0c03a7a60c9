#pragma once
// The game in a window until the player closes it or the game quits. The program must have been
// booted; the window runs frames with real time between them, paced to the display (see
// frame_pacer.h) unless the cap is off.
#include "render/frame_pacer.h"
#include "render/frontend.h"

namespace render {

struct WindowLoopOptions {
  // > 0: the window closes by itself after this much real time.
  double seconds = 0;
  // Off: frames as fast as the machine draws them (the benchmark's baseline).
  bool frame_cap = true;
  // Every frame counts as exactly 1/60 s of real time, and frames come no faster than that (a
  // recorded session runs on the step its replay runs on).
  bool fixed_step = false;
};

struct WindowRun {
  long frames = 0;
  double seconds = 0;                     // real time the loop ran
  PaceMode pacing = PaceMode::kUncapped;  // how the frames were paced at the end
};

WindowRun run_window(Frontend& front, const WindowLoopOptions& options);

}  // namespace render
