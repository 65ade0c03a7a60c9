/*
 * Turns a banner's size and position into a rectangle on the screen, with the origin at the top
 * left and y growing downwards.
 */
#include "adsdk/banner_frame.h"

namespace adsdk {

ScreenRect banner_frame(const AdSize& size, AdPosition position, ScreenSize screen) {
  const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
  // Largest offsets that keep the banner on screen: for 320x50 on 1280x720, right is 960, bottom
  // 670 and mid_x 480.
  const float right = static_cast<float>(screen.width) - w;
  const float bottom = static_cast<float>(screen.height) - h;
  const float mid_x = right / 2, mid_y = bottom / 2;
  using P = AdPosition;
  switch (position) {
    case P::kTop:
      return {mid_x, 0, w, h};
    case P::kBottom:
      return {mid_x, bottom, w, h};
    case P::kTopLeft:
      return {0, 0, w, h};
    case P::kTopRight:
      return {right, 0, w, h};
    case P::kBottomLeft:
      return {0, bottom, w, h};
    case P::kBottomRight:
      return {right, bottom, w, h};
    case P::kCenter:
      return {mid_x, mid_y, w, h};
  }
  // A value outside the enumerators is placed like kTop.
  return {mid_x, 0, w, h};
}

}  // namespace adsdk
