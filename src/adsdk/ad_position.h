#pragma once
// Where a banner sits on the screen. The numeric values are the SDK's own and are part of the
// contract: the ad layer and the scenario language both use them.
#include <optional>
#include <string_view>

namespace adsdk {

enum class AdPosition : int {
  kTop = 0,
  kBottom = 1,
  kTopLeft = 2,
  kTopRight = 3,
  kBottomLeft = 4,
  kBottomRight = 5,
  kCenter = 6,
};

// "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right", "centre".
std::string_view to_string(AdPosition position);

// Accepts the names above ("center" too) and the numbers "0" to "6"; anything else is nullopt.
std::optional<AdPosition> parse_ad_position(std::string_view text);

}  // namespace adsdk
