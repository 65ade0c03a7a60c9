#pragma once
// Stands in for the ad layer behind the game's seam while it lives, and records every call the
// game makes through it, each with the game time it came at.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/game_ads.h"
#include "engine/time.h"

namespace testing_support {

// The recorder's words for the calls: the seam's own operation names.
inline const std::string kShowSmallBanner = "show_small_banner";
inline const std::string kShowLargeBanner = "show_large_banner";
inline const std::string kHideLargeBanner = "hide_large_banner";
inline const std::string kShowInterstitial = "show_interstitial";
inline const std::string kLevelPause = "level_pause";
inline const std::string kShowAppOpen = "show_app_open";

struct AdCall {
  std::string what;
  engine::Ticks game_time;
  bool operator==(const AdCall&) const = default;
};

class AdRecorder final : public game_ads::GameAds {
 public:
  // `clock` stamps each call (the game time of the engine under test).
  explicit AdRecorder(std::function<engine::Ticks()> clock)
      : clock_(std::move(clock)), seam_(*this) {}

  void show_small_banner() override { record(kShowSmallBanner); }
  void show_large_banner() override { record(kShowLargeBanner); }
  void hide_large_banner() override { record(kHideLargeBanner); }
  void show_interstitial() override { record(kShowInterstitial); }
  void level_pause() override { record(kLevelPause); }
  bool show_app_open() override {
    record(kShowAppOpen);
    return true;
  }

  std::vector<AdCall> calls;

  // The calls' words, from the `from`th call on.
  std::vector<std::string> whats(std::size_t from = 0) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < calls.size(); ++i) out.push_back(calls[i].what);
    return out;
  }

 private:
  void record(const std::string& what) { calls.push_back({what, clock_ ? clock_() : 0}); }

  std::function<engine::Ticks()> clock_;
  game_ads::Replacement seam_;
};

}  // namespace testing_support
