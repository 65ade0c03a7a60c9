#pragma once
// What the simulator recorded: the requests it received and what is on screen. The front end draws
// from these and the scenario runner checks them.
#include <cstdint>
#include <memory>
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
};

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
