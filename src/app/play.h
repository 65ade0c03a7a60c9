#pragma once
// `truckgame play`: the game in a window. Without a display, or when the window cannot be opened,
// it says so in one line and runs the headless demo instead.
#include "app/demo.h"

namespace app {

int run_play(const DemoOptions& options);

}  // namespace app
