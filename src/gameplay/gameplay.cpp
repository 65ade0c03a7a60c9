/*
 * Reads the saved level number at start, prepares that level's group and the player's position,
 * then leaves a routine to switch the car on after a short wait.
 */
#include "gameplay/gameplay.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "gameplay/level_table.h"
#include "state/keys.h"

void gameplay::reflect(engine::Reflector& r) {
  r.field("car", car);
  r.field("Level", Level);
  r.field("player", player);
}

void gameplay::start() {
  level();
  start_routine(Load());
}

void gameplay::level() {
  engine::PrefStore& prefs = engine().prefs();
  // Every row asks the store again; a value outside the table matches no row and places nothing.
  for (const levels::LevelStart& row : levels::kStarts) {
    if (prefs.get_int(keys::kLevelNumber) != row.index) continue;
    const auto i = static_cast<std::size_t>(row.index);
    // The size test comes first, so a short Level list is never indexed past its end. A missing
    // group is only logged, and the player is still placed below.
    if (i >= Level.size() || !Level[i]) {
      engine::Log::error("gameplay: the scene has no group for level " + std::to_string(row.index));
    } else {
      Level[i]->set_active(true);
    }
    if (player) {
      player->transform().set_position(row.position);
      player->transform().set_euler_angles(row.euler);
    }
  }
}

engine::Routine gameplay::Load() {
  co_await engine::WaitForSeconds{0.3f};
  if (car) car->set_active(true);
}
