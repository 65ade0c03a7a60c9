#pragma once
// The finish of a level: the first contact with the truck (tag "comp") pays the level's coins,
// unlocks and advances the level in the saved state at once, then shows the level-complete panel
// and an interstitial, and leaves the scene slowed to a near stop and muted.
#include "engine/class_wide.h"
#include "engine/component.h"

namespace engine {
class GameObject;
}

// X(kind, type, name, value at process start), see engine/class_wide.h.
#define LEVEL_COMPLETE_CLASS_WIDE(X) X(field, bool, isnextclick, false)

class Level_complete : public engine::Component {
 public:
  // --- Fields, set by the scene -----------------------------------------------------------------
  engine::GameObject* loading =
      nullptr;                          // overlay while the interstitial is asked for, and by next
  engine::GameObject* timer = nullptr;  // switched off at the finish
  engine::GameObject* cube = nullptr;   // switched off at the finish
  bool p = true;                        // pay and advance still to do
  // isnextclick: set by next; the legacy level menu reads it. Never cleared while the process runs.
  LEVEL_COMPLETE_CLASS_WIDE(TG_CLASS_WIDE_DECLARE)
  engine::GameObject* congragulation = nullptr;  // shown at once at the finish
  engine::GameObject* Level_complet = nullptr;   // the level-complete panel, 2 s after the finish

  std::string_view class_name() const override { return "Level_complete"; }
  void reflect(engine::Reflector& r) override;
  static void reflect_static(engine::Reflector& r);
  // The class-wide values of a freshly started process.
  static void restore_statics();

  void start() override;
  void on_trigger_enter(engine::GameObject& other) override;

  void next();

 private:
  engine::Routine Load();
  void pay_and_advance();

  // True until the finish has fired.
  bool Flag = true;
};
