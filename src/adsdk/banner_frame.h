#pragma once
// Where a banner of a size sits on the device's screen at one of the SDK's positions, in screen
// pixels. The window stretches the device's screen to its own size; the layout checks use the
// screen as it is.
#include "adsdk/ad_position.h"
#include "adsdk/ad_size.h"

namespace adsdk {

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
};

ScreenRect banner_frame(const AdSize& size, AdPosition position, ScreenSize screen);

}  // namespace adsdk
