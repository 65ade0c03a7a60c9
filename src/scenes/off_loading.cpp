/*
 * Enabling starts a coroutine whose last step deactivates the object; `time` is read when the wait
 * begins.
 */
#include "scenes/off_loading.h"

#include "engine/game_object.h"
#include "engine/reflect.h"

void OffLoading::reflect(engine::Reflector& r) {
  r.field("time", time);
}

void OffLoading::on_enable() {
  start_routine(OffPannel());
}

engine::Routine OffLoading::OffPannel() {
  co_await engine::WaitForSecondsRealtime{time};
  game_object().set_active(false);
}
