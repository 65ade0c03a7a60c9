/*
 * Maps a banner's frame from simulated-screen pixels to window pixels, scaling each axis
 * separately.
 */
#include "render/ad_layout.h"

#include <algorithm>

#include "adsdk/banner_frame.h"

namespace render {

PixelRect banner_rect(const adsdk::AdSize& size, adsdk::AdPosition position,
                      adsdk::ScreenSize screen, int window_w, int window_h) {
  // A 1080-wide screen in a 540-wide window gives 0.5; the minimum of 1 prevents division by zero.
  const float sx = static_cast<float>(window_w) / static_cast<float>(std::max(screen.width, 1));
  const float sy = static_cast<float>(window_h) / static_cast<float>(std::max(screen.height, 1));
  const adsdk::ScreenRect f = adsdk::banner_frame(size, position, screen);
  return {f.x * sx, f.y * sy, f.w * sx, f.h * sy};
}

}  // namespace render
