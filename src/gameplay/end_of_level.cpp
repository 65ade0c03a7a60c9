/*
 * Runs as one coroutine whose steps are separated by game-time waits: with a first_wait of 0.5 the
 * scene slows 2.5 seconds after the start.
 */
#include "gameplay/end_of_level.h"

#include "ads/game_ads.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "gameplay/switch_object.h"

engine::Routine end_of_level(engine::Component& owner, EndOfLevel level) {
  if (level.at_start) level.at_start();
  co_await engine::WaitForSeconds{level.first_wait};
  switch_object(level.panel, true);
  switch_object(level.overlay, true);
  game_ads::show_large_banner();
  co_await engine::WaitForSeconds{1.0f};
  game_ads::show_interstitial();
  co_await engine::WaitForSeconds{1.0f};
  switch_object(level.overlay, false);
  // Slowed only after the last wait, because a game-time wait would stretch with it.
  owner.engine().time().set_time_scale(level.end_time_scale);
  owner.engine().audio().set_volume(0.0f);
}
