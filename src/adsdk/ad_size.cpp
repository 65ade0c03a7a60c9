/*
 * Computes the adaptive banner size from the screen and names the size kinds.
 */
#include "adsdk/ad_size.h"

#include <algorithm>
#include <cmath>

namespace adsdk {
namespace {

constexpr double kAdaptiveHeightShare = 0.15;
constexpr int kAdaptiveMinHeight = 50;
constexpr int kAdaptiveMaxHeight = 90;

}  // namespace

AdSize AdSize::anchored_adaptive(ScreenSize screen, int width) {
  const int w = (width <= 0 || width > screen.width) ? screen.width : width;
  // Rounded first, then clamped: a 720 pixel high screen gives 108, cut to 90; 400 gives 60; 320
  // gives 48, raised to 50.
  const int h = static_cast<int>(std::lround(screen.height * kAdaptiveHeightShare));
  return {w, std::clamp(h, kAdaptiveMinHeight, kAdaptiveMaxHeight), AdSizeKind::kAnchoredAdaptive};
}

std::string_view to_string(AdSizeKind kind) {
  switch (kind) {
    case AdSizeKind::kBanner:
      return "banner";
    case AdSizeKind::kMediumRectangle:
      return "medium-rectangle";
    case AdSizeKind::kAnchoredAdaptive:
      return "anchored-adaptive";
  }
  return "unknown";
}

}  // namespace adsdk
