#include "gameplay/timer.h"

#include <limits>

#include "ads/game_ads.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "gameplay/countdown_text.h"
#include "gameplay/end_of_level.h"
#include "gameplay/level_table.h"
#include "gameplay/switch_object.h"
#include "gameplay/time_scales.h"
#include "state/keys.h"
#include "state/scene_ids.h"

void Timer::reflect(engine::Reflector& r) {
  r.field("allLevels", allLevels);
  r.field("cube_drop", cube_drop);
  r.field("water", water);
  r.field("click", click);
  r.field("pausepanel", pausepanel);
  r.field("textshow", textshow);
  r.field("loading", loading);
  r.field("timeLeft", timeLeft);
  r.field("countdownTextt", countdownTextt);
  r.field("failpanel", failpanel);
  r.field("Flag", Flag);
  r.op("resume", [this] { resume(); });
  r.op("Puse", [this] { Puse(); });
  r.op("retry", [this] { retry(); });
  r.op("home", [this] { home(); });
  r.op("OpenUrl", [this](std::string url) { OpenUrl(std::move(url)); });
}

void Timer::start() {
  Flag = true;
  lose_timee_ = start_routine(LoseTimee());
  engine().time().set_time_scale(time_scales::kPlaying);
  engine().audio().set_volume(1.0f);
  if (auto limit = levels::time_limit(engine().prefs().get_int(keys::kLevelNumber)))
    timeLeft = *limit;
}

void Timer::update() {
  if (countdownTextt) countdownTextt->text = countdown_text(timeLeft);
  if (timeLeft <= 0 && Flag) {
    Flag = false;
    stop_routine(lose_timee_);
    start_routine(Load());
    switch_object(textshow, true);
    switch_object(cube_drop, false);
    switch_object(water, false);
    switch_object(allLevels, false);
  }
}

engine::Routine Timer::LoseTimee() {
  for (;;) {
    co_await engine::WaitForSeconds{1.0f};
    // A value set from outside may already sit at the bottom of the range.
    if (timeLeft > std::numeric_limits<std::int32_t>::min()) --timeLeft;
  }
}

engine::Routine Timer::Load() {
  return end_of_level(*this, {.first_wait = 1.0f,
                              .panel = failpanel,
                              .overlay = loading,
                              .end_time_scale = time_scales::kStopped});
}

void Timer::play_click() {
  if (click) click->play();
}

void Timer::Puse() {
  engine().audio().set_volume(0.0f);
  switch_object(pausepanel, true);
  engine().time().set_time_scale(time_scales::kStopped);
  play_click();
  game_ads::show_interstitial();
  game_ads::show_large_banner();
}

void Timer::resume() {
  engine().audio().set_volume(1.0f);
  switch_object(pausepanel, false);
  game_ads::hide_large_banner();
  engine().time().set_time_scale(time_scales::kPlaying);
  play_click();
}

// Retry and home click before they ask for the load: a load asked for between frames happens at
// once and ends this component with its scene. Inside a frame the load waits for the frame's end,
// so either way the click sounds in this scene, as it always did.
void Timer::retry() {
  engine::Engine& e = engine();
  e.audio().set_volume(1.0f);
  game_ads::hide_large_banner();
  play_click();
  e.load_scene(scene_ids::kGameplayName);
}

void Timer::home() {
  engine::Engine& e = engine();
  e.audio().set_volume(1.0f);
  switch_object(loading, true);
  e.time().set_time_scale(time_scales::kPlaying);
  game_ads::hide_large_banner();
  play_click();
  e.load_scene(scene_ids::kUiName);
}

void Timer::OpenUrl(std::string url) {
  engine().app().open_url(url);
}
