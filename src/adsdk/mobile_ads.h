#pragma once
// The SDK's entry points that belong to no ad object.
#include <functional>

#include "adsdk/ad_size.h"
#include "adsdk/initialization_status.h"

namespace adsdk {

class Simulator;

class MobileAds {
 public:
  // Completes after the latency with the adapter map (the simulator's configured entries, or the
  // SDK's own entry, ready, when none are configured). Every call completes.
  static void initialize(Simulator& sdk,
                         std::function<void(const InitializationStatus&)> on_complete);

  // Runs `action` on the main thread at the next frame (through Host::post_to_main).
  static void run_on_main_thread(Simulator& sdk, std::function<void()> action);

  // The anchored adaptive banner size for the simulated screen's current orientation.
  static AdSize current_orientation_anchored_adaptive_banner(const Simulator& sdk,
                                                             int width = AdSize::kFullWidth);
};

}  // namespace adsdk
