#pragma once
// Banner sizes in screen pixels of the simulated device.
#include <string_view>

namespace adsdk {

struct ScreenSize {
  int width = 1280;
  int height = 720;
  bool landscape() const { return width > height; }
  bool operator==(const ScreenSize&) const = default;
};

enum class AdSizeKind { kBanner, kMediumRectangle, kAnchoredAdaptive };

struct AdSize {
  // Asks an adaptive size for the whole screen width.
  static constexpr int kFullWidth = -1;

  int width = 320;
  int height = 50;
  AdSizeKind kind = AdSizeKind::kBanner;

  static constexpr AdSize banner() { return {320, 50, AdSizeKind::kBanner}; }
  static constexpr AdSize medium_rectangle() { return {300, 250, AdSizeKind::kMediumRectangle}; }
  // The anchored adaptive banner for the screen's current orientation: `width` pixels wide (the
  // screen's width for kFullWidth, any width <= 0, or one wider than the screen), and 15% of the
  // screen's height tall, kept within 50..90 so it reads as a banner in both orientations.
  static AdSize anchored_adaptive(ScreenSize screen, int width = kFullWidth);

  bool operator==(const AdSize&) const = default;
};

// "banner", "medium-rectangle", "anchored-adaptive".
std::string_view to_string(AdSizeKind kind);

}  // namespace adsdk
