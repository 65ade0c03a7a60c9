// `expect invariants`: what must hold after any sequence of player, network and ad-network
// events. The chaos runs check it after every step.
#include <cmath>
#include <set>

#include "ads/mediation_handler.h"
#include "ads/preference_manager.h"
#include "app/scenario_session.h"
#include "state/keys.h"

namespace app {
namespace {

// Every key the game may hold: its own, the ads-off flag the player (or a purchase) sets, and
// the one key the ad layer writes.
bool allowed_key(const std::string& k) {
  static const std::set<std::string, std::less<>> kKeys = {
      std::string(keys::kFirst),       std::string(keys::kSound),       std::string(keys::kControl),
      std::string(keys::kCar),         std::string(keys::kTotalCoins),  std::string(keys::kLevelNumber),
      std::string(keys::kLevel),       std::string(keys::kMissionCheck), std::string(keys::kLevelCount),
      std::string(keys::kFace),        std::string(keys::kPlayerName),  std::string(keys::kDriveSide),
      std::string(keys::kCanShowAppOpen), std::string(PreferenceManager::RemoveAds)};
  if (kKeys.count(k)) return true;
  for (int t = 1; t <= 8; ++t)
    if (k == keys::truck_owned(t)) return true;
  return false;
}

}  // namespace

void ScenarioSession::check_invariants() {
  // Statuses only ever hold their four values.
  for (AdLoadingStatus s : {MediationHandler::iAdStatus, MediationHandler::smallBannerStatus,
                            MediationHandler::smallAdaptiveBannerStatus, MediationHandler::smallSmartBannerStatus,
                            MediationHandler::mediumBannerStatus, MediationHandler::vAdStatus,
                            MediationHandler::rAdStatus, MediationHandler::riAdStatus, MediationHandler::aoAdStatus}) {
    const int v = static_cast<int>(s);
    if (v < 0 || v > 3) fail("statuses within NotLoaded..NoInventory", std::to_string(v));
  }
  // At most one reward callback per reward the user earned.
  long callbacks = 0;
  for (const auto& l : capture_->lines()) callbacks += l.text == "scenario: reward";
  if (callbacks > rewards_earned_)
    fail("at most " + std::to_string(rewards_earned_) + " reward callbacks", std::to_string(callbacks));
  if (!program_) return;
  // No request storm: every request needs a game action or a finished earlier request behind it.
  const double seconds = engine::ticks_to_seconds(engine().time().real_now());
  const double latency = std::max(0.05, program().sdk().latency());
  const long bound = 6 * (actions_ + 1) + static_cast<long>(3.0 * seconds / latency);
  std::map<std::string, long> per_unit;
  for (const auto& r : program().sdk().requests()) ++per_unit[r.unit];
  for (const auto& [unit, n] : per_unit)
    if (n > bound) fail("at most " + std::to_string(bound) + " requests for " + unit, std::to_string(n));
  // The ad layer writes no saved-state key but "canShowAppOpen".
  for (const auto& e : engine().prefs().entries())
    if (!allowed_key(e.key)) fail("only the game's own saved-state keys", "\"" + e.key + "\"");
  // Nothing runs with a time scale or volume outside what the game sets.
  const float ts = engine().time().time_scale();
  if (!(ts >= 0.0f && ts <= 1.0f)) fail("time scale within 0..1", std::to_string(ts));
}

}  // namespace app
