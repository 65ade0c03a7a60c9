#pragma once
// The demo's simulated player. After every frame it looks at the screen as a person would and
// acts through the scenes' own buttons: the main menu's Play, a level tile, the garage's carousel
// and Play; in the level it seats the demo's driver in the truck, and when the level ends it takes
// the level-complete panel's Next (or the fail panel's Home). Full-screen ads are looked at for a
// moment, their impression reported, and closed.
#include <functional>
#include <vector>

#include "app/demo.h"
#include "engine/time.h"

class Level_complete;
class MianMenu;
class Timer;
class TruckDriver;

namespace vehicle {
class WorldMap;
}

namespace app {

class DemoPlayer {
 public:
  DemoPlayer(Program& program, const DemoOptions& options,
             std::function<void(const DemoLevel&)> on_level);
  // Acts on what the screen shows after a frame; false once the demo is over.
  bool act();
  const std::vector<DemoLevel>& levels() const { return levels_; }

 private:
  bool handle_ad();
  void in_menu();
  void in_level();
  void start_level_scene();
  void note_outcome(const char* result);
  void leave_level(const char* button, engine::GameObject* panel);
  void give_up(const char* why);
  bool thought();  // the player's pause between two actions has passed
  void acted();
  double real_now() const;
  double game_now() const;

  Program& program_;
  DemoOptions options_;
  const vehicle::WorldMap& map_;
  std::function<void(const DemoLevel&)> on_level_;
  std::vector<DemoLevel> levels_;
  DemoLevel current_;
  int level_ = 0;  // 0-based, the one being played or launched
  bool done_ = false;

  const void* ad_seen_ = nullptr;  // the full-screen ad on screen, by identity
  double ad_since_ = 0;
  double next_action_ = 0;
  double menu_since_ = 0;  // real time the menu last made progress

  // The level scene being played.
  bool in_level_ = false;
  bool outcome_ = false;
  double level_start_ = 0;  // game time of the scene's start
  Timer* timer_ = nullptr;
  TruckDriver* driver_ = nullptr;
  Level_complete* finish_ = nullptr;
};

}  // namespace app
