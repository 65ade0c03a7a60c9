/*
 * Serves the SDK calls that need no ad object, by passing them on to the simulator's schedule,
 * post queue and screen. Initialization completes after the latency, while a posted action skips
 * it.
 */
#include "adsdk/mobile_ads.h"

#include "adsdk/internal.h"
#include "adsdk/simulator.h"

namespace adsdk {

void MobileAds::initialize(Simulator& sdk,
                           std::function<void(const InitializationStatus&)> on_complete) {
  sdk.assert_main_thread();
  ++sdk.initialize_calls_;
  // The adapter list is copied at the call, so adapters configured during the latency show up only
  // in a later initialization.
  sdk.schedule(
      [link = sdk.link_, adapters = sdk.adapters(), cb = std::move(on_complete)](Host& host) {
        InitializationStatus status(adapters);
        host.post_to_main([link, status = std::move(status), cb] {
          if (link->sim) detail::fire(cb, status);
        });
      });
}

void MobileAds::run_on_main_thread(Simulator& sdk, std::function<void()> action) {
  sdk.post(std::move(action));
}

AdSize MobileAds::current_orientation_anchored_adaptive_banner(const Simulator& sdk, int width) {
  return AdSize::anchored_adaptive(sdk.screen(), width);
}

}  // namespace adsdk
