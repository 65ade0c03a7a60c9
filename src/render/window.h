#pragma once
// The game in a window until the player closes it or the game quits. The program must have been
// booted; the window runs frames at the display's rate with real time between them.
#include <string>

#include "render/frontend.h"

namespace render {

// Exit code: 0 closed normally, 1 the window could not be opened (the reason in `error`). With
// `seconds` > 0 the window closes by itself after that much real time.
int run_window(engine::Engine& engine, adsdk::Simulator& sdk, const FrontendOptions& options, std::string* error,
               double seconds = 0);

}  // namespace render
