/*
 * Turns the first tagged object that leaves the trigger into a failed level: the exit handler
 * switches three objects off, then a routine runs the shared end-of-level sequence with this
 * component's panel and overlay.
 */
#include "gameplay/cargodropin.h"

#include "engine/engine.h"
#include "engine/reflect.h"
#include "gameplay/end_of_level.h"
#include "gameplay/switch_object.h"
#include "gameplay/time_scales.h"

namespace {

constexpr std::string_view kCargoTag = "drop";

}  // namespace

void cargodropin::reflect(engine::Reflector& r) {
  r.field("AllLevels", AllLevels);
  r.field("water", water);
  r.field("time", time);
  r.field("failpanel", failpanel);
  r.field("loadingads", loadingads);
  r.field("Flag", Flag);
}

void cargodropin::start() {
  Flag = true;
}

void cargodropin::on_trigger_exit(engine::GameObject& other) {
  if (other.tag() != kCargoTag || !Flag) return;
  // Cleared before the routine starts, so a second piece that leaves during its waits cannot run
  // the sequence again.
  Flag = false;
  switch_object(AllLevels, false);
  switch_object(water, false);
  switch_object(time, false);
  start_routine(loading());
}

engine::Routine cargodropin::loading() {
  return end_of_level(*this, {.first_wait = 0.5f,
                              .panel = failpanel,
                              .overlay = loadingads,
                              .end_time_scale = time_scales::kEnded});
}
