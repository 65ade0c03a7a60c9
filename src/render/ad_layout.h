#pragma once
// Where the simulator's banners sit in the window. Banner sizes are pixels of the simulated
// device's screen; the window shows that screen stretched to its own size.
#include "adsdk/ad_position.h"
#include "adsdk/ad_size.h"
#include "render/canvas_layout.h"

namespace render {

PixelRect banner_rect(const adsdk::AdSize& size, adsdk::AdPosition position,
                      adsdk::ScreenSize screen, int window_w, int window_h);

}  // namespace render
