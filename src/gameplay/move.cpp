/*
 * Each update turns the object by rate times frame time, whatever the frame rate.
 */
#include "gameplay/move.h"

#include "engine/engine.h"
#include "engine/game_object.h"

void move::update() {
  game_object().transform().rotate_local({0, 0, 1},
                                         kDegreesPerSecond * engine().time().delta_time());
}
