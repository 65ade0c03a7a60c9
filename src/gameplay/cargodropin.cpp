#include "gameplay/cargodropin.h"

#include "engine/engine.h"
#include "engine/reflect.h"
#include "ads/game_ads.h"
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
  Flag = false;
  switch_object(AllLevels, false);
  switch_object(water, false);
  switch_object(time, false);
  start_routine(loading());
}

engine::Routine cargodropin::loading() {
  co_await engine::WaitForSeconds{0.5f};
  switch_object(failpanel, true);
  switch_object(loadingads, true);
  game_ads::show_large_banner();
  co_await engine::WaitForSeconds{1.0f};
  game_ads::show_interstitial();
  co_await engine::WaitForSeconds{1.0f};
  switch_object(loadingads, false);
  engine().time().set_time_scale(time_scales::kEnded);
  engine().audio().set_volume(0.0f);
}
