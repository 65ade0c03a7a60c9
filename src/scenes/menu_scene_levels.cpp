// The level-selection panel, shared by both menu controllers, and the loading panel.
#include <string>

#include "engine/engine.h"
#include "menu/mian_menu.h"
#include "menu/ui.h"
#include "scenes/menu_parts.h"
#include "state/keys.h"

namespace scenes::menu_parts {
namespace {

constexpr engine::Color kLevelBackground{0.08f, 0.15f, 0.22f, 1};
constexpr engine::Color kLockShade{0.05f, 0.05f, 0.05f, 0.75f};
constexpr engine::Color kGoIdle{0.85f, 0.85f, 0.85f, 1};
constexpr int kColumns = 5;
constexpr float kTileW = 150, kTileH = 100, kStepX = 170, kStepY = 120;
// The grid sits left of centre so that its last column clears the bottom-right banner.
constexpr float kGridX = -80, kGridY = -20;

// One level tile. Its button (enabled once the menu unlocks the level) picks the level and opens
// the garage; child 0 is its road picture, child 1 the lock, child 2 the quick-start button of
// the legacy menu, which starts the level at once with the truck last chosen.
void level_tile(engine::GameObject& p, MianMenu& menu, ui& legacy, int level) {
  const int col = level % kColumns, row = level / kColumns;
  const engine::UiRect rect{0.5f,
                            0.5f,
                            kGridX + kStepX * static_cast<float>(col - 2),
                            kGridY + kStepY * static_cast<float>(row - 1),
                            kTileW,
                            kTileH};
  const std::string number = std::to_string(level + 1);
  engine::Button& tile =
      button(p, "Level" + number, number, rect, [&menu, level] { menu.Select_Level(level); });
  tile.set_enabled(false);
  engine::GameObject& o = tile.game_object();

  const float shade = 0.35f + 0.04f * static_cast<float>(level);
  picture(o, "Road", {0.5f, 1, 0, -8, kTileW - 20, 18}, {shade, shade * 0.8f, 0.3f, 1});
  engine::Image& lock = picture(o, "Lock", {0.5f, 0.5f, 0, 0, kTileW, kTileH}, kLockShade);
  lock.layer = 2;
  auto& lock_text = lock.game_object().add_component<engine::Text>();
  lock_text.text = "LOCKED";
  lock_text.rect = lock.rect;
  lock_text.color = {1, 1, 1, 1};

  engine::Button& go =
      button(o, "Go", "GO", {1, 1, -6, -6, 48, 32}, [&legacy, level] { legacy.select(level); });
  go.interactable = false;
  go.layer = 3;
  auto& go_img = go.game_object().add_component<engine::Image>();
  go_img.rect = go.rect;
  go_img.color = kGoIdle;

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
