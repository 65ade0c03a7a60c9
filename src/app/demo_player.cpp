#include "app/demo_player.h"

#include <string>

#include "engine/game_object.h"
#include "engine/ui.h"
#include "gameplay/level_complete.h"
#include "gameplay/timer.h"
#include "gameplay/truck_driver.h"
#include "menu/mian_menu.h"
#include "physics/rigid_body.h"
#include "physics/trigger_volume.h"
#include "scenes/world_map_cache.h"
#include "state/keys.h"
#include "state/scene_ids.h"
#include "vehicle/truck.h"
#include "vehicle/truck_builder.h"

namespace app {
namespace {

// A person takes a moment between two presses, and looks at an ad for a while before closing it.
constexpr double kThinkSeconds = 0.4;
constexpr double kAdSeconds = 1.2;
// Beyond these the demo is stuck, not slow: a level long past its clock, a menu that never moves.
constexpr double kLevelOverrun = 60;
constexpr double kMenuPatience = 60;
// The garage carousel shows the first three trucks; the demo drives them in turn.
constexpr int kCarouselTrucks = 3;

// Looked up every frame the demo is in a menu: a walk that builds no list.
template <class T>
T* find(engine::Engine& e) {
  T *active = nullptr, *any = nullptr;
  e.for_each_component([&](engine::Component* c) {
    auto* t = dynamic_cast<T*>(c);
    if (!t) return true;
    if (t->game_object().active_in_hierarchy()) {
      active = t;
      return false;
    }
    if (!any) any = t;
    return true;
  });
  return active ? active : any;
}

bool active(const engine::GameObject* o) {
  return o && o->active_in_hierarchy();
}

bool press(engine::GameObject* o) {
  auto* b = o ? o->get_component<engine::Button>() : nullptr;
  return b && b->press();
}

// Boxes of the truck's cargo still inside the volume over its bed.
void count_cargo(const vehicle::Truck& truck, int& kept, int& total) {
  kept = total = 0;
  const engine::GameObject& o = truck.game_object();
  const engine::GameObject* bed = o.find(vehicle::kCargoVolumeName);
  const auto* volume = bed ? bed->get_component<physics::TriggerVolume>() : nullptr;
  for (std::size_t i = 0; i < o.child_count(); ++i) {
    const engine::GameObject* c = o.child(i);
    const auto* box = c->get_component<physics::RigidBody>();
    if (c->tag() != vehicle::kCargoTag || !box) continue;
    ++total;
    kept += volume && volume->contains(*box);
  }
}

}  // namespace

DemoPlayer::DemoPlayer(Program& program, const DemoOptions& options,
                       std::function<void(const DemoLevel&)> on_level)
    : program_(program),
      options_(options),
      map_(scenes::shared_world_map()),
      on_level_(std::move(on_level)),
      level_(options.first_level - 1) {
  current_.level = level_;
}

double DemoPlayer::real_now() const {
  return engine::ticks_to_seconds(program_.engine().time().real_now());
}
double DemoPlayer::game_now() const {
  return engine::ticks_to_seconds(program_.engine().time().game_now());
}

bool DemoPlayer::thought() {
  return real_now() >= next_action_;
}
void DemoPlayer::acted() {
  next_action_ = real_now() + kThinkSeconds;
  menu_since_ = real_now();
}

bool DemoPlayer::act() {
  if (done_) return false;
  if (handle_ad()) return true;
  engine::Engine& e = program_.engine();
  if (e.paused() || e.load_pending()) return true;
  if (e.active_scene_index() == scene_ids::kMenu) {
    in_menu();
  } else if (e.active_scene_index() == scene_ids::kGameplay) {
    in_level();
  } else {
    menu_since_ = real_now();
  }
  return !done_;
}

bool DemoPlayer::handle_ad() {
  adsdk::Simulator& sdk = program_.sdk();
  const auto ad = sdk.onscreen_ad();
  if (!ad) {
    ad_seen_ = nullptr;
    return false;
  }
  if (ad->ad.get() != ad_seen_) {
    ad_seen_ = ad->ad.get();
    ad_since_ = real_now();
    ++current_.ads_shown;
    sdk.user_impression();
    // As with the close below: while the app is in the background the callback runs at once.
    if (program_.engine().paused()) program_.engine().queue().drain();
  } else if (real_now() - ad_since_ >= kAdSeconds) {
    sdk.user_close();
    // The SDK's callbacks were posted; while the app is in the background they run at once.
    if (program_.engine().paused()) program_.engine().queue().drain();
    ad_seen_ = nullptr;
    acted();
  }
  menu_since_ = real_now();
  return true;
}

void DemoPlayer::in_menu() {
  if (level_ > options_.last_level - 1) {
    done_ = true;
    return;
  }
  MianMenu* menu = find<MianMenu>(program_.engine());
  if (!menu || active(menu->Loading_Pannel)) return;
  if (real_now() - menu_since_ > kMenuPatience) return give_up("the menu did not move on");
  if (!thought()) return;
  if (active(menu->Garage_Pannel)) {
    const int truck = level_ % kCarouselTrucks;
    if (menu->R_Num < truck) {
      press(menu->Garage_Pannel->find("Next"));
    } else if (menu->R_Num > truck) {
      press(menu->Garage_Pannel->find("Prev"));
    } else {
      current_.truck = program_.engine().prefs().get_int(keys::kCar);
      press(menu->PlayButton);
    }
  } else if (active(menu->LevelSelection_Pannel)) {
    engine::GameObject* tile =
        level_ < static_cast<int>(menu->Levels.size()) ? menu->Levels[level_] : nullptr;
    if (!press(tile)) {
      // Still locked: the level before it was not won.
      for (; level_ <= options_.last_level - 1; ++level_) {
        current_ = {};
        current_.level = level_;
        current_.result = "locked";
        current_.time_limit = vehicle::kLevelStarts[static_cast<std::size_t>(level_)].time_limit;
        levels_.push_back(current_);
        if (on_level_) on_level_(current_);
      }
      done_ = true;
      return;
    }
  } else if (active(menu->Main_Pannel)) {
    press(menu->Main_Pannel->find("Play"));
  } else {
    return;
  }
  acted();
}

void DemoPlayer::start_level_scene() {
  engine::Engine& e = program_.engine();
  in_level_ = true;
  outcome_ = false;
  level_start_ = game_now();
  timer_ = find<Timer>(e);
  driver_ = find<TruckDriver>(e);
  finish_ = nullptr;
  const int level = e.prefs().get_int(keys::kLevelNumber);
  current_.level = level;
  current_.truck = e.prefs().get_int(keys::kCar);
  current_.time_limit = vehicle::kLevelStarts[static_cast<std::size_t>(level)].time_limit;
  if (driver_)
    driver_->set_source(make_demo_driver(options_.driver, map_.route(level), current_.truck));
}

void DemoPlayer::in_level() {
  if (!in_level_) start_level_scene();
  if (!timer_ || !driver_) return give_up("the level scene has no countdown or driver seat");
  if (!finish_) finish_ = find<Level_complete>(program_.engine());
  if (!outcome_) {
    // The finish and the time-out switch the bed's volume off: the cargo is counted every frame
    // until an outcome, and the count of the frame before it stands.
    if (const vehicle::Truck* t = driver_->truck(); t && !active(timer_->failpanel) &&
                                                    !active(timer_->textshow) &&
                                                    !(finish_ && active(finish_->congragulation)))
      count_cargo(*t, current_.cargo_kept, current_.cargo_total);
    if (finish_ && active(finish_->congragulation)) {
      note_outcome("won");
    } else if (active(timer_->failpanel)) {
      note_outcome(active(timer_->textshow) ? "time out" : "cargo lost");
    } else if (game_now() - level_start_ > current_.time_limit + kLevelOverrun) {
      return give_up("the level did not end");
    }
    return;
  }
  // The panel's sequence has run once its loading overlay is gone again.
  if (!thought() || active(timer_->loading)) return;
  if (current_.won()) {
    if (finish_ && active(finish_->Level_complet))
      leave_level("NextButton", finish_->Level_complet);
  } else if (active(timer_->failpanel)) {
    leave_level("HomeButton", timer_->failpanel);
  }
}

void DemoPlayer::note_outcome(const char* result) {
  outcome_ = true;
  current_.result = result;
  current_.time_left = timer_->timeLeft;
  current_.drive_seconds = game_now() - level_start_;
  acted();
}

void DemoPlayer::leave_level(const char* button, engine::GameObject* panel) {
  engine::GameObject* b = panel->find(button);
  if (!b || !active(b)) return;
  current_.coins = program_.engine().prefs().get_int(keys::kTotalCoins);
  current_.saved = program_.engine().prefs().save_status().ok();
  levels_.push_back(current_);
  if (on_level_) on_level_(current_);
  current_ = {};
  current_.level = ++level_;
  in_level_ = false;
  timer_ = nullptr;
  driver_ = nullptr;
  finish_ = nullptr;
  // The press loads the next scene at once: nothing of this one is touched after it.
  press(b);
  acted();
}

void DemoPlayer::give_up(const char* why) {
  current_.result = std::string("stopped: ") + why;
  current_.coins = program_.engine().prefs().get_int(keys::kTotalCoins);
  current_.saved = program_.engine().prefs().save_status().ok();
  levels_.push_back(current_);
  if (on_level_) on_level_(current_);
  done_ = true;
}

}  // namespace app
