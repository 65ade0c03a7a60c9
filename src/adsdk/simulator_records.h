#pragma once
// What the simulator recorded: the requests it received and what is on screen. The front end draws
// from these and the scenario runner checks them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "adsdk/ad_format.h"
#include "adsdk/ad_position.h"
#include "adsdk/ad_size.h"

namespace adsdk {

class FullScreenAd;

// How a load request was (or will be) answered; fixed when the request arrives.
enum class LoadOutcome { kFill, kNoFill, kEmpty, kDouble, kNetworkError };
std::string_view to_string(LoadOutcome outcome);  // "fill", "nofill", "empty", "double", "network"

struct LoadRequest {
  std::uint64_t seq = 0;  // 1, 2, ... in arrival order; the response id of a fill is "sim-<seq>"
  std::string unit;
  AdFormat format = AdFormat::kBanner;
  double real_time = 0;
  LoadOutcome outcome = LoadOutcome::kFill;
  double latency = 0;        // real seconds to its completion
  std::uint64_t banner = 0;  // the banner view that asked (banners only)
};

// What happened to the ads after their loads, in order: the reports of the people who run the
// ads are built from these where the game's log says too little.
enum class AdEventKind {
  kResult,      // a load's completion reached the app (`filled`: with an ad)
  kShow,        // the ad went on screen (a banner: shown while holding an ad)
  kShowFailed,  // a full-screen show did not open
  kImpression,
  kClick,
  kReward,
  kPaid,    // `micros` and `currency`
  kClose,   // the ad left the screen
  kReturn,  // the user came back from what a banner click opened
};
std::string_view to_string(AdEventKind kind);  // "result", "show", "showfail", ...
std::optional<AdEventKind> parse_ad_event_kind(std::string_view text);

struct AdEvent {
  double real_time = 0;
  AdEventKind kind = AdEventKind::kResult;
  AdFormat format = AdFormat::kBanner;
  std::string unit;
  std::uint64_t request = 0;  // the load request that brought the ad (0: none)
  std::uint64_t banner = 0;   // the banner view's id (banners only)
  bool filled = false;        // kResult
  std::int64_t micros = 0;    // kPaid
  std::string currency;       // kPaid
  std::string reason;         // kShowFailed: the error's message
};

inline AdEvent ad_event(AdEventKind kind, AdFormat format, std::string unit, std::uint64_t request,
                        std::uint64_t banner = 0) {
  AdEvent e;
  e.kind = kind;
  e.format = format;
  e.unit = std::move(unit);
  e.request = request;
  e.banner = banner;
  return e;
}

struct BannerRecord {
  std::uint64_t id = 0;  // 1, 2, ... in creation order
  std::string unit;
  AdSize size;
  AdPosition position = AdPosition::kTop;
  bool visible = false;  // shown (the view's own flag)
  bool loaded = false;   // holds an ad
  // What the player sees: a shown view with an ad in it.
  bool on_screen() const { return visible && loaded; }
};

struct OnscreenAd {
  AdFormat format = AdFormat::kInterstitial;
  std::string unit;
  std::shared_ptr<const FullScreenAd> ad;
};

}  // namespace adsdk
