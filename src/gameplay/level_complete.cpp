#include "gameplay/level_complete.h"

#include "ads/game_ads.h"
#include "engine/engine.h"
#include "engine/planted_fault.h"
#include "engine/reflect.h"
#include "gameplay/end_of_level.h"
#include "gameplay/payout.h"
#include "gameplay/switch_object.h"
#include "gameplay/time_scales.h"
#include "state/keys.h"
#include "state/scene_ids.h"

namespace {

constexpr std::string_view kFinishTag = "comp";

}  // namespace

void Level_complete::restore_statics() {
  LEVEL_COMPLETE_CLASS_WIDE(TG_CLASS_WIDE_RESTORE)
}

void Level_complete::reflect_static(engine::Reflector& r) {
  LEVEL_COMPLETE_CLASS_WIDE(TG_CLASS_WIDE_REFLECT)
}

void Level_complete::reflect(engine::Reflector& r) {
  r.field("loading", loading);
  r.field("timer", timer);
  r.field("cube", cube);
  r.field("p", p);
  r.field("congragulation", congragulation);
  r.field("Level_complet", Level_complet);
  r.field("Flag", Flag);
  r.op("next", [this] { next(); });
  reflect_static(r);
}

void Level_complete::start() {
  Flag = true;
}

void Level_complete::on_trigger_enter(engine::GameObject& other) {
  if (other.tag() != kFinishTag || !Flag) return;
  Flag = false;
  switch_object(congragulation, true);
  switch_object(timer, false);
  switch_object(cube, false);
  start_routine(Load());
}

void Level_complete::pay_and_advance() {
  // Each key is read where it is used, so every step sees the previous step's write.
  engine::PrefStore& prefs = engine().prefs();
  // The coins are read and written in one transaction: a write in between would be lost.
  const std::int32_t level = prefs.get_int(keys::kLevelNumber);
  prefs.update_int(keys::kTotalCoins,
                   [level](std::int32_t coins) { return coins_after_win(coins, level); });
  if (!TG_PLANTED(kMissionCheckDropped) &&
      prefs.get_int(keys::kMissionCheck) == prefs.get_int(keys::kLevelNumber))
    prefs.set_int(keys::kMissionCheck, index_after(prefs.get_int(keys::kLevelNumber)));
  if (prefs.get_int(keys::kLevelNumber) <= 13)
    prefs.set_int(keys::kLevelNumber, prefs.get_int(keys::kLevelNumber) + 1);
  p = false;
}

engine::Routine Level_complete::Load() {
  return end_of_level(*this, {.at_start =
                                  [this] {
                                    // The keys are written before the first wait: leaving the
                                    // scene early keeps the win.
                                    if (p) pay_and_advance();
                                    TG_PLANT(kFinishPaysTwice, pay_and_advance());
                                  },
                              .first_wait = 2.0f,
                              .panel = Level_complet,
                              .overlay = loading,
                              .end_time_scale = time_scales::kEnded});
}

void Level_complete::next() {
  engine::Engine& e = engine();
  switch_object(loading, true);
  isnextclick = true;
  game_ads::hide_large_banner();
  // The time scale is set before the load is asked for: a load asked for between frames happens
  // at once and ends this component; inside a frame it waits for the frame's end anyway.
  e.time().set_time_scale(time_scales::kPlaying);
  e.load_scene(scene_ids::kUiName);
}
