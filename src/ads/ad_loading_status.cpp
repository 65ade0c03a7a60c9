/*
 * Converts load statuses to text and back through one table whose index is the enum value.
 */
#include "ads/ad_loading_status.h"

#include <array>

namespace {
constexpr std::array<std::string_view, 4> kNames{"NotLoaded", "Loading", "Loaded", "NoInventory"};
}

std::string_view ad_loading_status_name(AdLoadingStatus s) {
  const auto i = static_cast<std::size_t>(s);
  return i < kNames.size() ? kNames[i] : "?";
}

std::optional<AdLoadingStatus> engine::EnumText<AdLoadingStatus>::from(std::string_view s) {
  // Name or index matches, so "Loaded" and "2" both give Loaded; "4" gives nullopt.
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (s == kNames[i] || s == std::to_string(i)) return static_cast<AdLoadingStatus>(i);
  return std::nullopt;
}
