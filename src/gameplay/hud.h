#pragma once
// The player's display during a level and the one-panel rule. The HUD (pause, reset, sound and
// mode buttons, the driving controls and the readouts) and the countdown show only while the level
// is being driven: a pause, fail, complete or loading panel hides them at once (PanelWatch tells
// the HUD the moment a panel comes up), and so does the level's end, so no panel opens over
// another and no title is drawn over the countdown. The readouts: speed in km/h and the gear, the
// boxes on the bed ("7/8", flashing while one slides toward the bed's edge), the distance along
// the road to the finish, and a small map of the road ahead, turned so the truck points up, with
// the finish marked (on the map's edge while it is farther off). The fail panel says why the level
// failed; the complete panel shows the coins earned and the time left.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

class Timer;
class TruckDriver;

namespace vehicle {
class Route;
class WorldMap;
}  // namespace vehicle

class Hud : public engine::Component {
 public:
  // --- Set by the scene --------------------------------------------------------------------------
  engine::GameObject* HudRoot = nullptr;         // everything shown only while driving
  engine::GameObject* Countdown = nullptr;       // the countdown's label
  std::vector<engine::GameObject*> Panels;       // pause, fail, complete, loading
  engine::GameObject* LevelClock = nullptr;      // the countdown's object: off once the level ended
  engine::GameObject* TimeUp = nullptr;          // shown at a time-out
  engine::GameObject* Congratulation = nullptr;  // shown at the finish
  engine::GameObject* FailPanel = nullptr;
  engine::GameObject* CompletePanel = nullptr;
  engine::GameObject* PauseButton = nullptr;
  engine::GameObject* ResetButton = nullptr;
  engine::Text* SpeedText = nullptr;
  engine::Text* GearText = nullptr;
  engine::Text* CargoText = nullptr;
  engine::Text* FinishText = nullptr;
  engine::Image* RouteMap = nullptr;      // the map's background
  std::vector<engine::Image*> RouteDots;  // the road ahead, on the map
  engine::Image* FinishMark = nullptr;
  engine::Text* FailReason = nullptr;
  engine::Text* CoinsEarned = nullptr;
  engine::Text* TimeLeft = nullptr;
  engine::Button* PlayOnButton =
      nullptr;  // the complete panel's replay, which plays what comes next
  Timer* Clock = nullptr;
  TruckDriver* Seat = nullptr;
  const vehicle::WorldMap* Map = nullptr;

  std::string_view class_name() const override { return "Hud"; }
  void reflect(engine::Reflector& r) override;
  void start() override;
  void update() override;

  // A panel or a sign of the level's end came or went (from its PanelWatch): the HUD follows at
  // once, and a panel that came up gets its words.
  void changed(engine::GameObject& o);
  // While the level is being driven and no panel is up.
  bool driving() const;

  static constexpr float kMapMetres = 300;  // across the map
  static constexpr float kDotSpacing = 8;   // metres of road between two dots

 private:
  void show_hud(bool on);
  void update_readouts();
  void update_map(const engine::Vec3& at, const engine::Vec3& forward);

  std::int32_t level_ = -1;
  std::int32_t coins_at_start_ = 0;
  const vehicle::Route* route_ = nullptr;
  float along_ = 0;            // the truck's arc length on the route
  float slide_shown_for_ = 0;  // seconds the cargo warning still flashes
  double clock_ = 0;           // real seconds, for the flashing
  // What the map was last drawn for.
  struct MapKey {
    engine::Vec3 at, forward;
    float along, w, h;
    bool same(const MapKey& o) const {
      return at.x == o.at.x && at.y == o.at.y && at.z == o.at.z && forward.x == o.forward.x &&
             forward.y == o.forward.y && forward.z == o.forward.z && along == o.along && w == o.w &&
             h == o.h;
    }
  };
  std::optional<MapKey> map_key_;
};

// On each panel and each sign of the level's end: tells the HUD the moment it comes or goes.
class PanelWatch : public engine::Component {
 public:
  explicit PanelWatch(Hud& hud) : hud_(hud) {}
  std::string_view class_name() const override { return "PanelWatch"; }
  void on_enable() override { hud_.changed(game_object()); }
  void on_disable() override { hud_.changed(game_object()); }

 private:
  Hud& hud_;
};
