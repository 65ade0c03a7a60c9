/*
 * Converts banner positions to names and parses names or single digits back to positions.
 */
#include "adsdk/ad_position.h"

#include <array>
#include <utility>

namespace adsdk {
namespace {

constexpr std::array<std::pair<AdPosition, std::string_view>, 7> kNames{{
    {AdPosition::kTop, "top"},
    {AdPosition::kBottom, "bottom"},
    {AdPosition::kTopLeft, "top-left"},
    {AdPosition::kTopRight, "top-right"},
    {AdPosition::kBottomLeft, "bottom-left"},
    {AdPosition::kBottomRight, "bottom-right"},
    {AdPosition::kCenter, "centre"},
}};

}  // namespace

std::string_view to_string(AdPosition position) {
  for (const auto& [value, name] : kNames) {
    if (value == position) return name;
  }
  return "unknown";
}

std::optional<AdPosition> parse_ad_position(std::string_view text) {
  for (const auto& [value, name] : kNames) {
    if (name == text) return value;
  }
  // The table holds only "centre", so this spelling is accepted as input but never printed.
  if (text == "center") return AdPosition::kCenter;
  // The digit is the enum's own value: "4" gives kBottomLeft. "7" is out of range and "10" is too
  // long, so both fail.
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '6') {
    return static_cast<AdPosition>(text[0] - '0');
  }
  return std::nullopt;
}

}  // namespace adsdk
