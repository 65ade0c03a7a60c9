// The level-selection panel, shared by both menu controllers, and the loading panel.
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "menu/mian_menu.h"
#include "menu/ui.h"
#include "scenes/menu_parts.h"
#include "state/keys.h"
#include "vehicle/level_starts.h"

namespace scenes::menu_parts {
namespace {

constexpr engine::Color kLevelBackground{0.08f, 0.15f, 0.22f, 1};
constexpr engine::Color kLockGold{0.95f, 0.78f, 0.25f, 1};
constexpr engine::Color kGoIdle = kButtonBlue;
constexpr int kColumns = 5;
constexpr float kTileW = 160, kTileH = 130, kStepX = 176, kStepY = 142;
constexpr float kGridTop = 118;

// The padlock on a level tile shows exactly while the tile's button is disabled: the menu's
// start-up hides it (child 1) on the levels it unlocks, and re-applying the unlock rule shows it
// again there, so whether it is drawn goes by the button, never by the lock's own switch. Then
// no unlocked tile can show a lock or have one swallow a tap.
class LevelLock final : public engine::Component {
 public:
  explicit LevelLock(engine::Button& tile) : tile_(tile) {}
  std::string_view class_name() const override { return "LevelLock"; }
  void on_enable() override { apply(); }
  void update() override { apply(); }

 private:
  void apply() { show(game_object(), !tile_.enabled()); }
  static void show(engine::GameObject& o, bool on) {
    for (const auto& c : o.components())
      if (auto* w = dynamic_cast<engine::Widget*>(c.get())) w->set_enabled(on);
    for (std::size_t i = 0; i < o.child_count(); ++i) show(*o.child(i), on);
  }
  engine::Button& tile_;
};

// A padlock from rectangles: the shackle's two legs and top over a body.
void padlock(engine::GameObject& lock) {
  engine::GameObject& area = lock;
  picture(area, "LeftLeg", {1, 0, -41, 10, 5, 18}, kLockGold);
  picture(area, "RightLeg", {1, 0, -18, 10, 5, 18}, kLockGold);
  picture(area, "Top", {1, 0, -18, 8, 28, 5}, kLockGold);
  picture(area, "Body", {1, 0, -12, 26, 40, 28}, kLockGold);
}

// One level tile. Its button (enabled once the menu unlocks the level) shows the level's number,
// picks the level and opens the garage; child 0 is its time limit, child 1 the padlock, child 2
// the legacy menu's start button, which starts the level at once with the truck last chosen.
void level_tile(engine::GameObject& p, MianMenu& menu, ui& legacy, int level) {
  const int col = level % kColumns, row = level / kColumns;
  const engine::UiRect rect =
      left_of_banners(kStepX * static_cast<float>(col - 2),
                      kGridTop + kStepY * static_cast<float>(row), kTileW, kTileH);
  const std::string number = std::to_string(level + 1);
  engine::Button& tile =
      button(p, "Level" + number, number, rect, [&menu, level] { menu.Select_Level(level); });
  tile.label_size = 40;
  tile.set_enabled(false);
  engine::GameObject& o = tile.game_object();

  const int limit = vehicle::kLevelStarts[static_cast<std::size_t>(level)].time_limit;
  label(o, "Time", std::to_string(limit) + " s", {0, 1, 8, -6, 80, 34}, 24);
  // The lock spans the tile (its own picture is clear), so the padlock sits in the tile's corner.
  engine::GameObject& lock = o.add_child("Lock");
  auto& area = lock.add_component<engine::Image>();
  area.rect = {0.5f, 0.5f, 0, 0, kTileW, kTileH};
  area.color = {0, 0, 0, 0};
  padlock(lock);
  lock.add_component<LevelLock>(tile);

  // Its picture first, so the label draws over it.
  engine::GameObject& go_object = o.add_child("Go");
  auto& go_img = go_object.add_component<engine::Image>();
  go_img.rect = {1, 1, -8, -6, 56, 38};
  go_img.color = kGoIdle;
  auto& go = go_object.add_component<engine::Button>();
  go.rect = go_img.rect;
  go.label = "GO";
  go.label_size = 24;
  go.on_press = [&legacy, level] { legacy.select(level); };
  go.interactable = false;
  menu.Levels.push_back(&o);
  legacy.Levelbtn.push_back(&go);
}

}  // namespace

void build_level_panel(engine::Engine& engine, MianMenu& menu, ui& legacy) {
  engine::GameObject& p = panel(engine, "LevelSelectionPanel", kLevelBackground);
  p.set_active(false);
  menu.LevelSelection_Pannel = &p;
  legacy.levelselection = &p;
  title(p, "SELECT LEVEL");
  coin_counter(p, menu);
  for (int level = 0; level < keys::kLevelCountTotal; ++level) level_tile(p, menu, legacy, level);
  label(p, "Help", "A level opens the garage. GO starts it at once with your last truck.",
        left_of_banners(0, kGridTop + 3 * kStepY, 880, 34), 24);
  label(p, "Furthest", "The green GO is the furthest level you have reached.",
        left_of_banners(0, kGridTop + 3 * kStepY + 36, 880, 34), 24);

  button(p, "Back", "BACK", {0, 1, 40, -36, 180, 60}, [&menu] { menu.BackMain_4m_Level(); });
  button(p, "Home", "HOME", {0, 1, 236, -36, 180, 60}, [&legacy] { legacy.back(); });
  button(p, "Garage", "GARAGE", {0, 1, 432, -36, 180, 60},
         [&menu] { menu.Open_GaragePannel4mLevel(); });
}

void build_loading_panel(engine::Engine& engine, MianMenu& menu, ui& legacy) {
  engine::GameObject& p = panel(engine, "LoadingPanel", {0.03f, 0.03f, 0.05f, 0.95f});
  p.get_component<engine::Image>()->layer = 100;
  p.set_active(false);
  menu.Loading_Pannel = &p;
  legacy.lodingpanel = &p;
  label(p, "Text", "LOADING...", {0.5f, 0.5f, 0, 0, 400, 80}, 48);
}

}  // namespace scenes::menu_parts
