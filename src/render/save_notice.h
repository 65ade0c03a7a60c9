#pragma once
// The one notice the window gives when the game's progress could not be saved: a strip along the
// bottom edge, shown for as long as the store holds changes it could not write (it goes once a
// save succeeds). The store's log line says the same once; the notice is how a player sees it.
#include "engine/status.h"

struct ImDrawList;

namespace render {

struct Fonts;

// Draws nothing while `saved` is a success.
void draw_save_notice(ImDrawList& dl, const Fonts& fonts, int window_w, int window_h,
                      const engine::Status& saved);

}  // namespace render
