#include "render/ad_layout.h"

#include <algorithm>

namespace render {

PixelRect banner_rect(const adsdk::AdSize& size, adsdk::AdPosition position, adsdk::ScreenSize screen,
                      int window_w, int window_h) {
  const float sx = static_cast<float>(window_w) / static_cast<float>(std::max(screen.width, 1));
  const float sy = static_cast<float>(window_h) / static_cast<float>(std::max(screen.height, 1));
  const float w = static_cast<float>(size.width) * sx, h = static_cast<float>(size.height) * sy;
  const float right = static_cast<float>(window_w) - w, bottom = static_cast<float>(window_h) - h;
  const float mid_x = right / 2, mid_y = bottom / 2;
  using P = adsdk::AdPosition;
  switch (position) {
    case P::kTop: return {mid_x, 0, w, h};
    case P::kBottom: return {mid_x, bottom, w, h};
    case P::kTopLeft: return {0, 0, w, h};
    case P::kTopRight: return {right, 0, w, h};
    case P::kBottomLeft: return {0, bottom, w, h};
    case P::kBottomRight: return {right, bottom, w, h};
    case P::kCenter: return {mid_x, mid_y, w, h};
  }
  return {mid_x, 0, w, h};
}

}  // namespace render
