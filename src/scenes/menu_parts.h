#pragma once
// The pieces of the menu scene, built by separate files and wired together by build_menu_scene:
// a few widget helpers and one builder per panel, each of which sets the controllers' fields for
// its panel and binds its controls.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class MianMenu;
class ui;

namespace scenes::menu_parts {

// Settings the panels read (the [menu] section).
struct Config {
  std::string privacy_url;
  std::string store_url;
  std::string more_games_url;
  std::int32_t coin_pack = 0;  // coins the shop's coin-pack button grants
};

// --- Widgets (menu_scene_widgets.cpp) ---------------------------------------------------------
// A full-canvas panel: a root object with a background image.
engine::GameObject& panel(engine::Engine& engine, std::string name, engine::Color background);
engine::Button& button(engine::GameObject& parent, std::string name, std::string label,
                       engine::UiRect rect, std::function<void()> on_press);
engine::Text& label(engine::GameObject& parent, std::string name, std::string text,
                    engine::UiRect rect, float font_size = 28);
engine::Image& picture(engine::GameObject& parent, std::string name, engine::UiRect rect,
                       engine::Color color);
// The panel's title along its top edge.
void title(engine::GameObject& panel, std::string text);
// A coin counter at the panel's top-left corner, registered as one of the coin labels.
void coin_counter(engine::GameObject& panel, MianMenu& menu);

inline constexpr engine::Color kButtonBlue{0.16f, 0.42f, 0.78f, 1};

// The menu's banners: the small one at the top-right and the medium rectangle at the bottom-right.
// The window stretches the device's screen, so at any window shape they cover the right 25% of
// the top 7% and the right 24% of the bottom 35%. Wide content is centred on this share of the
// canvas's width, the middle of what the medium rectangle leaves free.
inline constexpr float kClearMiddle = 0.383f;
// A rectangle `w` x `h` whose centre is `x` right of that middle and whose top is `y` down.
engine::UiRect left_of_banners(float x, float y, float w, float h);

// --- Panels -------------------------------------------------------------------------------------
void build_main_panel(engine::Engine& engine, MianMenu& menu, ui& legacy,
                      const Config& config);  // menu_scene_main.cpp
void build_settings_panel(engine::Engine& engine, MianMenu& menu, ui& legacy, const Config& config);
void build_profile_panel(engine::Engine& engine, MianMenu& menu);  // menu_scene_profile.cpp
void build_shop_panel(engine::Engine& engine, MianMenu& menu, const Config& config);
void build_level_panel(engine::Engine& engine, MianMenu& menu,
                       ui& legacy);  // menu_scene_levels.cpp
void build_loading_panel(engine::Engine& engine, MianMenu& menu, ui& legacy);
void build_garage_panel(engine::Engine& engine, MianMenu& menu);  // menu_scene_garage.cpp

}  // namespace scenes::menu_parts
