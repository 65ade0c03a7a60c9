#pragma once
// The kinds of ad the SDK serves, and what the player sees in the full-screen layer.
#include <optional>
#include <string_view>

namespace adsdk {

enum class AdFormat { kBanner, kInterstitial, kRewarded, kRewardedInterstitial, kAppOpen };

// "banner", "interstitial", "rewarded", "rewardedinterstitial", "appopen".
std::string_view to_string(AdFormat format);

// The full-screen layer holds at most one thing: an ad of one of the full-screen formats or the
// consent form.
enum class Onscreen { kNone, kInterstitial, kRewarded, kRewardedInterstitial, kAppOpen, kConsent };

// "none", "interstitial", "rewarded", "rewardedinterstitial", "appopen", "consent".
std::string_view to_string(Onscreen onscreen);
std::optional<Onscreen> parse_onscreen(std::string_view text);

// The layer value for a full-screen ad format; kNone for banners.
Onscreen onscreen_of(AdFormat format);

}  // namespace adsdk
