#pragma once
// Faults planted on purpose, to show that the chaos invariants catch real mistakes. Each hook in
// the game code is one line naming its fault. Only the planted-fault test program is compiled
// with TG_PLANTED_FAULTS; in every other build a TG_PLANT statement is nothing at all and a
// TG_PLANTED condition is the constant false, so the shipped program holds none of them. In the
// test program the environment variable TRUCKGAME_PLANTED_FAULT names the one fault switched on.
#ifdef TG_PLANTED_FAULTS
#include <array>
#include <cstdlib>
#include <string_view>

namespace engine {

enum class PlantedFault {
  kFinishPaysTwice,       // the level's finish credits its coins twice
  kMissionCheckDropped,   // the finish's write of the next unlocked level is lost
  kInterstitialRestarts,  // the interstitial waterfall starts again after its Low tier failed
  kAppOpenAfterOwnAd,     // the return from the game's own full-screen ad shows an app-open ad
  kRewardTwice,           // a rewarded show calls the reward callback twice
};

inline constexpr std::array<std::string_view, 5> kPlantedFaultNames = {
    "finish-pays-twice", "missioncheck-dropped", "interstitial-restarts", "appopen-after-own-ad",
    "reward-twice"};

inline bool planted_fault_on(PlantedFault fault) {
  const char* on = std::getenv("TRUCKGAME_PLANTED_FAULT");
  return on != nullptr && kPlantedFaultNames[static_cast<std::size_t>(fault)] == on;
}

}  // namespace engine

#define TG_PLANTED(fault) (::engine::planted_fault_on(::engine::PlantedFault::fault))
#define TG_PLANT(fault, statement) \
  do {                             \
    if (TG_PLANTED(fault)) {       \
      statement;                   \
    }                              \
  } while (0)
#else
#define TG_PLANTED(fault) false
#define TG_PLANT(fault, statement) \
  do {                             \
  } while (0)
#endif
