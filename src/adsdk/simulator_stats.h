#pragma once
// What the simulator saw of each ad unit, and what the user did: the inspector reads the counts,
// a session recorder listens to the actions. The SDK knows ad units, not the ad layer's tiers, so
// everything is counted per format and unit.
#include <compare>
#include <cstdint>
#include <map>
#include <string>

#include "adsdk/ad_format.h"
#include "adsdk/ad_value.h"

namespace adsdk {

struct UnitKey {
  AdFormat format = AdFormat::kBanner;
  std::string unit;
  auto operator<=>(const UnitKey&) const = default;
};

struct UnitStats {
  int requests = 0;
  // Answers delivered so far (a request still in flight has none yet); a duplicated completion
  // counts as one fill.
  int fills = 0;
  int no_fills = 0;        // "No fill." and network errors
  int empties = 0;         // neither an ad nor an error
  std::string last_error;  // the text of the last failed answer, empty before any
  int shows = 0;           // full-screen shows that opened
  int show_failures = 0;   // full-screen shows that failed to open
  int impressions = 0, clicks = 0, rewards = 0;
  std::map<std::string, std::int64_t> paid_micros;  // by currency code
};

// A user's act on what the simulator shows; `unit` names the banners' unit, `value` the paid
// event's revenue, `banner` a single banner view.
enum class UserActionKind {
  kClose,
  kClick,
  kReward,
  kImpression,
  kPaid,
  kBannerClick,
  kBannerReturn,
  kBannerImpression,
  kBannerViewImpression,  // one banner view, by its id
  kBannerPaid,
  kConsentAccept,
  kConsentDismiss,
  kConsentDecline,
};

struct UserAction {
  UserActionKind kind = UserActionKind::kClose;
  std::string unit;
  AdValue value;
  std::uint64_t banner = 0;  // kBannerViewImpression: the view's id
};

}  // namespace adsdk
