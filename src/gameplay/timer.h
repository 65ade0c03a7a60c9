#pragma once
// The level's countdown and the pause menu. The countdown ticks once per second of game time,
// so the near-zero time scale of a pause freezes it; reaching zero runs the time-out sequence
// (time-up text, fail panel, an interstitial, then the scene slowed to a near stop and muted).
#include <cstdint>
#include <string>

#include "engine/component.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

class Timer : public engine::Component {
 public:
  // --- Fields, set by the scene -----------------------------------------------------------------
  engine::GameObject* allLevels = nullptr;  // switched off at time-out
  engine::GameObject* cube_drop = nullptr;  // switched off at time-out
  engine::GameObject* water = nullptr;      // switched off at time-out
  engine::AudioSource* click = nullptr;     // restarted by every pause-menu button
  engine::GameObject* pausepanel = nullptr;
  engine::GameObject* textshow = nullptr;  // shown at time-out
  engine::GameObject* loading = nullptr;   // overlay of the fail sequence and of home
  std::int32_t timeLeft = 90;              // seconds; the level table sets it at start
  engine::Text* countdownTextt = nullptr;
  engine::GameObject* failpanel = nullptr;

  std::string_view class_name() const override { return "Timer"; }
  void reflect(engine::Reflector& r) override;
  void start() override;
  void update() override;

  // --- Pause menu -------------------------------------------------------------------------------
  void resume();
  void Puse();
  void retry();
  void home();
  void OpenUrl(std::string url);

 private:
  engine::Routine LoseTimee();
  engine::Routine Load();
  void play_click();

  // True until the time-out has been handled.
  bool Flag = true;
  engine::RoutineId lose_timee_ = 0;
};
