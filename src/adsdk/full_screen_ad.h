#pragma once
// Full-screen ads: interstitial, rewarded, rewarded interstitial and app-open. An ad comes only
// from its format's load(); it can be shown once (can_show() is false for ever after its first
// show() or destroy()). While on screen it stays until the user acts on it (see Simulator).
//
// Events are set on the main thread and delivered through Host::post_to_main. A delivered event
// keeps its ad alive until it has run, so an ad the ad layer has dropped still gets the callbacks
// of what the user does with it on screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "adsdk/ad_error.h"
#include "adsdk/ad_format.h"
#include "adsdk/ad_request.h"
#include "adsdk/ad_value.h"
#include "adsdk/link.h"
#include "adsdk/response_info.h"
#include "adsdk/reward.h"

namespace adsdk {

class Simulator;

namespace detail {
// What the SDK gives a new ad; only the SDK makes one.
struct AdInit {
  std::shared_ptr<Link> link;
  std::string unit;
  ResponseInfo response;
};
}  // namespace detail

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  using RewardCallback = std::function<void(const Reward&)>;

  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  AdFormat format() const { return format_; }
  const std::string& unit_id() const { return unit_; }
  const ResponseInfo& response_info() const { return response_; }
  bool can_show() const;
  bool destroyed() const { return state_ == State::kDestroyed; }
  // The load request that brought this ad.
  std::uint64_t request() const;
  // Releases the ad; it is never showable again. An ad already on screen stays there.
  void destroy();

  std::function<void()> on_impression;
  std::function<void()> on_clicked;
  std::function<void()> on_opened;  // full-screen content opened
  std::function<void()> on_closed;  // full-screen content closed
  std::function<void(const AdError&)> on_failed_to_open;
  std::function<void(const AdValue&)> on_paid;

 protected:
  using Completion = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<LoadAdError>)>;
  using Factory = std::shared_ptr<FullScreenAd> (*)(detail::AdInit);

  FullScreenAd(AdFormat format, detail::AdInit init)
      : format_(format),
        unit_(std::move(init.unit)),
        response_(std::move(init.response)),
        link_(std::move(init.link)) {}

  // Records the request; after the latency `done` is posted with the ad (made by `make`, on the
  // worker thread in worker mode) or the error, as the fill script says.
  static void start_load(Simulator& sdk, AdFormat format, std::string unit_id, Factory make,
                         Completion done);
  void show_impl(RewardCallback on_reward);

 private:
  friend class Simulator;
  enum class State { kReady, kUsed, kDestroyed };

  AdFormat format_;
  std::string unit_;
  ResponseInfo response_;
  std::shared_ptr<detail::Link> link_;
  State state_ = State::kReady;
};

// One class per format; the rewarded kinds show with a callback for the earned reward.
template <AdFormat kFormat>
class FullScreenAdOf final : public FullScreenAd {
 public:
  static constexpr bool kRewarded =
      kFormat == AdFormat::kRewarded || kFormat == AdFormat::kRewardedInterstitial;
  using LoadCallback =
      std::function<void(std::shared_ptr<FullScreenAdOf>, std::optional<LoadAdError>)>;

  // Completes after the simulator's latency with an ad, or with none and an error (or, under
  // fault injection, with neither, or twice).
  static void load(Simulator& sdk, std::string unit_id, const AdRequest& /*request*/,
                   LoadCallback on_loaded) {
    start_load(sdk, kFormat, std::move(unit_id), &make,
               [cb = std::move(on_loaded)](std::shared_ptr<FullScreenAd> ad,
                                           std::optional<LoadAdError> error) {
                 if (cb)
                   cb(std::static_pointer_cast<FullScreenAdOf>(std::move(ad)), std::move(error));
               });
  }

  explicit FullScreenAdOf(detail::AdInit init) : FullScreenAd(kFormat, std::move(init)) {}

  void show() requires(!kRewarded) { show_impl(nullptr); }
  void show(RewardCallback on_earned) requires kRewarded { show_impl(std::move(on_earned)); }

 private:
  static std::shared_ptr<FullScreenAd> make(detail::AdInit init) {
    return std::make_shared<FullScreenAdOf>(std::move(init));
  }
};

using InterstitialAd = FullScreenAdOf<AdFormat::kInterstitial>;
using RewardedAd = FullScreenAdOf<AdFormat::kRewarded>;
using RewardedInterstitialAd = FullScreenAdOf<AdFormat::kRewardedInterstitial>;
using AppOpenAd = FullScreenAdOf<AdFormat::kAppOpen>;

}  // namespace adsdk
