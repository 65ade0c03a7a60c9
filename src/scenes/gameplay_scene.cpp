/*
 * Assembles the gameplay scene out of controllers, world and canvas. The world and canvas builders
 * return plain bundles of pointers; build_gameplay_scene copies those pointers into the
 * controllers' fields, then binds each button press to a controller method. The bundles are locals
 * of that one call, so whatever is needed during play has to be copied into a component field or a
 * handler's capture. The remaining functions declare the link setting that the build reads and
 * register the scene's classes and static state with the catalog.
 */
#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/ui.h"
#include "gameplay/cargodropin.h"
#include "gameplay/gameplay.h"
#include "gameplay/hud.h"
#include "gameplay/level_complete.h"
#include "gameplay/move.h"
#include "gameplay/set_control.h"
#include "gameplay/sound.h"
#include "gameplay/timer.h"
#include "gameplay/truck_driver.h"
#include "scenes/gameplay_parts.h"
#include "scenes/scenes.h"
#include "vehicle/mobile_controller.h"
#include "vehicle/mobile_controls.h"

namespace scenes {
namespace {

constexpr const char* kLinkUrlKey = "gameplay.more_games_url";

// Does nothing for a null button or an object without a Button component. A second call on the
// same button replaces its earlier handler, so each button runs one action.
void bind(engine::GameObject* button, std::function<void()> fn) {
  if (auto* b = button ? button->get_component<engine::Button>() : nullptr)
    b->on_press = std::move(fn);
}

}  // namespace

void declare_gameplay_settings(engine::SettingsSchema& schema) {
  // The explicit std::string gives the default the same type that get_string later asks for under
  // this key.
  schema.add(kLinkUrlKey, std::string("https://www.example.com/cargo-truck/more-games"),
             "the page the pause panel's More Games button opens");
}

void build_gameplay_scene(engine::Engine& engine, const Services&) {
  using namespace gameplay_parts;
  // The controllers' object comes first, so SetControl wakes before anything else starts.
  engine::GameObject& manager = engine.create_object("GameManager");
  auto& setup = manager.add_component<gameplay>();
  auto& controls = manager.add_component<SetControl>();

  const World w = build_world(engine);
  const Canvas c = build_canvas(engine);

  setup.car = w.car;
  setup.Level = w.levels;
  setup.player = w.player;

  controls.ster = c.ster;
  controls.tillt = c.tillt;
  controls.Both = c.both;
  controls.Vehicle = w.trucks;

  auto& timer = c.timer->add_component<Timer>();
  timer.allLevels = w.all_levels;
  // Null when the saved truck index matches none of the built trucks, since build_world sets
  // cargo_bed only on a match; the finishes below receive the same pointer.
  timer.cube_drop = w.cargo_bed;
  timer.water = w.water;
  timer.click = c.click;
  timer.pausepanel = c.pause_panel;
  timer.textshow = c.time_up;
  timer.loading = c.loading;
  timer.countdownTextt = c.countdown;
  timer.failpanel = c.fail_panel;

  // The finish stops the countdown and the cargo watch; a drop or a time-out switches the level
  // groups off, and with them the finishes: one outcome per level.
  for (Level_complete* finish : w.finishes) {
    // Every finish is wired alike, because build_world leaves all level groups inactive and
    // nothing here settles which one will be played.
    finish->loading = c.loading;
    finish->timer = c.timer;
    finish->cube = w.cargo_bed;
    finish->congragulation = c.congratulation;
    finish->Level_complet = c.complete_panel;
  }

  // Each truck's bed carries its own cargo watch; only the chosen truck's is ever live.
  for (cargodropin* drop : w.cargo_watches) {
    drop->AllLevels = w.all_levels;
    drop->water = w.water;
    drop->time = c.timer;
    drop->failpanel = c.fail_panel;
    drop->loadingads = c.loading;
  }

  auto& toggle = c.sound_toggle->add_component<sound>();
  toggle.soundoff = c.sound_off;
  toggle.soundon = c.sound_on;

  // The handlers run long after this function returns, so they capture component pointers by
  // value; a reference to the local bundles would dangle.
  Timer* t = &timer;
  SetControl* sc = &controls;
  sound* snd = &toggle;
  bind(c.pause_button, [t] { t->Puse(); });
  bind(c.resume_button, [t] { t->resume(); });
  for (engine::GameObject* b : {c.pause_retry_button, c.fail_retry_button, c.complete_retry_button})
    bind(b, [t] { t->retry(); });
  for (engine::GameObject* b : {c.pause_home_button, c.fail_home_button, c.complete_home_button})
    bind(b, [t] { t->home(); });
  // The address is read once, while the scene is built, and kept in the handler.
  bind(c.link_button, [t, url = engine.settings().get_string(kLinkUrlKey)] { t->OpenUrl(url); });
  // The panel's Next button belongs to whichever level is being played.
  const std::vector<Level_complete*> finishes = w.finishes;
  // The list is copied into the handler because w is gone by the time of the press. If only the
  // third level's group is on, the first two finishes are skipped, the third's next() runs, and
  // the return ends the search, so one press advances at most one level. With every group off, the
  // press does nothing.
  bind(c.next_button, [finishes] {
    for (Level_complete* f : finishes)
      if (f->game_object().active_in_hierarchy()) {
        f->next();
        return;
      }
  });
  bind(c.ster, [sc] { sc->Steer(); });
  bind(c.tillt, [sc] { sc->Tilt(); });
  bind(c.both, [sc] { sc->BothWay(); });
  // Both faces call the same method, so the direction of the switch is decided inside sound, not
  // by the button pressed.
  bind(c.sound_on, [snd] { snd->switching(); });
  bind(c.sound_off, [snd] { snd->switching(); });
  TruckDriver* driver = w.driver;
  bind(c.reset_button, [driver] { driver->reset(); });

  // The HUD lives on the canvas, which stays on; what it shows goes with the panels.
  auto& hud = c.canvas->add_component<Hud>();
  hud.HudRoot = c.hud;
  hud.Countdown = c.countdown_label;
  hud.Panels = {c.pause_panel, c.fail_panel, c.complete_panel, c.loading};
  hud.LevelClock = c.timer;
  hud.TimeUp = c.time_up;
  hud.Congratulation = c.congratulation;
  hud.FailPanel = c.fail_panel;
  hud.CompletePanel = c.complete_panel;
  hud.PauseButton = c.pause_button;
  hud.ResetButton = c.reset_button;
  hud.SpeedText = c.speed;
  hud.GearText = c.gear;
  hud.CargoText = c.cargo;
  hud.FinishText = c.finish_text;
  hud.RouteMap = c.route_map;
  hud.RouteDots = c.route_dots;
  hud.FinishMark = c.finish_mark;
  hud.FailReason = c.fail_reason;
  hud.CoinsEarned = c.coins_earned;
  hud.TimeLeft = c.time_left;
  // This is the Button component itself, where PauseButton and ResetButton above take objects. It
  // is the complete panel's "NEXT LEVEL" button, which runs Timer::retry; "CHOOSE LEVEL" is the
  // one that runs Level_complete::next.
  hud.PlayOnButton = c.complete_retry_button->get_component<engine::Button>();
  hud.Clock = &timer;
  hud.Seat = w.driver;
  hud.Map = w.map;
  // Walks the list filled above, so Panels must be assigned first. With the three objects of the
  // next loop, seven objects get a watch tied to this Hud.
  for (engine::GameObject* o : hud.Panels) o->add_component<PanelWatch>(hud);
  for (engine::GameObject* o : {c.timer, c.time_up, c.congratulation})
    o->add_component<PanelWatch>(hud);
}

void register_gameplay_classes(engine::ClassCatalog& catalog) {
  catalog.add_class<gameplay>("gameplay");
  catalog.add_class<Timer>("Timer");
  catalog.add_class<Level_complete>("Level_complete");
  catalog.add_class<cargodropin>("cargodropin");
  catalog.add_class<SetControl>("SetControl");
  catalog.add_class<sound>("sound");
  catalog.add_class<move>("move");
  catalog.add_class<TruckDriver>("TruckDriver");
  catalog.add_class<Hud>("Hud");
  catalog.add_class<vehicle::MobileControls>("MobileControls");
  // Static members belong to no instance, so they are registered through functions, each paired
  // with a restore function below. Level_complete has both kinds of entry; MobileController has
  // only the static one.
  catalog.add_static("Level_complete", &Level_complete::reflect_static);
  catalog.add_static("MobileController", &vehicle::MobileController::reflect_static);
  catalog.add_restore(&Level_complete::restore_statics);
  catalog.add_restore(&vehicle::MobileController::restore_statics);
}

}  // namespace scenes
