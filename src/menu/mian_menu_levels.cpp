// Level selection, the launch of a level, the unlock rule and the timed interstitial break.
#include <cstdint>

#include "ads/game_ads.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "menu/mian_menu.h"
#include "menu/truck_slots.h"
#include "menu/widget_ops.h"
#include "state/keys.h"
#include "state/scene_ids.h"

using menu_widgets::set_active;
using menu_widgets::set_interactable;

// Level j is unlocked while j <= "MissionCheck" (re-read for each entry). The loop runs over the
// entries the scene has, so no stored value, however large or negative, reaches past them.
void MianMenu::apply_unlocks(bool lock_shown) {
  for (std::size_t j = 0; j < Levels.size(); ++j) {
    if (static_cast<std::int64_t>(j) > engine().prefs().get_int(keys::kMissionCheck)) continue;
    engine::GameObject* entry = Levels[j];
    if (engine::Button* b = menu_widgets::button_of(entry)) b->set_enabled(true);
    engine::GameObject* lock = entry ? entry->child(1) : nullptr;
    assert(lock && "level entry has no child 1");
    if (lock) lock->set_active(lock_shown);
  }
}

void MianMenu::Select_Level(int no) {
  Play_Sound();
  engine::PrefStore& prefs = engine().prefs();
  prefs.set_int(keys::kLevel, no);
  prefs.set_int(keys::kLevelNumber, no);
  set_active(Garage_Pannel, true);
  set_active(Vehicle1, true);
  set_active(PlayButton, true);
  set_active(LevelSelection_Pannel, false);
  set_active(Vehicle2, false);
  set_active(Vehicle3, false);
  menu_widgets::set_text(PriceText, "0");
  prefs.set_int(keys::kCar, 0);
  for (int truck = 1; truck < keys::kTruckCount; ++truck)
    set_active(this->*kTruckSlots[truck].buy, false);
  set_interactable(PlayButton, true);
  R_Num = 0;
  game_ads::hide_large_banner();
}

// The launch runs on its own clock: the scene loads 3 s after the press whatever the ad did.
void MianMenu::PlayGame() {
  Play_Sound();
  start_routine(Load_Game());
}

engine::Routine MianMenu::Load_Game() {
  set_active(Loading_Pannel, true);
  game_ads::show_large_banner();
  co_await engine::WaitForSeconds{1.0f};
  game_ads::show_interstitial();
  co_await engine::WaitForSeconds{2.0f};
  game_ads::hide_large_banner();
  engine().load_scene(scene_ids::kGameplay);
}

// Re-applies the unlock rule, showing child 1 of every unlocked entry where start-up hides it.
void MianMenu::UnlockAllLevel() {
  apply_unlocks(true);
}

void MianMenu::Show_Interstitial_Ad() {
  start_routine(Load_AD());
}

engine::Routine MianMenu::Load_AD() {
  set_active(Loading_Pannel, true);
  co_await engine::WaitForSeconds{1.0f};
  game_ads::level_pause();
  co_await engine::WaitForSeconds{2.0f};
  set_active(Loading_Pannel, false);
}
