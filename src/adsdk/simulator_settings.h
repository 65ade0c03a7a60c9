#pragma once
// The simulator's behaviour switches. Each can also be changed at run time through Simulator.
#include <optional>
#include <string>
#include <string_view>

#include "adsdk/ad_size.h"
#include "adsdk/reward.h"
#include "adsdk/thread_mode.h"

namespace adsdk {

// On close of a full-screen ad: the closed callback before the app resumes, as on a phone, or the
// other way round.
enum class CloseOrder { kClosedFirst, kResumeFirst };
std::string_view to_string(CloseOrder order);  // "closed-first", "resume-first"
std::optional<CloseOrder> parse_close_order(std::string_view text);

// The consent module's steps that can be told to fail.
enum class ConsentStep { kUpdate, kLoad, kShow };
std::optional<ConsentStep> parse_consent_step(std::string_view text);  // "update", "load", "show"

inline constexpr std::string_view kDefaultBannerFaultText = "Banner view is not attached.";

struct SimulatorSettings {
  // Real seconds from a request (load, initialise, consent update, form load) to its completion.
  double latency_seconds = 0.5;
  ThreadMode thread_mode = default_thread_mode();
  bool pause_app_on_show = true;
  CloseOrder close_order = CloseOrder::kClosedFirst;
  ScreenSize screen;
  Reward reward;
};

}  // namespace adsdk
