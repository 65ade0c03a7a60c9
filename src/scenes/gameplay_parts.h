#pragma once
// The pieces of the gameplay scene, built by separate files and wired together by
// build_gameplay_scene: the world (levels, truck, water) and the canvas (HUD and panels).
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace vehicle {
class MobileControls;
class WorldMap;
}  // namespace vehicle

class Level_complete;
class TruckDriver;
class cargodropin;

namespace physics {
class PhysicsWorld;
}

namespace scenes::gameplay_parts {

struct World {
  physics::PhysicsWorld* physics = nullptr;
  engine::GameObject* all_levels = nullptr;  // parent of the level groups
  std::vector<engine::GameObject*> levels;   // one inactive group per level
  std::vector<Level_complete*> finishes;     // the finish volume of each level
  engine::GameObject* player = nullptr;      // placed at the level's start
  TruckDriver* driver = nullptr;             // on `player`: hands the driver's input to the truck
  engine::GameObject* car = nullptr;         // the truck rig, switched on after the placement
  std::vector<engine::GameObject*> trucks;   // one per truck index, all off until chosen
  std::vector<cargodropin*> cargo_watches;   // on the volume over each truck's bed
  engine::GameObject* cargo_bed = nullptr;   // the chosen truck's volume ("Car"), if any
  engine::GameObject* water = nullptr;       // the lake
  const vehicle::WorldMap* map = nullptr;
};

World build_world(engine::Engine& engine);

struct Canvas {
  engine::GameObject* canvas = nullptr;
  engine::GameObject* timer = nullptr;  // the countdown's object, with its label
  engine::GameObject* countdown_label = nullptr;
  engine::Text* countdown = nullptr;
  engine::GameObject* hud = nullptr;  // shown only while driving
  vehicle::MobileControls* mobile = nullptr;
  engine::Text* speed = nullptr;
  engine::Text* gear = nullptr;
  engine::Text* cargo = nullptr;
  engine::Image* route_map = nullptr;
  std::vector<engine::Image*> route_dots;
  engine::Image* finish_mark = nullptr;
  engine::Text* finish_text = nullptr;
  engine::Text* fail_reason = nullptr;
  engine::Text* coins_earned = nullptr;
  engine::Text* time_left = nullptr;
  engine::AudioSource* click = nullptr;
  engine::GameObject* pause_button = nullptr;
  engine::GameObject* pause_panel = nullptr;
  engine::GameObject* fail_panel = nullptr;
  engine::GameObject* complete_panel = nullptr;
  engine::GameObject* congratulation = nullptr;
  engine::GameObject* time_up = nullptr;
  engine::GameObject* loading = nullptr;
  engine::GameObject* ster = nullptr;
  engine::GameObject* tillt = nullptr;
  engine::GameObject* both = nullptr;
  engine::GameObject* sound_toggle = nullptr;
  engine::GameObject* sound_on = nullptr;
  engine::GameObject* sound_off = nullptr;
  engine::GameObject* reset_button = nullptr;  // puts the truck back on the road
  // The buttons of the panels, bound once the controllers exist.
  engine::GameObject* resume_button = nullptr;
  engine::GameObject* pause_retry_button = nullptr;
  engine::GameObject* pause_home_button = nullptr;
  engine::GameObject* link_button = nullptr;
  engine::GameObject* fail_retry_button = nullptr;
  engine::GameObject* fail_home_button = nullptr;
  engine::GameObject* next_button = nullptr;
  engine::GameObject* complete_retry_button = nullptr;
  engine::GameObject* complete_home_button = nullptr;
};

Canvas build_canvas(engine::Engine& engine);

}  // namespace scenes::gameplay_parts
