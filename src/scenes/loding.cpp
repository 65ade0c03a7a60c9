#include "scenes/loding.h"

#include "ads/game_ads.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "state/scene_ids.h"

void loding::start() {
  engine().time().set_time_scale(1.0f);
  start_routine(LoadingScene());
}

engine::Routine loding::LoadingScene() {
  co_await engine::WaitForSeconds{kAdWaitSeconds};
  // The manager lives in this scene and wakes first; without it there is no ad to ask for.
  if (!game_ads::show_app_open()) engine::Log::error("loding: no ad manager in the boot scene");
  co_await engine::WaitForSeconds{kMenuWaitSeconds};
  engine().load_scene(scene_ids::kMenu);
}
