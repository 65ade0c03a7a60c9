#pragma once
// `truckgame play`: the game in a window. Without a display, or when the window cannot be opened,
// it says so in one line and runs the headless demo instead.
#include "app/demo.h"

namespace app {

struct PlayOptions {
  DemoOptions demo;  // the program, the log, --seconds; and the demo to fall back on
  bool fullscreen = false;
  // Off: frames as fast as the machine draws them, not paced to the display.
  bool frame_cap = true;
};

int run_play(const PlayOptions& options);

// Before the boot of `play`: on a fresh store (no "First" yet), and when the settings say so, the
// simulator's consent module reports consent as required, so the player meets the consent form.
// True when it did.
bool ask_consent_on_first_run(Program& program);

}  // namespace app
