/*
 * Maps ad formats and full-screen layer values to their names, parses layer names back, and turns
 * a format into the layer value it occupies.
 */
#include "adsdk/ad_format.h"

#include <array>
#include <utility>

namespace adsdk {
namespace {

// One table serves both printing and parsing, so the two directions cannot drift apart. A new
// Onscreen value needs a row here and a larger array size.
constexpr std::array<std::pair<Onscreen, std::string_view>, 6> kOnscreenNames{{
    {Onscreen::kNone, "none"},
    {Onscreen::kInterstitial, "interstitial"},
    {Onscreen::kRewarded, "rewarded"},
    {Onscreen::kRewardedInterstitial, "rewardedinterstitial"},
    {Onscreen::kAppOpen, "appopen"},
    {Onscreen::kConsent, "consent"},
}};

}  // namespace

std::string_view to_string(AdFormat format) {
  switch (format) {
    case AdFormat::kBanner:
      return "banner";
    case AdFormat::kInterstitial:
      return "interstitial";
    case AdFormat::kRewarded:
      return "rewarded";
    case AdFormat::kRewardedInterstitial:
      return "rewardedinterstitial";
    case AdFormat::kAppOpen:
      return "appopen";
  }
  // Reached only by a value outside the enumerators.
  return "unknown";
}

std::string_view to_string(Onscreen onscreen) {
  for (const auto& [value, name] : kOnscreenNames) {
    if (value == onscreen) return name;
  }
  return "unknown";
}

// The match is exact and case-sensitive: "appopen" parses, "AppOpen" gives nullopt.
std::optional<Onscreen> parse_onscreen(std::string_view text) {
  for (const auto& [value, name] : kOnscreenNames) {
    if (name == text) return value;
  }
  return std::nullopt;
}

Onscreen onscreen_of(AdFormat format) {
  switch (format) {
    case AdFormat::kInterstitial:
      return Onscreen::kInterstitial;
    case AdFormat::kRewarded:
      return Onscreen::kRewarded;
    case AdFormat::kRewardedInterstitial:
      return Onscreen::kRewardedInterstitial;
    case AdFormat::kAppOpen:
      return Onscreen::kAppOpen;
    // A banner never takes the full-screen layer, so it leaves the switch for kNone.
    case AdFormat::kBanner:
      break;
  }
  return Onscreen::kNone;
}

}  // namespace adsdk
